#pragma once
// A print job in the manner of the old printer object and its canvas: the print dialog picks
// the printer, BeginDoc opens the job, text and charts are drawn in the paper's device pixels
// from its top left corner, and the job ends with the canvas, so that what was drawn is
// printed even when a handler fails halfway.
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <QSizeF>
#include <QString>

class TChartView;
class TPrintDialog;

class TPrinterCanvas {
public:
  // The dialog's own printer is used, or one of the canvas's while the dialog has none.
  explicit TPrinterCanvas(TPrintDialog& dialog);
  ~TPrinterCanvas();
  TPrinterCanvas(const TPrinterCanvas&) = delete;
  TPrinterCanvas& operator=(const TPrinterCanvas&) = delete;

  bool Execute();   // the print dialog on that printer; false when cancelled
  bool BeginDoc();  // portrait; false when the printer cannot be opened

  QRect PaperRect() const;      // the whole sheet
  QRect PrintableRect() const;  // the part the printer reaches, within the sheet
  int DpiX() const;
  int DpiY() const;

  void SetFont(const QString& name, int pointSize, bool bold = false, bool underline = false);
  int TextAscent() const;  // of the font set, as the printer measures it
  int TextHeight() const;
  // `top` is the top of the text's line, as the old canvas places it.
  void TextOut(int left, int top, const QString& text);
  // The chart laid out at `size` and drawn scaled into `target`.
  void DrawChart(TChartView& chart, const QRect& target, QSizeF size);

private:
  TPrintDialog& dialog_;
  QPrinter own_{QPrinter::HighResolution};
  QPrinter* printer_;
  QPainter painter_;
  QFont font_;
};
