// The batch interface: one operator-supplied file per channel and state does the switching,
// and the two five-second resend timers, one for the USB board and one for batch files
// that failed to start.
#include <QStringList>

#include "form1.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "relay/batch_rules.h"

namespace {

struct TBatchChannel {
  int TActuatorOutputs::*Output;
  int TForm1::*LastRun;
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
  for (const TBatchChannel& c : kBatchChannels) {
    // Read anew for every channel: under an open message the outputs may have changed.
    const int out = Outputs.*c.Output;
    const TBatchRun run = BatchRunFor(out, this->*c.LastRun);
    if (run == TBatchRun::brNone) continue;
    const QString path = Setup.*(run == TBatchRun::brOnFile ? c.OnFile : c.OffFile);
    if (platform.launcher && platform.launcher->Run(path, QString(), ProcessLauncher::Hide)) {
      this->*c.LastRun = out;
      continue;
    }
    // The message is modal and timers go on firing under it, so a file that keeps failing
    // would stack a further message every few seconds; one open message per file is enough,
    // and the start is still tried again meanwhile.
    if (BatchMessagesOpen.contains(path)) continue;
    const TOpenBatchMessage open(BatchMessagesOpen, path);
    ShowMessagePos(BatchFailureMessage(path), Left() + 350, Top() + 250);
  }
}

void TForm1::USB_Update_TmrTimer() {
  switch (SelectUsbResendWriter(Setup.HardwareInterface, Setup.UsbCardType)) {
    case TOutputWriter::owDenkovi:
      WriteDenkoviOutputs();
      break;
    case TOutputWriter::owKmtronic:
      WriteKmtronicOutputs();
      break;
    default:
      // Another interface is selected; the setup enables this timer again when it is USB.
      USB_Update_Tmr->SetEnabled(false);
      break;
  }
}

void TForm1::Batch_Update_TmrTimer() {
  if (Setup.HardwareInterface != QLatin1String("BATCH")) {
    Batch_Update_Tmr->SetEnabled(false);
    return;
  }
  RunBatchOutputs();
}
