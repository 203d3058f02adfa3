#pragma once
#include <QtCharts/QChartView>
#include <vector>

#include "platform/charts.h"

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QXYSeries;
class QAbstractSeries;
class QValueAxis;

// Shows a chart model with Qt Charts: line series as lines, area series filled down to the
// bottom of the plot, over a time axis whose values are the model's date-times taken as they
// stand (no time zone). The plot area sits at fixed margins of the chart's size, so that
// charts of one width share their plot's left and right edges to the pixel.
class TChartView : public QChartView {
public:
  enum Kind {
    Temperatures,  // value labels on the left, time labels rotated below, minor ticks, vertical pan
    Trace          // an on/off trace: no labels
  };
  TChartView(QWidget* parent, const TChart& model, Kind kind);
  void SetBounds(int left, int top, int width, int height);
  // Rebuilds the picture from the model; called after every drawing of the model.
  void Refresh();
  // The left axis back to the model's range, as a drawing sets it.
  void ResetPan();
  // The plot area of a chart of this kind at the given size.
  static QRectF PlotAreaAt(Kind kind, QSizeF size);
  QRectF PlotArea() const { return chart()->plotArea(); }
  QValueAxis* LeftAxis() const { return y_; }
  QValueAxis* BottomAxis() const { return x_; }
  struct TimeLabel {
    QString text;
    double x;  // the middle of the label across, in the chart
    double rotation;
  };
  std::vector<TimeLabel> TimeLabels() const;
  // Lays the chart out at `size` (the view's own size when empty) and draws it scaled into
  // `target` as vectors.
  void Render(QPainter& painter, const QRectF& target, QSizeF size);

protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void LayOut(QSizeF size);
  void PlaceTimeLabels();
  void PlaceLegend();
  // A temperature chart without points: its scales would name an earlier log.
  bool Cleared() const;
  const TChart& model_;
  Kind kind_;
  QGraphicsRectItem* frame_ = nullptr;
  QValueAxis* x_ = nullptr;
  QValueAxis* y_ = nullptr;
  std::vector<QAbstractSeries*> shown_;  // one per model series, in its order
  std::vector<QXYSeries*> lines_;        // their lines (an area's upper edge)
  std::vector<QGraphicsSimpleTextItem*> timeLabels_;
  std::vector<std::pair<QGraphicsRectItem*, QGraphicsSimpleTextItem*>> legend_;  // one per model series
  std::vector<double> ticks_;                                                    // time labels' positions, seconds
  bool panning_ = false;
  int panY_ = 0;
};
