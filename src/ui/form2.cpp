/*
 * Implements the timed-start dialog and the date and time picker it uses. Two pickers each hold a
 * full TDateTime but let the brewer edit one half of it; OK merges the halves so that both end up
 * equal. Ticking one script box clears the other two, and the lead time is checked when its field
 * is left. The dialog is hidden rather than destroyed, and the caption of the invisible Label5
 * tells how it ended.
 */
#include "form2.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "form1.h"
#include "platform/dialogs.h"
#include "ui/timed_start_rules.h"

TDateTimePicker::TDateTimePicker(QWidget* parent, bool timeKind) : TControl<QDateTimeEdit>(parent) {
  setDisplayFormat(timeKind ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd.MM.yyyy"));
  setCalendarPopup(!timeKind);
  // The brewer changes only the part the picker shows; the other part stays.
  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this, timeKind](const QDateTime& shown) {
    // SetDateTime has already stored the full value; without this return its own change signal
    // would write value_ again from what the widget shows.
    if (setting_) return;
    const TDateTime picked = FromQDateTime(shown);
    // Example for the date picker: value_ is the 3rd at 18:30 and the brewer picks the 5th, which
    // gives the 5th at 18:30.
    value_ = timeKind ? WithTimeOf(value_, picked) : WithDateOf(value_, picked);
  });
  // Clicks on the text go to the inner line edit and not to the picker, hence the filter.
  lineEdit()->installEventFilter(this);
}

// A plain left click selects the whole section under the cursor, so typing replaces it: a click
// into the minutes of 18:30:00 selects 30. The event is still passed on.
bool TDateTimePicker::eventFilter(QObject* watched, QEvent* e) {
  // After the field has placed the cursor; a dragged selection is left as it is.
  if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText())
    setSelectedSection(currentSection());
  return TControl<QDateTimeEdit>::eventFilter(watched, e);
}

void TDateTimePicker::SetDateTime(TDateTime value) {
  value_ = value;
  setting_ = true;
  setDateTime(ToQDateTime(value));
  setting_ = false;
}

TForm2::TForm2(TForm1* form1)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint), Form1(form1) {
  setWindowTitle(QStringLiteral("Timer-Steuerung"));
  setFixedSize(288, 215);
  Label1 = new TLabel(this, QStringLiteral("Datum:"));
  Label1->SetBounds(16, 16, 60, 17);
  DateTimePicker1 = new TDateTimePicker(this, false);
  DateTimePicker1->SetBounds(90, 12, 120, 22);
  Label2 = new TLabel(this, QStringLiteral("Zeit:"));
  Label2->SetBounds(16, 44, 60, 17);
  DateTimePicker2 = new TDateTimePicker(this, true);
  DateTimePicker2->SetBounds(90, 40, 120, 22);
  CheckBox1 = new TCheckBox(this, QStringLiteral("Digitemp.bat mit starten"));
  CheckBox2 = new TCheckBox(this, QStringLiteral("Digitemp_variabel.bat mit starten"));
  CheckBox3 = new TCheckBox(this, QStringLiteral("Externe_Sensorsoftware.bat mit starten"));
  int top = 70;
  for (TCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) {
    box->SetBounds(16, top, 260, 22);
    top += 22;
  }
  Label3 = new TLabel(this, QStringLiteral("Vorlaufzeit für Sensorstart:"));
  Label3->SetBounds(16, 142, 170, 17);
  Edit2 = new TEdit(this, QStringLiteral("10"));
  Edit2->SetBounds(190, 138, 40, 22);
  Label4 = new TLabel(this, QStringLiteral("sek."));
  Label4->SetBounds(236, 142, 40, 17);
  BitBtn1 = new TBitBtn(this, QStringLiteral("OK"));
  BitBtn1->SetBounds(40, 176, 95, 28);
  BitBtn1->setDefault(true);
  BitBtn2 = new TBitBtn(this, QStringLiteral("Abbrechen"));
  BitBtn2->SetBounds(152, 176, 95, 28);
  // Carries the result as text and reads "false" until OK is pressed.
  Label5 = new TLabel(this, QStringLiteral("false"));
  Label5->SetBounds(8, 196, 30, 17);
  Label5->SetVisible(false);

  CheckBox1->OnClick = [this] { CheckBox1Click(); };
  CheckBox2->OnClick = [this] { CheckBox2Click(); };
  CheckBox3->OnClick = [this] { CheckBox3Click(); };
  Edit2->OnExit = [this] { Edit2Exit(); };
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  hide();
}

// The keys go to the dialog as soon as it shows, not to the disabled main window.
void TForm2::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  activateWindow();
}

void TForm2::keyPressEvent(QKeyEvent* e) {
  // The dialog's own Esc would only hide it, as the close box does.
  if (e->matches(QKeySequence::Cancel)) {
    // Esc takes the same way as "Abbrechen", so that a "true" left by an earlier OK does not
    // survive.
    BitBtn2->Click();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Unticking changes nothing else, so having no box ticked is allowed. Should clearing a box call
// its click handler, that nested call ends at the first line, because the box is no longer ticked.
void TForm2::KeepExclusive(TCheckBox* ticked) {
  if (!ticked->Checked()) return;
  for (TCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
    if (box != ticked) box->SetChecked(false);
}

void TForm2::CheckBox1Click() { KeepExclusive(CheckBox1); }
void TForm2::CheckBox2Click() { KeepExclusive(CheckBox2); }
void TForm2::CheckBox3Click() { KeepExclusive(CheckBox3); }

// The field is reset before the message appears, so it already holds a usable value while the
// message is open.
void TForm2::Edit2Exit() {
  if (LeadTimeValid(Edit2->Text())) return;
  Edit2->SetText(QStringLiteral("10"));
  ShowMessagePos(QStringLiteral("Unerlaubte Eingabe!"), x() + 50, y() + 50);
}

void TForm2::BitBtn1Click() {
  hide();
  Label5->SetCaption(QStringLiteral("true"));
  // The first picker takes the time, then the second takes the date. With the 5th at 08:00 in the
  // first and the 3rd at 18:30 in the second, both end at the 5th, 18:30.
  DateTimePicker1->SetDateTime(WithTimeOf(DateTimePicker1->DateTime(), DateTimePicker2->DateTime()));
  DateTimePicker2->SetDateTime(WithDateOf(DateTimePicker2->DateTime(), DateTimePicker1->DateTime()));
}

void TForm2::BitBtn2Click() {
  Label5->SetCaption(QStringLiteral("false"));
  hide();
}
