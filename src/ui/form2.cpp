#include "form2.h"

#include "form1.h"

TForm2::TForm2(TForm1* form1) : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), Form1(form1) {
  setWindowTitle(QStringLiteral("Timergesteuerter Start"));
  setFixedSize(380, 260);
  Label5 = new TLabel(this, QStringLiteral("false"));
  Label5->SetBounds(8, 236, 40, 17);
  Label5->SetVisible(false);
  hide();
}
