#pragma once
#include <QPixmap>
#include <QtCharts/QChartView>
#include <vector>

#include "platform/charts.h"

class QAreaSeries;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

// Shows a chart model with Qt Charts: line series as lines, area series as on/off steps filled
// down to the bottom of the plot, over a time axis whose values are the model's date-times
// taken as they stand (no time zone). The plot area sits at fixed margins of the chart's size,
// so that charts of one width share their plot's left and right edges to the pixel.
//
// Painting costs what the picture shows: an area is filled as its device columns show it, in
// pieces of few corners (a filled polygon costs Qt the square of its corners), and the view
// keeps its last picture, painting anew only when the scene or the size has changed.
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
  // How often the chart has been painted anew rather than from its kept picture.
  int Pictures() const { return pictures_; }
  // The left axis back to the model's range, as a drawing sets it.
  void ResetPan();
  // The plot area of a chart of this kind at the given size.
  static QRectF PlotAreaAt(Kind kind, QSizeF size);
  QRectF PlotArea() const { return chart()->plotArea(); }
  // The Qt series that show model series i: a line's line; an area's filled pieces, left to
  // right, and its outline all round (none when the model series has none).
  struct Shown {
    std::vector<QAreaSeries*> fill;
    QLineSeries* line = nullptr;
  };
  const Shown& ShownSeries(size_t i) const { return shown_.at(i); }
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
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  // `scale`: device pixels per pixel of the layout; `whole`: each area in one piece.
  void Rebuild(double scale, bool whole);
  void ShowArea(size_t i, double scale, bool whole);
  QLineSeries* AddLine(const QPen& pen, const QString& name);
  double TimeX(double seconds, const QRectF& plot) const;  // where a time lies in the plot, for a range not empty
  void LayOut(QSizeF size);
  void PlaceTimeGrid();
  void PlaceTimeLabels();
  void PlaceLegend();
  // A temperature chart without points: its scales would name an earlier log.
  bool Cleared() const;
  const TChart& model_;
  Kind kind_;
  QGraphicsRectItem* frame_ = nullptr;
  QValueAxis* x_ = nullptr;
  QValueAxis* y_ = nullptr;
  std::vector<Shown> shown_;                   // one per model series, in its order
  std::vector<QGraphicsLineItem*> gridLines_;  // the time axis: its line, grid lines and ticks
  std::vector<QGraphicsSimpleTextItem*> timeLabels_;
  std::vector<std::pair<QGraphicsRectItem*, QGraphicsSimpleTextItem*>> legend_;  // one per model series
  std::vector<double> ticks_;                                                    // time labels' positions, seconds
  bool panning_ = false;
  int panY_ = 0;
  QPixmap picture_;  // the last painting of the scene
  bool stale_ = true;
  int pictures_ = 0;
};
