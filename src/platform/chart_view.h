#pragma once
#include <QtCharts/QChartView>

#include "platform/charts.h"

// Shows a chart model on screen with Qt Charts: its series as lines over a date-time axis,
// both axes as the model holds them.
class TChartView : public QChartView {
public:
  TChartView(QWidget* parent, const TChart& model);
  void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
  // Rebuilds the picture from the model; called after every drawing of the model.
  void Refresh();

private:
  const TChart& model_;
};
