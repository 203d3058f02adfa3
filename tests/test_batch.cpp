// The batch interface and the two five-second resend timers: which file runs when, the
// failure message and its retry, and real scripts started by the launcher.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kettle.h"
#include "pseudo_terminal.h"
#include "platform/textfile.h"
#include "relay/batch_rules.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TEST(BatchRules, OnlyAChangeFromTheLastRunRunsAFile) {
  using R = TBatchRun;
  struct Case {
    int out;
    std::optional<int> last;
    R run;
  };
  for (const Case& c : std::vector<Case>{
           {0, {}, R::brOffFile},  // never ran: every channel runs a file, whatever its output
           {1, {}, R::brOnFile},
           {128, {}, R::brOnFile},
           {0, 1, R::brOffFile},
           {0, 0, R::brNone},
           {1, 0, R::brOnFile},
           {1, 1, R::brNone},
           {128, 128, R::brNone},
           {2, 1, R::brOnFile},   // a new bit weight while on: the on file again
           {-1, 0, R::brOnFile},  // any value but 0 is on
           {0, -1, R::brOffFile},
       })
    EXPECT_EQ(BatchRunFor(c.out, c.last), c.run) << c.out << " after " << c.last.value_or(-99);
}

// Replaces values of the setup file in the program folder; line numbers count from 1.
void ChangeSetup(const Kettle& k, const std::map<int, QString>& values) {
  QFile file(k.path(u"Setup\\Setup.txt"_s));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList lines = FromCp1252(file.readAll()).split(u"\r\n"_s);
  file.close();
  for (const auto& [n, v] : values) lines[n - 1] = lines[n - 1].left(lines[n - 1].lastIndexOf(u';') + 1) + v;
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(ToCp1252(lines.join(u"\r\n"_s)));
}

// As every switcher does: the output, then the write.
void Switch(TForm1& f, int TActuatorOutputs::*output, int value) {
  f.Outputs.*output = value;
  f.WriteOutputs();
}

// The lines of the batch paths in the setup file.
constexpr int kHeatingOn = 15, kHeatingOff = 16, kStirrerOn = 17, kStirrerOff = 18, kPumpOn = 19, kPumpOff = 20,
              kAlarmOn = 21, kAlarmOff = 22;

std::map<int, QString> BatchSetup(const QString& folder) {
  return {{2, u"BATCH"_s},
          {kHeatingOn, folder + u"heizung-ein"_s},
          {kHeatingOff, folder + u"heizung-aus"_s},
          {kStirrerOn, folder + u"ruehrwerk-ein"_s},
          {kStirrerOff, folder + u"ruehrwerk-aus"_s},
          {kPumpOn, folder + u"pumpe-ein"_s},
          {kPumpOff, folder + u"pumpe-aus"_s},
          {kAlarmOn, folder + u"alarm-ein"_s},
          {kAlarmOff, folder + u"alarm-aus"_s}};
}

