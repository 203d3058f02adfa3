/*
 * Runs a print job on the dialog's printer or on one of its own. Execute lets the user choose,
 * BeginDoc starts the painter, and the font and drawing calls then work on that painter until the
 * destructor ends the job.
 */
#include "platform/printer_canvas.h"

#include <QFontMetrics>

#include "platform/chart_view.h"
#include "platform/file_dialogs.h"

TPrinterCanvas::TPrinterCanvas(TPrintDialog& dialog)
    : dialog_(dialog), printer_(dialog.Printer ? dialog.Printer : &own_) {}

TPrinterCanvas::~TPrinterCanvas() {
  if (painter_.isActive()) painter_.end();
}

bool TPrinterCanvas::Execute() {
  // The canvas's own printer is lent to the dialog for this call and taken back below, so the
  // dialog keeps no pointer to a member that dies with the canvas.
  if (!dialog_.Printer) dialog_.Printer = &own_;
  printer_ = dialog_.Printer;
  const bool chosen = dialog_.Execute();
  if (dialog_.Printer == &own_) dialog_.Printer = nullptr;
  return chosen;
}

bool TPrinterCanvas::BeginDoc() {
  // Set before the painter begins, as the orientation cannot be relied on to change during a job.
  printer_->setPageOrientation(QPageLayout::Portrait);
  if (!painter_.begin(printer_)) return false;
  const QRect printable = PrintableRect();
  painter_.translate(-printable.left(), -printable.top());  // the painter's origin is the printable corner
  return true;
}

QRect TPrinterCanvas::PaperRect() const { return printer_->paperRect(QPrinter::DevicePixel).toRect(); }

QRect TPrinterCanvas::PrintableRect() const { return printer_->pageRect(QPrinter::DevicePixel).toRect(); }

int TPrinterCanvas::DpiX() const { return printer_->logicalDpiX(); }

int TPrinterCanvas::DpiY() const { return printer_->logicalDpiY(); }

void TPrinterCanvas::SetFont(const QString& name, int pointSize, bool bold, bool underline) {
  font_ = QFont(name, pointSize);
  // only what is asked for is set: the rest stays as the printer resolves it
  if (bold) font_.setBold(true);
  if (underline) font_.setUnderline(true);
  painter_.setFont(font_);
}

// Measured against the printer, so the result is in its pixels rather than the screen's.
int TPrinterCanvas::TextAscent() const { return QFontMetrics(font_, printer_).ascent(); }

int TPrinterCanvas::TextHeight() const { return QFontMetrics(font_, printer_).height(); }

void TPrinterCanvas::TextOut(int left, int top, const QString& text) {
  // drawText wants the baseline: with top 100 and an ascent of 30 the text is drawn at 130.
  painter_.drawText(left, top + TextAscent(), text);
}

void TPrinterCanvas::DrawChart(TChartView& chart, const QRect& target, QSizeF size) {
  chart.Render(painter_, target, size);
}
