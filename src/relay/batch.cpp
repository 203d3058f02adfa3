// The batch interface: one operator-supplied file per channel and state does the switching,
// and the two five-second resend timers, one for the USB board and one for batch files
// that failed to start.
#include <QStringList>
#include <iterator>
#include <optional>

#include "form1.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "relay/batch_rules.h"

namespace {

struct TBatchChannel {
  int TActuatorOutputs::*Output;
  std::optional<int> TForm1::*LastRun;
  QString TSetupParameters::*OnFile;
  QString TSetupParameters::*OffFile;
};

// The fixed channel order of every interface.
constexpr TBatchChannel kBatchChannels[] = {
    {&TActuatorOutputs::StirrerOut, &TForm1::BatchLastStirrer, &TSetupParameters::BatchStirrerOnFile,
     &TSetupParameters::BatchStirrerOffFile},
    {&TActuatorOutputs::HeatingOut, &TForm1::BatchLastHeating, &TSetupParameters::BatchHeatingOnFile,
     &TSetupParameters::BatchHeatingOffFile},
    {&TActuatorOutputs::AlarmOut, &TForm1::BatchLastAlarm, &TSetupParameters::BatchAlarmOnFile,
     &TSetupParameters::BatchAlarmOffFile},
    {&TActuatorOutputs::Relay4Out, &TForm1::BatchLastPump, &TSetupParameters::BatchPumpOnFile,
     &TSetupParameters::BatchPumpOffFile},
};

// Marks a file's failure message as open for as long as the message is.
class TOpenBatchMessage {
public:
  TOpenBatchMessage(QStringList& open, const QString& path) : open_(open), path_(path) { open_.append(path_); }
  ~TOpenBatchMessage() { open_.removeOne(path_); }
  TOpenBatchMessage(const TOpenBatchMessage&) = delete;
  TOpenBatchMessage& operator=(const TOpenBatchMessage&) = delete;

private:
  QStringList& open_;
  QString path_;
};

}  // namespace

void TForm1::RunBatchOutputs() {
  for (size_t i = 0; i < std::size(kBatchChannels); ++i) {
    const TBatchChannel& c = kBatchChannels[i];
    // Read anew for every channel: under an open message the outputs may have changed.
    const int out = Outputs.*c.Output;
    const TBatchRun run = BatchRunFor(out, this->*c.LastRun);
    if (run == TBatchRun::brNone) {
      BatchFailureShown[i].reset();  // back where it last ran: a later failure is news
      continue;
    }
    const QString path = Setup.*(run == TBatchRun::brOnFile ? c.OnFile : c.OffFile);
    if (platform.launcher && platform.launcher->Run(path, QString(), ProcessLauncher::Hide)) {
      this->*c.LastRun = out;
      BatchFailureShown[i].reset();
      continue;
    }
    ReportBatchFailure(i, path, out);
  }
}

void TForm1::ReportBatchFailure(size_t channel, const QString& path, int out) {
  // Retries for the same output (the resend, every settings write) would otherwise show the
  // same message every few seconds and leave the brewer no time to mend the path.
  if (BatchFailureShown[channel] == out) return;
  BatchFailureShown[channel] = out;
  // The message is modal and timers go on firing under it: one open message per file.
  if (BatchMessagesOpen.contains(path)) return;
  const TOpenBatchMessage open(BatchMessagesOpen, path);
  ShowMessagePos(BatchFailureMessage(path), Left() + 350, Top() + 250);
}

// The files left behind switch off every channel that is on, and every channel whose last
// run was not its off file: a failed off file leaves the relay on out there.
void TForm1::RunBatchOffFiles(const TOutputTarget& left) {
  for (size_t i = 0; i < std::size(kBatchChannels); ++i) {
    const TBatchChannel& c = kBatchChannels[i];
    if (Outputs.*c.Output == 0 && this->*c.LastRun == 0) continue;
    const QString& path = left.BatchFiles[2 * i + 1];
    if (platform.launcher && platform.launcher->Run(path, QString(), ProcessLauncher::Hide)) continue;
    ReportBatchFailure(i, path, 0);
  }
}

void TForm1::USB_Update_TmrTimer() {
  if (Application().Terminated) return;
  const TOutputWriter writer = SelectUsbResendWriter(Setup.HardwareInterface, Setup.UsbCardType);
  if (writer == TOutputWriter::owNone) {
    // Another interface is selected; the setup enables this timer again when it is USB.
    USB_Update_Tmr->SetEnabled(false);
    return;
  }
  KmtronicTimedOutPort.reset();  // the resend is the write that tries a timed-out port again
  EnterOutputTarget(OutputTargetFor(writer));
  if (writer == TOutputWriter::owDenkovi)
    WriteDenkoviOutputs();
  else
    WriteKmtronicOutputs();
}

void TForm1::Batch_Update_TmrTimer() {
  if (Setup.HardwareInterface != QLatin1String("BATCH")) {
    Batch_Update_Tmr->SetEnabled(false);
    return;
  }
  if (Application().Terminated) return;
  EnterOutputTarget(OutputTargetFor(TOutputWriter::owBatch));
  RunBatchOutputs();
}
