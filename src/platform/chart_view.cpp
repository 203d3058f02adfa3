#include "platform/chart_view.h"

#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>

namespace {
constexpr double kSecondsPerDay = 86400;
constexpr int kLegendWidth = 104;

// Seconds between time labels: the smallest step that leaves room for each rotated label.
double TimeStep(double span, double width) {
  static const double steps[] = {1,    2,    5,    10,    15,    30,    60,    120,    300,    600,    900,
                                 1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800, 432000, 864000, 2592000};
  const double wanted = span * 28 / std::max(width, 1.0);  // about 28 px per label
  for (double s : steps)
    if (s >= wanted) return s;
  return steps[std::size(steps) - 1];
}

// A grid step of 1, 2 or 5 times a power of ten, for about five to eight lines.
double ValueStep(double span, int* decimals) {
  const double raw = span / 6;
  const double p = std::pow(10.0, std::floor(std::log10(raw > 0 ? raw : 1)));
  double step = p;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) {
      step = m * p;
      break;
    }
  *decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
  return step;
}

QString TimeText(double seconds) {
  const long long s = std::llround(seconds);
  const long long d = ((s % 86400) + 86400) % 86400;
  return QStringLiteral("%1:%2:%3")
      .arg(d / 3600, 2, 10, QChar(u'0'))
      .arg(d / 60 % 60, 2, 10, QChar(u'0'))
      .arg(d % 60, 2, 10, QChar(u'0'));
}
}  // namespace

QRectF TChartView::PlotAreaAt(Kind kind, QSizeF size) {
  const double bottom = kind == Temperatures ? 60 : 3;
  return QRectF(QPointF(40, kind == Temperatures ? 8 : 3),
                QPointF(size.width() - kLegendWidth, size.height() - bottom));
}

TChartView::TChartView(QWidget* parent, const TChart& model, Kind kind)
    : QChartView(parent), model_(model), kind_(kind) {
  setRenderHint(QPainter::Antialiasing);
  setDragMode(QGraphicsView::NoDrag);
  // Labels that move or change text leave traces behind with partial updates; the whole
  // chart is small enough to repaint at once.
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  QChart* c = chart();
  c->setMargins(QMargins(0, 0, 0, 0));
  c->layout()->setContentsMargins(0, 0, 0, 0);
  // The chart's own backgrounds keep the size they had before a fixed plot area was set:
  // the view is white, and the plot gets a frame of its own.
  c->setBackgroundVisible(false);
  c->setPlotAreaBackgroundVisible(false);
  setBackgroundBrush(Qt::white);
  frame_ = new QGraphicsRectItem(c);
  frame_->setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  c->legend()->setVisible(false);  // the legend is our own, see PlaceLegend
  x_ = new QValueAxis;
  y_ = new QValueAxis;
  x_->setLabelsVisible(false);
  x_->setTickType(QValueAxis::TicksDynamic);
  x_->setGridLineColor(QColor(0xD8, 0xD8, 0xD8));
  y_->setGridLineColor(QColor(0xD8, 0xD8, 0xD8));
  if (kind == Temperatures) {
    x_->setMinorTickCount(4);
    x_->setMinorGridLineVisible(false);
    y_->setTickType(QValueAxis::TicksDynamic);
    y_->setTickAnchor(0);
    QFont f = y_->labelsFont();
    f.setPointSizeF(8);
    y_->setLabelsFont(f);
  } else {
    y_->setLabelsVisible(false);
    y_->setGridLineVisible(false);
    y_->setTickCount(2);
  }
  c->addAxis(x_, Qt::AlignBottom);
  c->addAxis(y_, Qt::AlignLeft);
  LayOut(size());
}

void TChartView::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, width, height);
  LayOut(QSizeF(width, height));
}

void TChartView::resizeEvent(QResizeEvent* e) {
  QChartView::resizeEvent(e);
  LayOut(size());
}

void TChartView::LayOut(QSizeF size) {
  QChart* c = chart();
  c->resize(size);
  const QRectF plot = PlotAreaAt(kind_, size);
  c->setPlotArea(plot);
  c->layout()->invalidate();
  c->layout()->activate();  // the axes follow the new plot area at once, also for a print
  frame_->setRect(plot);
  PlaceLegend();
  PlaceTimeLabels();
}

void TChartView::Refresh() {
  QChart* c = chart();
  for (size_t i = shown_.size(); i < model_.Series.size(); ++i) {
    const TChartSeries* s = model_.Series[i];
    auto* line = new QLineSeries;
    QAbstractSeries* shown = line;
    if (s->SeriesKind == TChartSeries::Area) {
      auto* area = new QAreaSeries(line);
      line->setParent(area);  // the area draws the line but does not own it
      area->setColor(s->Color);
      area->setPen(s->Outline ? QPen(s->Color.darker(160), 1) : QPen(Qt::NoPen));
      shown = area;
    } else {
      line->setPen(QPen(s->Color, 1.5));
    }
    c->addSeries(shown);
    shown->attachAxis(x_);
    shown->attachAxis(y_);
    shown_.push_back(shown);
    lines_.push_back(line);
  }
  for (size_t i = 0; i < model_.Series.size(); ++i) {
    const TChartSeries* s = model_.Series[i];
    QList<QPointF> points;
    points.reserve(qsizetype(s->Points().size()));
    for (const TChartPoint& p : s->Points()) points.append(QPointF(p.x * kSecondsPerDay, p.y));
    lines_[i]->replace(points);
    shown_[i]->setVisible(!points.isEmpty());  // an empty area would still draw its left edge
  }
  const TChartAxis& bx = model_.BottomAxis;
  const double x0 = bx.Minimum() * kSecondsPerDay, x1 = bx.Maximum() * kSecondsPerDay;
  const double step = TimeStep(x1 > x0 ? x1 - x0 : x_->max() - x_->min(), PlotArea().width());
  // the step first: a wide range over the old step would build thousands of tick items
  x_->setTickInterval(std::max(step, x_->tickInterval()));
  if (x1 > x0) x_->setRange(x0, x1);
  x_->setTickInterval(step);
  x_->setTickAnchor(std::ceil(x_->min() / step) * step);
  ticks_.clear();
  for (double t = x_->tickAnchor(); t <= x_->max() + 1e-6; t += step) ticks_.push_back(t);
  ResetPan();
  PlaceTimeLabels();
}

