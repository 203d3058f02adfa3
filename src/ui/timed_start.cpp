#include "form1.h"
#include "form2.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "ui/timed_start_rules.h"

void TForm1::LayoutTimedStart() {
  TimerDialogTimer = MakeTimer("TimerDialogTimer", 200, false);
  TimerDialogTimer->OnTimer = [this] { TimerDialogTimerTimer(); };
  TimerTimer->OnTimer = [this] { TimerTimerTimer(); };
  Timer3->OnTimer = [this] { Timer3Timer(); };
  BitBtn16->OnClick = [this] { BitBtn16Click(); };
}

void TForm1::BitBtn16Click() {
  Form2->CheckBox1->SetChecked(TimedStartSensor == 1);
  Form2->CheckBox2->SetChecked(TimedStartSensor == 2);
  Form2->CheckBox3->SetChecked(TimedStartSensor == 3);
  // A lead time that never passed the field's check counts as 10 s: show what counts.
  Form2->Edit2->SetText(LeadTimeValid(TimedStartLeadTime) ? TimedStartLeadTime : QStringLiteral("10"));
  Form2->move(Left() + 250, Top() + 250);
  if (Form2->Label5->Caption() == QStringLiteral("false")) {
    const TDateTime now = Now();
    Form2->DateTimePicker1->SetDateTime(WithDateOf(Form2->DateTimePicker1->DateTime(), now));
    Form2->DateTimePicker2->SetDateTime(WithTimeOf(Form2->DateTimePicker2->DateTime(), now));
  }
  Form2->show();
  setEnabled(false);
  TimerDialogTimer->SetEnabled(true);
}

void TForm1::TakeOverTimedStartDialog() {
  TimedStartSensor = 0;
  if (Form2->CheckBox1->Checked()) TimedStartSensor = 1;
  if (Form2->CheckBox2->Checked()) TimedStartSensor = 2;
  if (Form2->CheckBox3->Checked()) TimedStartSensor = 3;
  TimedStartLeadTime = Form2->Edit2->Text();
  TimerDialogTimer->SetEnabled(false);
  setEnabled(true);
}

// The timed start goes ahead while its dialog is open: the dialog goes away with what it
// shows taken over, so that closing it can neither stop nor restart what has begun.
static void CloseOpenDialog(TForm1& f) {
  if (!f.Form2->isVisible()) return;
  f.Form2->hide();
  f.TakeOverTimedStartDialog();
}

void TForm1::TimerDialogTimerTimer() {
  if (Form2->isVisible()) return;
  TakeOverTimedStartDialog();
  if (Form2->Label5->Caption() == QStringLiteral("true")) {
    // Opened during the lead time: the start moment has passed and its script is started.
    if (Timer3->Enabled()) return;
    BitBtn1->SetEnabled(false);
    BitBtn2->SetEnabled(false);
    ImagePath = AppDir + QStringLiteral("Graphics\\Automatik-timer.bmp");
    Image5->LoadFromFile(RealPath(QString(), ImagePath));
    TimedStartLastTick = Now();
    TimerTimer->SetEnabled(true);
  } else {
    BitBtn3Click();
  }
}

void TForm1::TimerTimerTimer() {
  const TDateTime now = Now();
  Form2->DateTimePicker2->SetDateTime(WithDateOf(Form2->DateTimePicker2->DateTime(), now));
  const TDateTime previous = TimedStartLastTick;
  TimedStartLastTick = now;
  if (!TimedStartDue(now, Form2->DateTimePicker1->DateTime(), Form2->DateTimePicker2->DateTime(), previous)) return;
  // Off first: a script's failure message must not let this tick fire a second time.
  TimerTimer->SetEnabled(false);
  CloseOpenDialog(*this);
  if (Form2->CheckBox1->Checked())
    Button26Click();
  else if (Form2->CheckBox2->Checked())
    Button27Click();
  else if (Form2->CheckBox3->Checked())
    Button28Click();
  const int lead = LeadTimeSeconds(Form2->Edit2->Text());
  if (lead == 0) {
    Timer3Timer();
    return;
  }
  Timer3->SetInterval(static_cast<unsigned>(lead) * 1000);
  Timer3->SetEnabled(true);
}

void TForm1::Timer3Timer() {
  Timer3->SetEnabled(false);  // once, even when Start fails
  CloseOpenDialog(*this);
  BitBtn3Click();
  BitBtn1Click();
}
