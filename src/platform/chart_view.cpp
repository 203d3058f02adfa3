#include "platform/chart_view.h"

#include <QGraphicsLayout>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "platform/runtime.h"

namespace {
qint64 AxisMs(double dateTime) { return ToQDateTime(dateTime).toMSecsSinceEpoch(); }

QString QtTimeFormat(QString format) { return format.isEmpty() ? QStringLiteral("hh:mm") : format.replace(u'n', u'm'); }
}  // namespace

TChartView::TChartView(QWidget* parent, const TChart& model) : QChartView(parent), model_(model) {
  setRenderHint(QPainter::Antialiasing);
  chart()->legend()->setAlignment(Qt::AlignRight);
  chart()->setMargins(QMargins(2, 2, 2, 2));
  chart()->layout()->setContentsMargins(0, 0, 0, 0);
  chart()->setBackgroundRoundness(0);
}

void TChartView::Refresh() {
  QChart* c = chart();
  c->removeAllSeries();
  for (QAbstractAxis* a : c->axes()) {
    c->removeAxis(a);
    delete a;
  }
  auto* x = new QDateTimeAxis;
  x->setFormat(QtTimeFormat(model_.BottomAxis.DateTimeFormat));
  x->setTickCount(7);
  auto* y = new QValueAxis;
  y->setLabelFormat(QStringLiteral("%.0f"));
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);
  for (const TChartSeries* s : model_.Series) {
    auto* line = new QLineSeries;
    line->setName(s->Title);
    line->setColor(s->Color);
    for (const TChartPoint& p : s->Points()) line->append(static_cast<qreal>(AxisMs(p.x)), p.y);
    c->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
  }
  if (model_.BottomAxis.Maximum() > model_.BottomAxis.Minimum())
    x->setRange(ToQDateTime(model_.BottomAxis.Minimum()), ToQDateTime(model_.BottomAxis.Maximum()));
  if (!model_.LeftAxis.Automatic && model_.LeftAxis.Maximum() > model_.LeftAxis.Minimum())
    y->setRange(model_.LeftAxis.Minimum(), model_.LeftAxis.Maximum());
  // An on/off trace needs no scale.
  y->setLabelsVisible(y->max() - y->min() > 2);
}