void TChartView::ResetPan() {
  // titles may have changed since the drawing (the channel-4 role)
  for (size_t i = 0; i < shown_.size() && i < model_.Series.size(); ++i) shown_[i]->setName(model_.Series[i]->Title);
  PlaceLegend();
  const TChartAxis& ly = model_.LeftAxis;
  const bool set = !ly.Automatic && ly.Maximum() > ly.Minimum();
  if (kind_ != Temperatures) {
    if (set) y_->setRange(ly.Minimum(), ly.Maximum());
    return;
  }
  int decimals = 0;
  const double step = ValueStep(set ? ly.Maximum() - ly.Minimum() : y_->max() - y_->min(), &decimals);
  y_->setTickInterval(std::max(step, y_->tickInterval()));  // as for the time axis
  if (set) y_->setRange(ly.Minimum(), ly.Maximum());
  y_->setTickInterval(step);
  y_->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
  y_->setLabelsVisible(!Cleared());
}

bool TChartView::Cleared() const { return model_.Series.empty() || model_.Series[0]->Points().empty(); }

void TChartView::PlaceLegend() {
  QChart* c = chart();
  while (legend_.size() < model_.Series.size()) {
    auto* mark = new QGraphicsRectItem(c);
    auto* text = new QGraphicsSimpleTextItem(c);
    QFont f = text->font();
    f.setPointSizeF(8);
    text->setFont(f);
    legend_.push_back({mark, text});
  }
  const QRectF plot = PlotArea();
  const double line = 15;
  double y = kind_ == Temperatures ? plot.top() + 2 : plot.center().y() - line * double(legend_.size()) / 2;
  for (size_t i = 0; i < legend_.size(); ++i, y += line) {
    const TChartSeries* s = model_.Series[i];
    auto [mark, text] = legend_[i];
    mark->setRect(QRectF(plot.right() + 8, y + 3, 9, 9));
    mark->setBrush(s->Color);
    mark->setPen(QPen(Qt::black, 0.5));
    text->setText(s->Title);
    text->setPos(plot.right() + 21, y + 7.5 - text->boundingRect().height() / 2);
  }
}

void TChartView::PlaceTimeLabels() {
  if (kind_ != Temperatures) return;
  while (timeLabels_.size() < ticks_.size()) {
    auto* label = new QGraphicsSimpleTextItem(chart());
    QFont f = label->font();
    f.setPointSizeF(8);
    label->setFont(f);
    label->setRotation(-90);
    timeLabels_.push_back(label);
  }
  const QRectF plot = PlotArea();
  const double span = x_->max() - x_->min();
  for (size_t i = 0; i < timeLabels_.size(); ++i) {
    QGraphicsSimpleTextItem* label = timeLabels_[i];
    label->setVisible(i < ticks_.size() && span > 0 && !Cleared());
    if (!label->isVisible()) continue;
    label->setText(TimeText(ticks_[i]));
    const QRectF box = label->boundingRect();
    const double at = plot.left() + (ticks_[i] - x_->min()) / span * plot.width();
    // rotated a quarter turn back: it reads upwards, its end just below the ticks
    label->setPos(at - box.height() / 2, plot.bottom() + 7 + box.width());
  }
}

void TChartView::Render(QPainter& painter, const QRectF& target, QSizeF size) {
  const QSizeF screen = this->size();
  if (!size.isEmpty()) LayOut(size);
  Refresh();
  scene()->render(&painter, target, QRectF(QPointF(0, 0), chart()->size()), Qt::IgnoreAspectRatio);
  if (!size.isEmpty()) LayOut(screen);
}

void TChartView::mousePressEvent(QMouseEvent* e) {
  if (kind_ == Temperatures && e->button() == Qt::LeftButton) {
    panning_ = true;
    panY_ = e->position().toPoint().y();
    e->accept();
    return;
  }
  QChartView::mousePressEvent(e);
}

void TChartView::mouseMoveEvent(QMouseEvent* e) {
  if (panning_) {
    const int y = e->position().toPoint().y();
    const double perPixel = (y_->max() - y_->min()) / std::max(1.0, PlotArea().height());
    // the trace follows the mouse: dragging down shows higher values
    y_->setRange(y_->min() + (y - panY_) * perPixel, y_->max() + (y - panY_) * perPixel);
    panY_ = y;
    e->accept();
    return;
  }
  QChartView::mouseMoveEvent(e);
}

void TChartView::mouseReleaseEvent(QMouseEvent* e) {
  if (panning_ && e->button() == Qt::LeftButton) {
    panning_ = false;
    e->accept();
    return;
  }
  QChartView::mouseReleaseEvent(e);
}

std::vector<TChartView::TimeLabel> TChartView::TimeLabels() const {
  std::vector<TimeLabel> out;
  for (const QGraphicsSimpleTextItem* label : timeLabels_)
    if (label->isVisible())
      out.push_back({label->text(), label->pos().x() + label->boundingRect().height() / 2, label->rotation()});
  return out;
}
