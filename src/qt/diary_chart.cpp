#include "qt/diary_chart.h"

#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "qt/convert.h"
#include "qt/energy_bar.h"

namespace tarvela::qt {

DiaryChartView::DiaryChartView(QWidget* parent) : QChartView(parent) {
  setRenderHint(QPainter::Antialiasing);
  chart()->legend()->setAlignment(Qt::AlignBottom);
  chart()->setMargins(QMargins(4, 4, 4, 4));
  chart()->setBackgroundRoundness(0);
}

void DiaryChartView::show_days(const DiaryChart& data) {
  QChart* c = chart();
  c->removeAllSeries();
  for (QAbstractAxis* axis : c->axes()) {
    c->removeAxis(axis);
    delete axis;
  }
  const auto& days = data.Days();
  auto* bars = new QStackedBarSeries;
  bars->setBarWidth(0.8);
  double highest = static_cast<double>(data.GoalKcal());
  QBarSet* sets[3];
  for (int part : {kProtein, kFat, kCarbohydrates}) {
    sets[part] = new QBarSet(to_q(energy_name(part)));
    sets[part]->setColor(energy_colour(part));
    sets[part]->setBorderColor(energy_colour(part).darker(130));
    bars->append(sets[part]);
  }
  // Dates under every day while they fit, else under every seventh, the
  // last day always labelled.
  auto* x = new QCategoryAxis;
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const size_t step = days.size() <= 10 ? 1 : 7;
  for (size_t i = 0; i < days.size(); ++i) {
    const diary::ChartDay& d = days[i];
    sets[kProtein]->append(static_cast<double>(d.protein));
    sets[kFat]->append(static_cast<double>(d.fat));
    sets[kCarbohydrates]->append(static_cast<double>(d.carbohydrates));
    highest = std::max(highest, static_cast<double>(d.protein + d.fat + d.carbohydrates));
    if ((days.size() - 1 - i) % step == 0)
      x->append(QString::fromStdString(d.date.substr(8, 2) + "." + d.date.substr(5, 2)),
                static_cast<double>(i));
  }
  c->addSeries(bars);

  auto* goal = new QLineSeries;
  goal->setName(QString::fromUtf8("Цель, ккал"));
  QPen pen(QColor(0xD5, 0x5E, 0x00));
  pen.setWidth(2);
  pen.setStyle(Qt::DashLine);
  goal->setPen(pen);
  goal->append(-0.5, static_cast<double>(data.GoalKcal()));
  goal->append(static_cast<double>(days.size()) - 0.5, static_cast<double>(data.GoalKcal()));
  c->addSeries(goal);

  x->setRange(-0.5, static_cast<double>(days.size()) - 0.5);
  x->setGridLineVisible(false);
  auto* y = new QValueAxis;
  y->setRange(0, highest * 1.1 + 1);
  y->setLabelFormat("%d");
  y->setTitleText(QString::fromUtf8("ккал"));
  y->applyNiceNumbers();
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);
  bars->attachAxis(x);
  bars->attachAxis(y);
  goal->attachAxis(x);
  goal->attachAxis(y);
}

}  // namespace tarvela::qt
