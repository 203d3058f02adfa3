#include "platform/chart_view.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QPaintEvent>
#include <QPainter>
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
// Corners of one filled piece of an area: Qt fills a polygon at a cost that grows with the
// square of its corners, so a busy trace is filled in pieces of this many.
constexpr size_t kPiecePoints = 32;
constexpr double kGridZ = 2, kAxisZ = 3;  // the chart library's own levels of grid and axis

// A line's points in seconds. Every point stays, also within a level run: the line's
// smoothed segments overlap at each one, which gives the line the weight it has.
QList<QPointF> LinePoints(const std::vector<TChartPoint>& points) {
  QList<QPointF> out;
  out.reserve(qsizetype(points.size()));
  for (const TChartPoint& p : points) out.append(QPointF(p.x * kSecondsPerDay, p.y));
  return out;
}

// Cuts an area's upper edge into pieces of about `most` points. Neighbours meet on a level
// run, at a column boundary where the run holds one, so that they neither overlap nor leave a
// seam, smoothed or not.
std::vector<QList<QPointF>> Pieces(const std::vector<TChartPoint>& edge, double x0, double width, size_t most) {
  std::vector<QList<QPointF>> pieces(1);
  for (size_t k = 0; k < edge.size(); ++k) {
    const TChartPoint& p = edge[k];
    pieces.back().append(QPointF(p.x * kSecondsPerDay, p.y));
    if (size_t(pieces.back().size()) < most || k + 1 >= edge.size()) continue;
    const TChartPoint& next = edge[k + 1];
    if (next.y != p.y || !(next.x > p.x)) continue;
    double cut = p.x;
    if (width > 0) {
      const double boundary = x0 + std::ceil((p.x - x0) / width) * width;
      if (boundary >= p.x && boundary <= next.x) cut = boundary;
    }
    if (cut > p.x) pieces.back().append(QPointF(cut * kSecondsPerDay, p.y));
    pieces.emplace_back();
    pieces.back().append(QPointF(cut * kSecondsPerDay, p.y));
  }
  return pieces;
}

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
  // every change moves many items and every painting takes the whole scene: an index of
  // where the items lie would cost more than it saves
  scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
  // whatever changes in the scene, from the series to a label, takes the kept picture
  connect(scene(), &QGraphicsScene::changed, this, [this](const QList<QRectF>& rects) {
    if (!rects.isEmpty()) stale_ = true;
  });
  // The charts look the same in an active window as in an inactive one; told of the
  // activation, which comes with every showing of the view, the chart would repaint whole.
  scene()->installEventFilter(this);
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
  // The time axis only scales the series: its line, ticks and grid are our own (PlaceTimeGrid),
  // as Qt would lay out a label for each tick on every zoom, hidden or not.
  x_->setVisible(false);
  x_->setLabelsVisible(false);
  x_->setTickType(QValueAxis::TicksDynamic);
  y_->setGridLineColor(QColor(0xD8, 0xD8, 0xD8));
  if (kind == Temperatures) {
    x_->setMinorTickCount(4);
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
  stale_ = true;
  QChart* c = chart();
  c->resize(size);
  const QRectF plot = PlotAreaAt(kind_, size);
  c->setPlotArea(plot);
  c->layout()->invalidate();
  c->layout()->activate();  // the axes follow the new plot area at once, also for a print
  frame_->setRect(plot);
  PlaceLegend();
  PlaceTimeGrid();
  PlaceTimeLabels();
}

void TChartView::Refresh() { Rebuild(devicePixelRatioF(), false); }

QLineSeries* TChartView::AddLine(const QPen& pen, const QString& name) {
  auto* line = new QLineSeries;
  line->setPen(pen);
  line->setName(name);
  chart()->addSeries(line);
  line->attachAxis(x_);
  line->attachAxis(y_);
  return line;
}