// The window as start-up leaves it with the batch interface, the files named after their
// channel and state in the folder "/batch/".
struct Batch : ::testing::Test {
  Batch() {
    ChangeSetup(k, BatchSetup(u"/batch/"_s));
    k.Create(Kettle::Started);
  }
  std::vector<QString> Runs() const {
    std::vector<QString> names;
    for (const QString& file : k.launcher.Files()) names.push_back(file.mid(7));
    return names;
  }
  std::vector<QString> RunsSince(size_t from) const {
    const std::vector<QString> all = Runs();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  void Fails(const QString& name) {
    k.launcher.starts = [name](const QString& file) { return file != u"/batch/"_s + name; };
  }
  static QString Message(const QString& name) { return BatchFailureMessage(u"/batch/"_s + name); }

  Kettle k{Kettle::NoWindow};
};

TEST_F(Batch, StartUpRunsEveryOffFileOnceInChannelOrder) {
  TForm1& f = *k.form;
  EXPECT_EQ(Runs(), (std::vector<QString>{u"ruehrwerk-aus"_s, u"heizung-aus"_s, u"alarm-aus"_s, u"pumpe-aus"_s}));
  for (const FakeLauncher::Call& c : k.launcher.runs) {
    EXPECT_EQ(c.workingDir, QString()) << c.file.toStdString();
    EXPECT_EQ(c.mode, ProcessLauncher::Hide) << c.file.toStdString();
  }
  EXPECT_EQ(f.Edit52->Text(), "off");
  EXPECT_EQ(f.Edit51->Text(), "");
  EXPECT_TRUE(f.Batch_Update_Tmr->Enabled());
  EXPECT_TRUE(k.dialogs.shown.empty());
}

TEST_F(Batch, EachSwitchRunsItsFileOnceAndRepeatedWritesRunNothing) {
  TForm1& f = *k.form;
  const size_t before = Runs().size();
  Switch(f, &TActuatorOutputs::HeatingOut, 1);
  EXPECT_EQ(RunsSince(before), std::vector<QString>{u"heizung-ein"_s});
  f.WriteOutputs();
  f.SaveSetupAndApply();                        // a settings change writes the outputs again
  k.advance(20s);                               // and the resend ticks four times
  Switch(f, &TActuatorOutputs::StirrerOut, 2);  // another channel's change
  EXPECT_EQ(RunsSince(before), (std::vector<QString>{u"heizung-ein"_s, u"ruehrwerk-ein"_s}));
  Switch(f, &TActuatorOutputs::HeatingOut, 0);
  Switch(f, &TActuatorOutputs::Relay4Out, 8);
  Switch(f, &TActuatorOutputs::AlarmOut, 128);
  Switch(f, &TActuatorOutputs::Relay4Out, 0);
  Switch(f, &TActuatorOutputs::AlarmOut, 0);
  Switch(f, &TActuatorOutputs::StirrerOut, 0);
  k.advance(10s);
  EXPECT_EQ(RunsSince(before),
            (std::vector<QString>{u"heizung-ein"_s, u"ruehrwerk-ein"_s, u"heizung-aus"_s, u"pumpe-ein"_s,
                                  u"alarm-ein"_s, u"pumpe-aus"_s, u"alarm-aus"_s, u"ruehrwerk-aus"_s}));
  EXPECT_TRUE(k.dialogs.shown.empty());
}

TEST_F(Batch, AFileThatFailsIsReportedOnceAndTriedAgainAtEveryWriteAndEveryFiveSeconds) {
  TForm1& f = *k.form;
  Fails(u"heizung-ein"_s);
  const size_t before = Runs().size();
  Switch(f, &TActuatorOutputs::HeatingOut, 1);
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  const DialogRequest& shown = k.dialogs.shown[0].request;
  EXPECT_EQ(shown.text, Message(u"heizung-ein"_s));
  EXPECT_EQ(shown.title, "Zymatron");
  EXPECT_EQ(shown.Captions(), QStringList{u"OK"_s});
  EXPECT_EQ(shown.x, f.Left() + 350);
  EXPECT_EQ(shown.y, f.Top() + 250);
  EXPECT_EQ(f.Outputs.HeatingOut, 1) << "the output stays as switched";
  EXPECT_EQ(f.BatchLastHeating, 0);

  // Retries for the same output: a write, a settings change, the resend.
  f.WriteOutputs();
  f.SaveSetupAndApply();
  k.advance(10s);
  EXPECT_EQ(RunsSince(before), std::vector<QString>(5, u"heizung-ein"_s));
  EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{Message(u"heizung-ein"_s)});

  // A new change of the output is news again.
  Switch(f, &TActuatorOutputs::HeatingOut, 0);
  Switch(f, &TActuatorOutputs::HeatingOut, 1);
  EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>(2, Message(u"heizung-ein"_s)));

  k.launcher.starts = [](const QString&) { return true; };
  k.advance(5s);
  k.advance(5s);
  EXPECT_EQ(RunsSince(before), std::vector<QString>(7, u"heizung-ein"_s));
  EXPECT_EQ(f.BatchLastHeating, 1);
  // Once it started, a later failure of the same file is reported again.
  Fails(u"heizung-aus"_s);
  Switch(f, &TActuatorOutputs::HeatingOut, 0);
  k.launcher.starts = [](const QString&) { return true; };
  k.advance(5s);
  Fails(u"heizung-ein"_s);
  Switch(f, &TActuatorOutputs::HeatingOut, 1);
  EXPECT_EQ(k.dialogs.Texts(), (std::vector<QString>{Message(u"heizung-ein"_s), Message(u"heizung-ein"_s),
                                                     Message(u"heizung-aus"_s), Message(u"heizung-ein"_s)}));
}

