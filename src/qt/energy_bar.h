#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;

#include "bluda/nutrition.h"
#include "store/totals.h"

namespace tarvela::qt {

// The colour of protein, fat or carbohydrates (kProtein, ...), as the bar draws it.
QColor energy_colour(int part);

// Where the energy of the totals comes from: one bar in three parts (protein,
// fat, carbohydrates) with their percentages, a legend under it, and the
// quiet note when the stated kilocalories differ from the composition.
class EnergyBar : public QWidget {
 public:
  explicit EnergyBar(QWidget* parent = nullptr);

  // Totals that do not read as numbers show as no energy.
  void show_totals(const Totals& totals);
  const EnergySplit& split() const { return split_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  EnergySplit split_;
};

// Small grey text under a total (its value per 100 g, its share of a day's
// reference), in the totals' grid on line `row` under the total at `column`.
QLabel* place_quiet_label(QWidget* parent, QGridLayout* totals, const char* name, int row,
                          int column);

}  // namespace tarvela::qt