void TChartView::ShowArea(size_t i, double scale, bool whole) {
  QChart* c = chart();
  const TChartSeries& s = *model_.Series[i];
  Shown& shown = shown_[i];
  const double x0 = model_.BottomAxis.Minimum(), x1 = model_.BottomAxis.Maximum();
  const double wide = PlotArea().width() * scale;
  const int columns = wide >= 1 && wide < 1e6 ? int(std::lround(wide)) : 1;
  const std::vector<TChartPoint> edge = StepArea(s.Points(), x0, x1, columns);
  const std::vector<QList<QPointF>> pieces =
      Pieces(edge, x0, x1 > x0 ? (x1 - x0) / columns : 0, whole ? edge.size() + 1 : kPiecePoints);
  const bool grown = shown.fill.size() < pieces.size();
  while (shown.fill.size() < pieces.size()) {
    auto* upper = new QLineSeries;
    auto* area = new QAreaSeries(upper);
    upper->setParent(area);  // the area draws the line but does not own it
    area->setColor(s.Color);
    area->setPen(Qt::NoPen);
    area->setName(s.Title);
    c->addSeries(area);
    area->attachAxis(x_);
    area->attachAxis(y_);
    shown.fill.push_back(area);
  }
  if (s.Outline && !shown.line) {
    shown.line = AddLine(QPen(s.Color.darker(160), 1), s.Title);
  } else if (grown && shown.line) {
    // the outline stays above the pieces added after it
    c->removeSeries(shown.line);
    c->addSeries(shown.line);
    shown.line->attachAxis(x_);
    shown.line->attachAxis(y_);
  }
  for (size_t k = 0; k < shown.fill.size(); ++k) {
    QAreaSeries* area = shown.fill[k];
    const bool used = k < pieces.size() && pieces[k].size() > 1;
    if (used) area->upperSeries()->replace(pieces[k]);
    area->setVisible(used);
  }
  if (!shown.line) return;
  // the outline goes all round the area, as a pen round its filled path would
  QList<QPointF> outline = LinePoints(s.Points());
  if (!outline.isEmpty()) {
    const double bottom = model_.LeftAxis.Minimum();
    const QPointF first(outline.front().x(), bottom), last(outline.back().x(), bottom);
    outline.prepend(first);
    outline.append(last);
    outline.append(first);
  }
  shown.line->replace(outline);
}