TEST_F(Batch, AFailedOnFileIsNotRunOnceTheChannelIsOffAgain) {
  TForm1& f = *k.form;
  Fails(u"heizung-ein"_s);
  const size_t before = Runs().size();
  Switch(f, &TActuatorOutputs::HeatingOut, 1);
  Switch(f, &TActuatorOutputs::HeatingOut, 0);
  k.advance(15s);
  EXPECT_EQ(RunsSince(before), std::vector<QString>{u"heizung-ein"_s});
  EXPECT_EQ(k.dialogs.shown.size(), 1u);
}

TEST_F(Batch, AFailureStopsNoOtherChannel) {
  TForm1& f = *k.form;
  Fails(u"heizung-ein"_s);
  f.Outputs.StirrerOut = 2;
  f.Outputs.HeatingOut = 1;
  f.Outputs.AlarmOut = 128;
  const size_t before = Runs().size();
  f.WriteOutputs();
  EXPECT_EQ(RunsSince(before), (std::vector<QString>{u"ruehrwerk-ein"_s, u"heizung-ein"_s, u"alarm-ein"_s}));
  EXPECT_EQ(f.BatchLastStirrer, 2);
  EXPECT_EQ(f.BatchLastAlarm, 128);
  EXPECT_EQ(f.Edit51->Text(), "Err") << "the heating is not where its state says";
}

// The message is modal: once it is closed the writer goes on with the next channel and
// the outputs as they are then.
TEST_F(Batch, AfterTheMessageTheWriterGoesOnWithTheCurrentOutputs) {
  TForm1& f = *k.form;
  Fails(u"heizung-ein"_s);
  k.dialogs.Answer(mrOk, 3s);
  k.dialogs.onShow = [&](const DialogRequest&) { f.Outputs.AlarmOut = 128; };
  const size_t before = Runs().size();
  Switch(f, &TActuatorOutputs::HeatingOut, 1);
  EXPECT_EQ(RunsSince(before), (std::vector<QString>{u"heizung-ein"_s, u"alarm-ein"_s}));
}

// Under the message the timers go on: the resend tries the file again, without stacking a
// further message for the same file every five seconds.
TEST_F(Batch, UnderAnOpenMessageTheFileIsTriedAgainWithoutAFurtherMessage) {
  TForm1& f = *k.form;
  Fails(u"heizung-ein"_s);
  k.dialogs.Answer(mrOk, 12s);
  const size_t before = Runs().size();
  Switch(f, &TActuatorOutputs::HeatingOut, 1);
  EXPECT_EQ(RunsSince(before), std::vector<QString>(3, u"heizung-ein"_s));
  EXPECT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_TRUE(f.BatchMessagesOpen.isEmpty());
  k.advance(5s);
  EXPECT_EQ(k.dialogs.shown.size(), 1u) << "the same output, the same file: reported already";
}

TEST_F(Batch, AnotherFileFailingUnderAnOpenMessageHasItsOwnMessage) {
  TForm1& f = *k.form;
  k.launcher.starts = [](const QString&) { return false; };
  k.dialogs.onShow = [&](const DialogRequest& r) {
    if (r.text == Message(u"heizung-ein"_s)) Switch(f, &TActuatorOutputs::StirrerOut, 2);
  };
  const size_t before = Runs().size();
  Switch(f, &TActuatorOutputs::HeatingOut, 1);
  EXPECT_EQ(k.dialogs.Texts(), (std::vector<QString>{Message(u"heizung-ein"_s), Message(u"ruehrwerk-ein"_s)}));
  EXPECT_EQ(RunsSince(before), (std::vector<QString>{u"heizung-ein"_s, u"ruehrwerk-ein"_s, u"heizung-ein"_s}))
      << "the inner write tries the heating again, silently";
}

