// The end on SIGTERM, SIGINT, SIGHUP or SIGQUIT, raised in this process for real: nobody may be there, so no
// box opens on the way, every failure goes to standard error and the program still ends with
// every relay off, its status file rewritten and its log closed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <map>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

#include "kettle.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/termination.h"
#include "relay/batch_rules.h"
#include "rest_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Lets the event loop see the signal; bounded, as a signal that never arrives must fail.
void DeliverSignals() {
  for (int i = 0; i < 100 && !Application().Terminated; ++i) QCoreApplication::processEvents();
}

TEST(EndOnASignal, NothingWaitsForAPersonAndEveryRelayEndsOff) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    Kettle k;
    TForm1& f = *k.form;
    const std::pair<TEdit*, const char*> files[] = {
        {f.Edit54, "heizung-ein"}, {f.Edit55, "heizung-aus"}, {f.Edit56, "ruehrwerk-ein"}, {f.Edit57, "ruehrwerk-aus"},
        {f.Edit58, "pumpe-ein"},   {f.Edit59, "pumpe-aus"},   {f.Edit60, "alarm-ein"},     {f.Edit61, "alarm-aus"}};
    for (auto [edit, name] : files) {
      edit->UserType("/batch/"_L1 + QString::fromLatin1(name));
      edit->Leave();
    }
    f.ComboBox1->UserPick(u"BATCH"_s);
    f.CheckBox32->SetChecked(true);  // "Log schreiben"
    f.RestEnabled[1]->SetChecked(true);
    f.RestTemperature[1]->SetText(u"65"_s);
    f.RestDuration[1]->SetText(u"60"_s);
    f.ActualTemperature = 40.0L;
    f.BitBtn1->Click();
    k.advance(2s);
    ASSERT_NE(f.Outputs.HeatingOut, 0);
    ASSERT_TRUE(f.LogTextFile.IsOpen());
    const QString log = f.LogTextFile.FileName();
    f.LogTextFile.WriteLn(u"letzte Zeile"_s);
    // The heating's off file cannot start.
    k.launcher.starts = [](const QString& file) { return file != u"/batch/heizung-aus"_s; };
    const size_t boxes = k.dialogs.shown.size();

    {
      const TerminationSignals watch([&f] {
        f.ShutDown();
        ShowMessagePos(u"noch eine Meldung"_s, 0, 0);  // any box after the end, too
      });
      ASSERT_TRUE(watch.Catching());
      testing::internal::CaptureStderr();
      std::raise(signal);
      DeliverSignals();
      const std::string err = testing::internal::GetCapturedStderr();

      EXPECT_TRUE(Application().Terminated);
      EXPECT_EQ(k.dialogs.shown.size(), boxes) << "no box opened";
      EXPECT_NE(err.find(("Zymatron: " + BatchFailureMessage(u"/batch/heizung-aus"_s)).toStdString()),
                std::string::npos)
          << err;
      EXPECT_NE(err.find("noch eine Meldung"), std::string::npos) << err;
      EXPECT_EQ(f.Outputs.HeatingOut, 0);
      EXPECT_EQ(f.Outputs.StirrerOut | f.Outputs.AlarmOut | f.Outputs.Relay4Out, 0);
      for (TTimer* t : {f.Timer1, f.Timer2, f.TimerHSet, f.TimerHEin, f.TimerHAus, f.LogTimer, f.Batch_Update_Tmr,
                        f.MessageTimer, f.Ueberwachungstimer})
        EXPECT_FALSE(t->Enabled()) << t->Name().toStdString();
      EXPECT_FALSE(f.LogTextFile.IsOpen());
      EXPECT_TRUE(FileBytes(log).endsWith("letzte Zeile\r\n"));
      const QList<QByteArray> status = FileBytes(k.path(u"Display\\display.txt"_s)).split('\n');
      ASSERT_GE(status.size(), 6);
      EXPECT_EQ(status[2], "0\r") << "the heating shown off";
    }
  }
}

