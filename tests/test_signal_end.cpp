// The end on SIGTERM or SIGINT, raised in this process for real: nobody may be there, so no
// box opens on the way, every failure goes to standard error and the program still ends with
// every relay off, its status file rewritten and its log closed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <csignal>

#include "kettle.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/termination.h"
#include "relay/batch_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Lets the event loop see the signal; bounded, as a signal that never arrives must fail.
void DeliverSignals() {
  for (int i = 0; i < 100 && !Application().Terminated; ++i) QCoreApplication::processEvents();
}

TEST(EndOnASignal, NothingWaitsForAPersonAndEveryRelayEndsOff) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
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

}  // namespace