void TChartView::Rebuild(double scale, bool whole) {
  stale_ = true;
  // Every change of an axis lays each point of every series out anew, outlines included: the
  // series are emptied first and get their new points once, to the axes already set.
  for (Shown& shown : shown_) {
    for (QAreaSeries* area : shown.fill) area->upperSeries()->clear();
    if (shown.line) shown.line->clear();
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
  shown_.resize(model_.Series.size());
  for (size_t i = 0; i < model_.Series.size(); ++i) {
    const TChartSeries& s = *model_.Series[i];
    if (s.SeriesKind == TChartSeries::Area) {
      ShowArea(i, scale, whole);
      continue;
    }
    if (!shown_[i].line) shown_[i].line = AddLine(QPen(s.Color, 1.5), s.Title);
    shown_[i].line->replace(LinePoints(s.Points()));
  }
  PlaceLegend();  // with the series shown for the first time
  PlaceTimeGrid();
  PlaceTimeLabels();
}

void TChartView::ResetPan() {
  // titles may have changed since the drawing (the channel-4 role)
  for (size_t i = 0; i < shown_.size() && i < model_.Series.size(); ++i) {
    for (QAreaSeries* area : shown_[i].fill) area->setName(model_.Series[i]->Title);
    if (shown_[i].line) shown_[i].line->setName(model_.Series[i]->Title);
  }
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
  const QString format = QStringLiteral("%.%1f").arg(decimals);
  if (y_->labelFormat() != format) y_->setLabelFormat(format);  // a new format lays the labels out anew
  if (y_->labelsVisible() == Cleared()) y_->setLabelsVisible(!Cleared());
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

double TChartView::TimeX(double seconds, const QRectF& plot) const {
  return plot.left() + (seconds - x_->min()) / (x_->max() - x_->min()) * plot.width();
}

void TChartView::PlaceTimeGrid() {
  QChart* c = chart();
  // as the chart library draws an axis: a grid line and a tick mark at each time label, four
  // minor tick marks between them on the temperature chart, and the axis line
  const QPen line(QColor(0xD6, 0xD6, 0xD6), 1), grid(QColor(0xD8, 0xD8, 0xD8), 1);
  const QRectF plot = PlotArea();
  const double span = x_->max() - x_->min();
  struct Line {
    QLineF at;
    const QPen* pen;
  };
  std::vector<Line> lines{{QLineF(plot.bottomLeft(), plot.bottomRight()), &line}};
  if (span > 0 && !ticks_.empty()) {
    auto at = [&](double t) { return TimeX(t, plot); };
    for (double t : ticks_) {
      lines.push_back({QLineF(at(t), plot.top(), at(t), plot.bottom()), &grid});
      lines.push_back({QLineF(at(t), plot.bottom(), at(t), plot.bottom() + 4), &line});
    }
    const int minor = kind_ == Temperatures ? x_->minorTickCount() : 0;
    if (minor > 0 && ticks_.size() > 1) {
      const double step = (ticks_[1] - ticks_[0]) / (minor + 1);
      for (double t = ticks_[0] - step * minor; t <= x_->max() + 1e-6; t += step) {
        const long long k = std::llround((t - ticks_[0]) / step);
        if (t < x_->min() - 1e-6 || k % (minor + 1) == 0) continue;
        lines.push_back({QLineF(at(t), plot.bottom(), at(t), plot.bottom() + 2), &line});
      }
    }
  }
  while (gridLines_.size() < lines.size()) gridLines_.push_back(new QGraphicsLineItem(c));
  for (size_t i = 0; i < gridLines_.size(); ++i) {
    QGraphicsLineItem* item = gridLines_[i];
    item->setVisible(i < lines.size());
    if (i >= lines.size()) continue;
    item->setLine(lines[i].at);
    item->setPen(*lines[i].pen);
    // stacked as the library stacks them: the grid over the plot's frame, the axis over the
    // grid, the series over both
    item->setZValue(lines[i].pen == &grid ? kGridZ : kAxisZ);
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
    const double at = TimeX(ticks_[i], plot);
    // rotated a quarter turn back: it reads upwards, its end just below the ticks
    label->setPos(at - box.height() / 2, plot.bottom() + 7 + box.width());
  }
}

void TChartView::Render(QPainter& painter, const QRectF& target, QSizeF size) {
  const QSizeF screen = this->size();
  if (!size.isEmpty()) LayOut(size);
  // the areas at the printer's resolution, each in one piece: pieces could show their seams
  // in a smoothed view of the page
  Rebuild(target.width() / chart()->size().width(), true);
  scene()->render(&painter, target, QRectF(QPointF(0, 0), chart()->size()), Qt::IgnoreAspectRatio);
  if (!size.isEmpty()) LayOut(screen);
  Refresh();
}

bool TChartView::eventFilter(QObject* watched, QEvent* e) {
  if (watched == scene() && (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)) return true;
  return QChartView::eventFilter(watched, e);
}

void TChartView::paintEvent(QPaintEvent* e) {
  const double ratio = viewport()->devicePixelRatioF();
  const QSize size = viewport()->size();
  const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
  if (pixels.isEmpty()) return;
  if (stale_) {
    // The picture is taken of the scene as it stands: the chart's layout and the scene's
    // notices of what changed, both left for the event loop, are brought in first, so that
    // no notice of a change already in the picture asks for it again.
    QCoreApplication::sendPostedEvents(chart(), QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
  }
  if (stale_ || picture_.size() != pixels) {
    if (picture_.size() != pixels) picture_ = QPixmap(pixels);
    picture_.setDevicePixelRatio(ratio);
    QPainter p(&picture_);
    p.setRenderHints(renderHints());
    render(&p, QRectF(QPointF(0, 0), QSizeF(size)), QRect(QPoint(0, 0), size));
    stale_ = false;
    ++pictures_;
  }
  QPainter p(viewport());
  const QRectF exposed(e->rect());
  p.drawPixmap(exposed, picture_, QRectF(exposed.topLeft() * ratio, exposed.size() * ratio));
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
