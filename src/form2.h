#pragma once
#include <QWidget>

#include "platform/controls.h"

class TForm1;

// The timed-start dialog: a top-level window of its own (a disabled main window must not
// disable it), hidden until the brewer opens it.
class TForm2 : public QWidget {
  Q_OBJECT
public:
  explicit TForm2(TForm1* form1);
  TForm1* Form1;
  TLabel* Label5;  // hidden: the timed start's armed flag, "true" or "false"
  // The sensor script to start with the process (at most one ticked) and the lead time in
  // seconds; the start-up settings file stores them.
  TCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  TEdit* Edit2;
};
