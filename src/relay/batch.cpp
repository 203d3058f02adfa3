// The batch interface: one operator-supplied file per channel and state does the switching,
// and the two five-second resend timers, one for the USB board and one for batch files
// that failed to start.
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

#include "form1.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "relay/batch_rules.h"

namespace {

struct TBatchChannel {
  const char16_t* Name;  // empty: named by the role of channel 4
  int TActuatorOutputs::*Output;
  std::optional<int> TForm1::*LastRun;
  QString TSetupParameters::*OnFile;
  QString TSetupParameters::*OffFile;
};

// The fixed channel order of every interface.
constexpr TBatchChannel kBatchChannels[] = {
    {u"Rührwerk", &TActuatorOutputs::StirrerOut, &TForm1::BatchLastStirrer, &TSetupParameters::BatchStirrerOnFile,
     &TSetupParameters::BatchStirrerOffFile},
    {u"Heizung", &TActuatorOutputs::HeatingOut, &TForm1::BatchLastHeating, &TSetupParameters::BatchHeatingOnFile,
     &TSetupParameters::BatchHeatingOffFile},
    {u"Alarm", &TActuatorOutputs::AlarmOut, &TForm1::BatchLastAlarm, &TSetupParameters::BatchAlarmOnFile,
     &TSetupParameters::BatchAlarmOffFile},
    {u"", &TActuatorOutputs::Relay4Out, &TForm1::BatchLastPump, &TSetupParameters::BatchPumpOnFile,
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
    if (RunBatchFile(path)) {
      this->*c.LastRun = out;
      BatchFailureShown[i].reset();
      continue;
    }
    ReportBatchFailure(i, path, out);
  }
}

bool TForm1::RunBatchFile(const QString& path) {
  if (!platform.launcher || !platform.launcher->Run(path, QString(), ProcessLauncher::Hide)) return false;
  BatchFilesReported.removeAll(path);  // a later failure is news
  return true;
}

void TForm1::ReportBatchFailure(size_t channel, const QString& path, int out) {
  // Retries for the same output (the resend, every settings write) would otherwise show the
  // same message every few seconds and leave the brewer no time to mend the path.
  if (BatchFailureShown[channel] == out) return;
  BatchFailureShown[channel] = out;
  ShowBatchFailure(path);
}

void TForm1::ShowBatchFailure(const QString& path) {
  if (!BatchFilesReported.contains(path)) BatchFilesReported.append(path);
  // The message is modal and timers go on firing under it: one open message per file.
  if (BatchMessagesOpen.contains(path)) return;
  const TOpenBatchMessage open(BatchMessagesOpen, path);
  ShowMessagePos(BatchFailureMessage(path), Left() + 350, Top() + 250);
}

// The files left behind switch off every channel that is on, and every channel whose last
// run was not its off file: a failed off file leaves the relay on out there. One that fails
// is tried again by the resend until it runs, and reported once until then.
void TForm1::RunBatchOffFiles(const TOutputTarget& left) {
  for (size_t i = 0; i < std::size(kBatchChannels); ++i) {
    const TBatchChannel& c = kBatchChannels[i];
    if (Outputs.*c.Output == 0 && this->*c.LastRun == 0) continue;
    const QString& path = left.BatchFiles[2 * i + 1];
    if (RunBatchFile(path)) {
      BatchOffFilesLeft[i].removeAll(path);
      continue;
    }
    if (!BatchOffFilesLeft[i].contains(path)) BatchOffFilesLeft[i].append(path);
    Batch_Update_Tmr->SetEnabled(true);
    if (!BatchFilesReported.contains(path)) ShowBatchFailure(path);
  }
}

// Files the new set runs itself are no longer the old set's to run: an off file run late
// would switch off what the new set has just switched on.
void TForm1::ForgetLeftOffFilesOf(const TOutputTarget& target) {
  for (size_t i = 0; i < std::size(kBatchChannels); ++i) {
    BatchOffFilesLeft[i].removeAll(target.BatchFiles[2 * i]);
    BatchOffFilesLeft[i].removeAll(target.BatchFiles[2 * i + 1]);
  }
}

bool TForm1::RetryLeftOffFiles() {
  bool ran = false;
  for (QStringList& files : BatchOffFilesLeft)
    for (const QString& path : QStringList(files))
      if (RunBatchFile(path)) {
        files.removeAll(path);
        ran = true;
      }
  return ran;
}

// A relay whose last file that ran is not the one its state asks for may be in either
// state out there.
bool TForm1::BatchFilesBehind() const {
  for (size_t i = 0; i < std::size(kBatchChannels); ++i) {
    const TBatchChannel& c = kBatchChannels[i];
    if (!BatchOffFilesLeft[i].isEmpty()) return true;
    if (OutputTarget && OutputTarget->Writer == TOutputWriter::owBatch &&
        BatchRunFor(Outputs.*c.Output, this->*c.LastRun) != TBatchRun::brNone)
      return true;
  }
  return false;
}

void TForm1::ShowBatchFilesBehind() {
  if (BatchFilesBehind()) Edit51->SetText(QStringLiteral("Err"));
}

// At the end nobody may read the window any more; whoever reads standard error learns which
// relay may still be on.
void TForm1::NameRelaysLeftOn() const {
  for (size_t i = 0; i < std::size(kBatchChannels); ++i) {
    const TBatchChannel& c = kBatchChannels[i];
    QStringList files = BatchOffFilesLeft[i];
    if (OutputTarget && OutputTarget->Writer == TOutputWriter::owBatch && this->*c.LastRun != 0)
      files.prepend(Setup.*c.OffFile);
    const QString name = *c.Name ? QString::fromUtf16(c.Name) : Relay4Role;
    for (const QString& file : files)
      std::fprintf(stderr, "Zymatron: %s kann noch eingeschaltet sein: %s wurde nicht ausgeführt\n",
                   name.toLocal8Bit().constData(), file.toLocal8Bit().constData());
  }
  std::fflush(stderr);
}

void TForm1::USB_Update_TmrTimer() {
  if (Application().Terminated) return;
  if (Setup.HardwareInterface != QLatin1String("USB")) {
    // Another interface is selected; the setup enables this timer again when it is USB.
    USB_Update_Tmr->SetEnabled(false);
    return;
  }
  KmtronicTimedOutPort.reset();  // the resend is the write that tries a timed-out port again
  // A card type that matches neither board reaches nothing: the board left is not written on
  // again behind the brewer's back.
  const TOutputTarget target = OutputTargetFor(SelectOutputWriter(Setup.HardwareInterface, Setup.UsbCardType));
  EnterOutputTarget(target);
  if (target.Writer == TOutputWriter::owDenkovi)
    WriteDenkoviOutputs();
  else if (target.Writer == TOutputWriter::owKmtronic)
    WriteKmtronicOutputs();
  else
    Edit51->SetText(QStringLiteral("Err"));
  ShowBatchFilesBehind();
}

void TForm1::Batch_Update_TmrTimer() {
  const bool batch = Setup.HardwareInterface == QLatin1String("BATCH");
  // The off files of a set left behind are retried under any interface until they have run.
  if (!batch && std::all_of(BatchOffFilesLeft.begin(), BatchOffFilesLeft.end(),
                            [](const QStringList& files) { return files.isEmpty(); })) {
    Batch_Update_Tmr->SetEnabled(false);
    return;
  }
  if (Application().Terminated) return;
  const bool ran = RetryLeftOffFiles();
  if (!batch) {
    if (ran) WriteOutputs();  // the status boxes of the interface in force again
    return;
  }
  EnterOutputTarget(OutputTargetFor(TOutputWriter::owBatch));
  RunBatchOutputs();
  Edit51->SetText(QString());
  ShowBatchFilesBehind();
}