TEST(BatchSetupFallback, APathNoneFailsAtEveryAttemptWithNoneInTheMessage) {
  Kettle k{Kettle::NoWindow};
  std::map<int, QString> setup = BatchSetup(u"/batch/"_s);
  setup[kHeatingOff] = u"none"_s;
  ChangeSetup(k, setup);
  k.launcher.starts = [](const QString& file) { return file != u"none"_s; };  // as the real launcher does
  k.Create(Kettle::Started);
  TForm1& f = *k.form;
  // Start-up writes the outputs more than once (every settings handler does): one message.
  EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{BatchFailureMessage(u"none"_s)});
  const size_t tries = std::ranges::count(k.launcher.Files(), u"none"_s);
  k.advance(5s);
  EXPECT_EQ(std::ranges::count(k.launcher.Files(), u"none"_s), tries + 1);
  EXPECT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_FALSE(f.BatchLastHeating.has_value()) << "never ran";
}

// The heating's off file fails; then the brewer moves the files elsewhere or leaves the batch
// interface. The old off file is what can switch that relay off, so it is tried again at
// every resend until it runs, with no further message; Edit51 says "Err" meanwhile, and an
// end before it ran names the relay on standard error.
TEST_F(Batch, AnOffFileLeftBehindIsRetriedUntilItRuns) {
  struct Case {
    const char* name;
    std::function<void(TForm1&)> leave;
    bool reaches = true;  // the selection left for reaches a place
  };
  for (const Case& c : std::vector<Case>{
           {"the off file moved",
            [](TForm1& f) {
              f.Edit55->UserType(u"/neu/heizung-aus"_s);
              f.Edit55->Leave();
            }},
           {"to LPT", [](TForm1& f) { f.ComboBox1->UserPick(u"LPT"_s); }},
           {"to a text that reaches nothing", [](TForm1& f) { f.ComboBox1->UserType(u"BATC"_s); }, false}}) {
    SCOPED_TRACE(c.name);
    Kettle k{Kettle::NoWindow};
    ChangeSetup(k, BatchSetup(u"/batch/"_s));
    k.Create(Kettle::Started);
    TForm1& f = *k.form;
    f.Button9->Click();  // "Heizung Ein"
    k.launcher.starts = [](const QString& file) { return file != u"/batch/heizung-aus"_s; };
    f.Button9->Click();  // "Heizung Aus": its file fails
    EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{BatchFailureMessage(u"/batch/heizung-aus"_s)});
    EXPECT_EQ(f.Edit51->Text(), "Err");
    const size_t before = k.launcher.runs.size();

    c.leave(f);
    k.advance(10s);
    std::vector<QString> oldOff;
    for (size_t i = before; i < k.launcher.runs.size(); ++i)
      if (k.launcher.runs[i].file == u"/batch/heizung-aus"_s) oldOff.push_back(k.launcher.runs[i].file);
    EXPECT_EQ(oldOff.size(), 3u) << "when left and at each resend";
    EXPECT_EQ(k.dialogs.shown.size(), 1u) << "no new message for the same file";
    EXPECT_EQ(f.Edit51->Text(), "Err");

    testing::internal::CaptureStderr();
    {
      Kettle early{Kettle::NoWindow};  // the same state, ended before the file ran
      ChangeSetup(early, BatchSetup(u"/batch/"_s));
      early.Create(Kettle::Started);
      early.form->Button9->Click();
      early.launcher.starts = k.launcher.starts;
      early.form->Button9->Click();
      c.leave(*early.form);
      early.form->ShutDown();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Heizung kann noch eingeschaltet sein: /batch/heizung-aus wurde nicht ausgeführt"),
              std::string::npos)
        << err;

    const auto oldOffRunsSince = [&k](size_t from) {
      return std::count_if(k.launcher.runs.begin() + std::ptrdiff_t(from), k.launcher.runs.end(),
                           [](const FakeLauncher::Call& r) { return r.file == u"/batch/heizung-aus"_s; });
    };
    k.launcher.starts = [](const QString&) { return true; };
    const size_t retry = k.launcher.runs.size();
    k.advance(5s);
    EXPECT_EQ(oldOffRunsSince(retry), 1);
    EXPECT_EQ(f.Edit51->Text() == "Err", !c.reaches) << "Err only where nothing is reached";
    const size_t ran = k.launcher.runs.size();
    k.advance(10s);
    EXPECT_EQ(oldOffRunsSince(ran), 0) << "run once, not again";
  }
}

