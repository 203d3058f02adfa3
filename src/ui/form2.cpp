#include "form2.h"

#include "form1.h"

TForm2::TForm2(TForm1* form1) : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), Form1(form1) {
  setWindowTitle(QStringLiteral("Timergesteuerter Start"));
  setFixedSize(380, 260);
  Label5 = new TLabel(this, QStringLiteral("false"));
  Label5->SetBounds(8, 236, 40, 17);
  Label5->SetVisible(false);
  CheckBox1 = new TCheckBox(this, QStringLiteral("Digitemp.bat mit starten"));
  CheckBox2 = new TCheckBox(this, QStringLiteral("Digitemp_variabel.bat mit starten"));
  CheckBox3 = new TCheckBox(this, QStringLiteral("Externe_Sensorsoftware.bat mit starten"));
  int top = 120;
  for (TCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) {
    box->SetBounds(16, top, 300, 22);
    top += 24;
  }
  Edit2 = new TEdit(this, QStringLiteral("10"));
  Edit2->SetBounds(16, 196, 40, 22);
  hide();
}
