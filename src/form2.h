#pragma once
#include <QDateTimeEdit>
#include <QDialog>

#include "platform/controls.h"
#include "platform/runtime.h"

class TForm1;

// A date or time picker whose value is a whole date-time; the brewer edits only the part it
// shows, code sets the date part and the time part separately. A click selects the section
// under it, so that typed digits replace that section.
class TDateTimePicker : public TControl<QDateTimeEdit> {
public:
  TDateTimePicker(QWidget* parent, bool timeKind);
  TDateTime DateTime() const { return value_; }
  void SetDateTime(TDateTime value);

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  TDateTime value_ = 0;
  bool setting_ = false;
};

// The timed-start dialog: a top-level window of its own (a disabled main window must not
// disable it), hidden until the brewer opens it, and shown without blocking. Enter presses
// OK, Esc presses Abbrechen; the close box only hides it.
class TForm2 : public QDialog {
  Q_OBJECT
public:
  explicit TForm2(TForm1* form1);
  TForm1* Form1;
  TLabel *Label1, *Label2, *Label3, *Label4;
  TLabel* Label5;                    // hidden: the timed start's armed flag, "true" or "false"
  TDateTimePicker* DateTimePicker1;  // start date; after OK the whole start moment
  TDateTimePicker* DateTimePicker2;  // start time; while armed, today at the start time
  // The sensor script to start with the process (at most one ticked) and the lead time in
  // seconds; the start-up settings file stores them.
  TCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  TEdit* Edit2;
  TBitBtn* BitBtn1;  // OK
  TBitBtn* BitBtn2;  // Abbrechen

  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void Edit2Exit();
  void BitBtn1Click();
  void BitBtn2Click();

protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  void KeepExclusive(TCheckBox* ticked);
};
