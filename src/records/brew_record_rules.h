#pragma once
// Layout and texts of the printed brew record, in printer device pixels.
#include <QRect>
#include <QString>
#include <array>

struct PageMetrics {
  int width, height, offsetX, offsetY, dpiX, dpiY;
};
QRect BrewRecordPage(const PageMetrics& m);
// The chart rectangles from the top y, each as high as its on-screen proportion at print width.
std::array<QRect, 5> BrewRecordCharts(const QRect& page, int top, int dpiX, const std::array<QSize, 5>& screenSizes);
QString BrewRecordTitle(const QString& firstDate);
QString BrewRecordFooter(const QString& firstDate, const QString& firstTime, const QString& lastDate,
                         const QString& lastTime);