// The heating's off file failed at start-up, so its files never ran: switching it on runs
// the on file, although the heating's bit weight is the same 1 as the old start value.
TEST(BatchNeverRan, TheFirstSwitchOnAfterAFailedOffFileRunsTheOnFile) {
  struct Case {
    const char* how;
    std::function<void(TForm1&)> on;
  };
  for (const Case& c : std::vector<Case>{{"Heizung Ein", [](TForm1& f) { f.Button9->Click(); }},
                                         {"on phase", [](TForm1& f) { f.TimerHEinTimer(); }}}) {
    Kettle k{Kettle::NoWindow};
    ChangeSetup(k, BatchSetup(u"/batch/"_s));
    k.launcher.starts = [](const QString& file) { return file != u"/batch/heizung-aus"_s; };
    k.Create(Kettle::Started);
    TForm1& f = *k.form;
    ASSERT_EQ(f.Setup.LptHeatingBit, 1);
    k.launcher.starts = [](const QString&) { return true; };
    const size_t before = k.launcher.runs.size();
    c.on(f);
    ASSERT_EQ(k.launcher.runs.size(), before + 1) << c.how;
    EXPECT_EQ(k.launcher.runs.back().file, u"/batch/heizung-ein"_s) << c.how;
    EXPECT_EQ(f.BatchLastHeating, 1) << c.how;
  }
}

// The shipped settings name Windows paths: each of the four off files fails at start-up,
// and is shown once, not at every write of the start-up nor at every resend.
TEST(BatchShippedPaths, StartUpShowsOneMessagePerChannelAndTheResendNone) {
  Kettle k{Kettle::NoWindow};
  ChangeSetup(k, {{2, u"BATCH"_s}});
  k.launcher.starts = [](const QString&) { return false; };
  k.Create(Kettle::Started);
  const TForm1& f = *k.form;
  const std::vector<QString> expected{
      BatchFailureMessage(f.Setup.BatchStirrerOffFile), BatchFailureMessage(f.Setup.BatchHeatingOffFile),
      BatchFailureMessage(f.Setup.BatchAlarmOffFile), BatchFailureMessage(f.Setup.BatchPumpOffFile)};
  EXPECT_EQ(k.dialogs.Texts(), expected);
  k.advance(20s);
  EXPECT_EQ(k.dialogs.Texts(), expected);
}

TEST(ResendTimers, EachStopsItselfAtItsFirstTickUnderAnotherInterface) {
  struct Case {
    const char* iface;
    bool usbRuns, batchRuns;
  };
  for (const Case& c :
       std::vector<Case>{{"LPT", false, false}, {"USB", true, false}, {"BATCH", false, true}, {"usb", false, false}}) {
    Kettle k{Kettle::Started};
    TForm1& f = *k.form;
    f.Setup.HardwareInterface = QString::fromUtf8(c.iface);
    f.USB_Update_Tmr->SetEnabled(true);
    f.Batch_Update_Tmr->SetEnabled(true);
    k.advance(4999ms);
    EXPECT_TRUE(f.USB_Update_Tmr->Enabled()) << c.iface;
    EXPECT_TRUE(f.Batch_Update_Tmr->Enabled()) << c.iface;
    k.advance(1ms);
    EXPECT_EQ(f.USB_Update_Tmr->Enabled(), c.usbRuns) << c.iface;
    EXPECT_EQ(f.Batch_Update_Tmr->Enabled(), c.batchRuns) << c.iface;
  }
}

