#pragma once

#include <QtCharts/QChartView>

#include "diary/diary_unit.h"

namespace tarvela::qt {

// The diary's chart: energy per day, stacked by protein, fat and
// carbohydrates, with the day's goal as a line across.
class DiaryChartView : public QChartView {
 public:
  explicit DiaryChartView(QWidget* parent = nullptr);
  void show_days(const DiaryChart& data);
};

}  // namespace tarvela::qt