// A handler still runs under a box when the end comes: a timed start has stopped and started
// the process, and the stirrer's first on file fails with its message open. SIGTERM ends the
// program under it; when the message returns, the timed start goes no further: nothing is
// written after the end, to no relay, file or status file.
TEST(EndOnASignal, AHandlerUnderABoxWritesNothingAfterTheEnd) {
  Kettle k{Kettle::NoWindow};
  const QString setup = k.path(u"Setup\\Setup.txt"_s);
  QByteArray lines = FileBytes(setup);
  const qsizetype line2 = lines.indexOf("\r\n") + 2, end2 = lines.indexOf("\r\n", line2);
  lines.replace(lines.lastIndexOf(';', end2) + 1, end2 - lines.lastIndexOf(';', end2) - 1, "BATCH");
  WriteFileBytes(setup, lines);
  k.Create(Kettle::Started);
  TForm1& f = *k.form;
  SetRest(f, 1, u"65"_s, u"60"_s);
  SetStirrer(f, 1, u"30"_s, u"30"_s);
  f.CheckBox32->SetChecked(true);  // "Log schreiben"
  f.ActualTemperature = 40.0L;
  const QString stirrerOn = f.Setup.BatchStirrerOnFile;
  k.launcher.starts = [stirrerOn](const QString& file) { return file != stirrerOn; };

  const TerminationSignals watch([&f] { f.ShutDown(); });
  ASSERT_TRUE(watch.Catching());
  std::map<QString, QByteArray> atTheEnd;
  size_t runsAtTheEnd = 0;
  const auto dataFiles = [&k] {
    std::map<QString, QByteArray> files;
    for (const char* folder : {"Setup", "Display", "Temperatur", "log"})
      for (const QString& name : QDir(k.path(QString::fromLatin1(folder))).entryList(QDir::Files))
        files[QString::fromLatin1(folder) + u'/' + name] = FileBytes(k.path(QString::fromLatin1(folder)) + u'/' + name);
    return files;
  };
  k.dialogs.onShow = [&](const DialogRequest& r) {
    if (r.text != BatchFailureMessage(stirrerOn)) return;
    std::raise(SIGTERM);
    DeliverSignals();
    atTheEnd = dataFiles();
    runsAtTheEnd = k.launcher.runs.size();
  };
  testing::internal::CaptureStderr();
  f.Timer3->SetInterval(1000);
  f.Timer3->SetEnabled(true);  // the timed start's last wait runs out
  k.advance(1s);
  k.advance(5min);
  testing::internal::GetCapturedStderr();

  ASSERT_TRUE(Application().Terminated);
  ASSERT_FALSE(atTheEnd.empty());
  EXPECT_EQ(k.launcher.runs.size(), runsAtTheEnd);
  EXPECT_EQ(dataFiles(), atTheEnd);
  EXPECT_FALSE(f.LogTextFile.IsOpen());
  for (TTimer* t : {f.Timer1, f.Timer2, f.TimerHSet, f.TimerREin, f.TimerRAus, f.LogTimer, f.GesUpdateTimer})
    EXPECT_FALSE(t->Enabled()) << t->Name().toStdString();
}

// The display's connection or a piped standard error that breaks: a write into it fails while
// the program runs, so that it lives on to switch off; afterwards the signal is as it was.
TEST(LastResortEnd, ABrokenConnectionIsAFailedWriteNotAnEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  {
    const LastResort lastResort([] {});
    errno = 0;
    EXPECT_EQ(::write(fds[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
  }
  struct sigaction now {};
  ::sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  ::close(fds[1]);
}

// An abort that ends the program: once from outside (kill -ABRT), while the main thread holds a
// lock the end needs, as malloc's may be; once from within. Either way the end runs, and the
// process ends aborted.
void AbortWhileTheEndWaits(bool fromOutside) {
  static std::mutex held;
  const TerminationSignals watch([] {
    const std::lock_guard lock(held);
    std::fputs("alles aus\n", stderr);
  });
  const LastResort lastResort([] {
    const std::lock_guard lock(held);
    std::fputs("alles aus\n", stderr);
  });
  held.lock();
  if (!fromOutside) {
    held.unlock();
    std::abort();
  }
  const pid_t self = ::getpid(), sender = ::fork();
  if (sender == 0) {
    ::kill(self, SIGABRT);
    ::_exit(0);
  }
  while (::waitpid(sender, nullptr, 0) < 0 && errno == EINTR) {
  }
  held.unlock();
  for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(LastResortEnd, AnAbortFromOutsideOrWithinRunsTheEndAndAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AbortWhileTheEndWaits(true), testing::KilledBySignal(SIGABRT), "alles aus");
  EXPECT_EXIT(AbortWhileTheEndWaits(false), testing::KilledBySignal(SIGABRT), "alles aus");
}

}  // namespace