// Only the board the card type names exactly is written again; a card type that names
// neither board reaches nothing, and the port box says so.
TEST(ResendTimers, TheUsbResendWritesOnlyTheBoardItsCardTypeNames) {
  struct Case {
    const char* card;
    size_t denkoviBytes, kmtronicBytes;
    const char* port;
  };
  for (const Case& c : std::vector<Case>{{"Denkovi", 3, 0, "0"},
                                         {"KMTronic", 0, 36, "pty"},
                                         {"denkovi", 0, 0, "Err"},
                                         {"kmtronic", 0, 0, "Err"},
                                         {"", 0, 0, "Err"}}) {
    SCOPED_TRACE(c.card);
    PseudoTerminal board;
    ASSERT_TRUE(board.ok());
    Kettle k{Kettle::Started};
    TForm1& f = *k.form;
    k.ftdi.boards = {0};
    f.Setup.HardwareInterface = u"USB"_s;
    f.Setup.UsbCardType = QString::fromUtf8(c.card);
    f.Setup.KmtronicComPort = board.path();
    f.USB_Update_Tmr->SetEnabled(true);
    k.ftdi.bytes.clear();
    k.advance(15s);
    EXPECT_EQ(k.ftdi.bytes.size(), c.denkoviBytes);
    EXPECT_EQ(board.Read(c.kmtronicBytes).size(), qsizetype(c.kmtronicBytes));
    EXPECT_EQ(f.Edit51->Text(), c.port == "pty"s ? board.path() : QString::fromUtf8(c.port));
  }
}

TEST(ResendTimers, TheUsbResendLeavesTheStatusBoxAndRunsNoBatchFile) {
  for (const char* card : {"Denkovi", "KMTronic", "keine"}) {
    Kettle k{Kettle::Started};
    TForm1& f = *k.form;
    f.Setup.HardwareInterface = u"USB"_s;
    f.Setup.UsbCardType = QString::fromUtf8(card);
    f.Outputs.HeatingOut = 1;
    f.Edit52->SetText(u"vorher"_s);
    f.USB_Update_Tmr->SetEnabled(true);
    const size_t before = k.launcher.runs.size();
    k.advance(15s);
    EXPECT_EQ(f.Edit52->Text(), "vorher") << card;
    EXPECT_EQ(k.launcher.runs.size(), before) << card;
    EXPECT_TRUE(f.USB_Update_Tmr->Enabled()) << card;
  }
}

TEST(ResendTimers, TheBatchResendRunsWhetherOrNotItsOptionIsTicked) {
  for (bool ticked : {false, true}) {
    Kettle k{Kettle::NoWindow};
    ChangeSetup(k, BatchSetup(u"/batch/"_s));
    k.Create(Kettle::Started);
    TForm1& f = *k.form;
    f.CheckBox35->SetChecked(ticked);
    k.launcher.starts = [](const QString&) { return false; };
    f.Outputs.HeatingOut = 1;
    const size_t before = k.launcher.runs.size();
    k.advance(5s);
    EXPECT_EQ(k.launcher.runs.size(), before + 1) << ticked;
  }
}

// A named pipe as the scripts' trace: they append a line each, and the test reads them as
// they come, without any sleep. Held open for writing too, so that a read waits for data.
class TraceFifo {
public:
  explicit TraceFifo(const QString& path) : path_(path) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
      fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
  }
  ~TraceFifo() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // The next `n` lines, or fewer when the scripts stay silent for ten seconds.
  QStringList Read(int n) {
    QStringList lines;
    while (lines.size() < n) {
      const int nl = buffer_.indexOf('\n');
      if (nl >= 0) {
        lines << QString::fromUtf8(buffer_.left(nl));
        buffer_.remove(0, nl + 1);
        continue;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) break;
      char bytes[256];
      const ssize_t got = ::read(fd_, bytes, sizeof bytes);
      if (got > 0) buffer_.append(bytes, got);
    }
    return lines;
  }

private:
  QString path_;
  int fd_ = -1;
  QByteArray buffer_;
};

// Writes an executable script that appends "<tag> <working folder>" to the trace.
QString WriteScript(const QString& path, const QString& tag, const QString& trace) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(QStringLiteral("#!/bin/sh\necho \"%1 $(pwd)\" >> '%2'\n").arg(tag, trace).toUtf8());
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

