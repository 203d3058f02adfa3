/*
 * Works out where the charts go on the printed page and builds the title and footer texts;
 * BitBtn13Click passes the page rectangle on to the chart layout.
 */
#include "records/brew_record_rules.h"

#include "platform/runtime.h"

QRect BrewRecordPage(const PageMetrics& m) {
  const int margin = m.dpiX / 2;  // the top margin too is measured across
  // Top and bottom are equal: the rectangle carries the left and right edges and the starting
  // height, not the height of the page.
  return QRect(QPoint(margin + m.offsetX, margin + m.offsetY),
               QPoint(m.width - margin + m.offsetX - 1, margin + m.offsetY));
}

std::array<QRect, 5> BrewRecordCharts(const QRect& page, int top, int dpiX, const std::array<QSize, 5>& sizes) {
  std::array<QRect, 5> out;
  const int left = page.left(), right = page.right() + 1 - 60;
  for (int i = 0; i < 5; ++i) {
    // At a print width of 4140 pixels the 769 x 393 chart gets 393 / 769 * 4140 = 2115.8, so 2116
    // pixels of height.
    const int bottom = top + int(Round((long double)sizes[i].height() / sizes[i].width() * (right - left)));
    out[i] = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    top = bottom + dpiX / 10;
  }
  return out;
}

QString BrewRecordTitle(const QString& firstDate) {
  return QStringLiteral("Dokumentation des Brauvorgangs vom ") + firstDate;
}

QString BrewRecordFooter(const QString& firstDate, const QString& firstTime, const QString& lastDate,
                         const QString& lastTime) {
  return QStringLiteral("Aufzeichnung vom %1, %2 bis %3, %4").arg(firstDate, firstTime, lastDate, lastTime);
}