struct RealScripts : ::testing::Test {
  RealScripts() { QDir().mkpath(folder); }
  QString Script(const QString& name, const QString& tag = {}) {
    return WriteScript(folder + name, tag.isEmpty() ? name : tag, trace);
  }

  Kettle k{Kettle::NoWindow};
  QString folder = k.appDir + u"Batch/"_s;
  QString trace = k.appDir + u"trace"_s;
  TraceFifo fifo{trace};
  SystemProcessLauncher launcher;
};

TEST_F(RealScripts, TheLauncherStartsOnlyAnExecutableFileInTheFolderGiven) {
  ASSERT_TRUE(fifo.ok());
  const QString plain = folder + u"nicht-ausfuehrbar"_s;
  QFile(plain).open(QIODevice::WriteOnly);
  const QString noInterpreter = folder + u"ohne-interpreter"_s;
  {
    QFile f(noInterpreter);
    f.open(QIODevice::WriteOnly);
    f.write("echo x\n");
    f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  }
  // A bare name is not looked up in PATH: "none" is the setup's fallback.
  for (const QString& file : {folder + u"fehlt"_s, plain, noInterpreter, folder, QString(), u"sh"_s, u"none"_s})
    EXPECT_FALSE(launcher.Run(file, QString(), ProcessLauncher::Hide)) << file.toStdString();

  // Blanks and shell characters in the name are part of the name, never a command.
  const QString odd = Script(u"Heizung Ein; echo x $(id) & 'q'"_s, u"seltsam"_s);
  ASSERT_TRUE(launcher.Run(odd, k.appDir, ProcessLauncher::Minimize));
  EXPECT_EQ(fifo.Read(1), QStringList{u"seltsam "_s + QDir(k.appDir).canonicalPath()});
  ASSERT_TRUE(launcher.Run(Script(u"ohne-ordner"_s), QString(), ProcessLauncher::Hide));
  EXPECT_EQ(fifo.Read(1), QStringList{u"ohne-ordner "_s + QDir::current().canonicalPath()});
}

TEST_F(RealScripts, BatchFilesSwitchTheChannelsAtStartUpAndOnEveryChange) {
  ASSERT_TRUE(fifo.ok());
  for (const char* name : {"heizung-ein", "heizung-aus", "ruehrwerk-ein", "ruehrwerk-aus", "pumpe-ein", "pumpe-aus",
                           "alarm-ein", "alarm-aus"})
    Script(QString::fromLatin1(name));
  ChangeSetup(k, BatchSetup(folder));
  k.launcher.starts = [this](const QString& file) { return launcher.Run(file, QString(), ProcessLauncher::Hide); };
  k.Create(Kettle::Started);
  TForm1& f = *k.form;

  // Started together, the four may finish in any order.
  QStringList offFiles = fifo.Read(4);
  for (QString& line : offFiles) line = line.section(u' ', 0, 0);
  offFiles.sort();
  EXPECT_EQ(offFiles, (QStringList{u"alarm-aus"_s, u"heizung-aus"_s, u"pumpe-aus"_s, u"ruehrwerk-aus"_s}));

  const QString here = u" "_s + QDir::current().canonicalPath();
  Switch(f, &TActuatorOutputs::HeatingOut, 1);
  EXPECT_EQ(fifo.Read(1), QStringList{u"heizung-ein"_s + here});
  f.WriteOutputs();
  Switch(f, &TActuatorOutputs::HeatingOut, 0);
  EXPECT_EQ(fifo.Read(1), QStringList{u"heizung-aus"_s + here}) << "the repeated write ran nothing";

  // A file removed fails to start, is reported, and runs once it is back.
  QFile::remove(folder + u"pumpe-ein"_s);
  Switch(f, &TActuatorOutputs::Relay4Out, 8);
  EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{BatchFailureMessage(folder + u"pumpe-ein"_s)});
  Script(u"pumpe-ein"_s);
  k.advance(5s);
  EXPECT_EQ(fifo.Read(1), QStringList{u"pumpe-ein"_s + here});
  EXPECT_EQ(k.dialogs.shown.size(), 1u);
}

}  // namespace
