#include "qt/energy_bar.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

#include "qt/convert.h"

namespace tarvela::qt {
namespace {

constexpr int kBarHeight = 16;
constexpr int kGap = 3;
constexpr int kLegendHeight = 13;
constexpr int kSwatch = 9;

// The Okabe-Ito colours blue, orange and yellow: people with the common
// colour-vision deficiencies tell them apart, and they differ in lightness
// alone (dark, middle, light) for everyone else who cannot.
const QColor kColour[3] = {QColor(0x00, 0x72, 0xB2), QColor(0xE6, 0x9F, 0x00),
                           QColor(0xF0, 0xE4, 0x42)};
const QColor kTextOn[3] = {Qt::white, Qt::black, Qt::black};
const QColor kQuiet(0x55, 0x55, 0x55);

}  // namespace

QColor energy_colour(int part) {
  return kColour[part];
}

namespace {

QFont small_font(QFont f) {
  f.setPixelSize(10);
  return f;
}

QString percent_text(int percent) {
  return QString::number(percent) + " %";
}

}  // namespace

EnergyBar::EnergyBar(QWidget* parent) : QWidget(parent) {
  setObjectName("EnergyBar");
  setAccessibleName(QString::fromUtf8("Энергия по составу"));
  setToolTip(
      QString::fromUtf8("Доля энергии из белков, жиров и углеводов: 4, 9 и 4 ккал на грамм"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  show_totals({});
}

void EnergyBar::show_totals(const Totals& totals) {
  try {
    split_ = split_energy(read_amounts(totals));
  } catch (...) {
    split_ = {};  // a label that reads as no number has no energy to show
  }
  setAccessibleDescription(to_q(energy_description(split_)));
  update();
}

QSize EnergyBar::sizeHint() const {
  return {200, kBarHeight + kGap + kLegendHeight};
}

void EnergyBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(small_font(font()));
  const QRect bar(0, 0, width(), kBarHeight);

  if (split_.empty()) {
    p.setPen(kQuiet);
    p.setBrush(palette().color(QPalette::Base));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.drawText(bar, Qt::AlignCenter, to_q(no_energy_text()));
  } else {
    // Each part as wide as its exact share; the whole percentages are written on
    // the parts that have room for them.
    long double before = 0;
    for (int i = 0; i < 3; ++i) {
      const int left = static_cast<int>(std::lround(before / split_.composed * bar.width()));
      before += split_.kcal[static_cast<size_t>(i)];
      const int right = static_cast<int>(std::lround(before / split_.composed * bar.width()));
      const QRect part(left, 0, right - left, kBarHeight);
      if (part.width() <= 0) continue;
      p.fillRect(part, kColour[i]);
      const QString text = percent_text(split_.percent[static_cast<size_t>(i)]);
      if (p.fontMetrics().horizontalAdvance(text) + 6 <= part.width()) {
        p.setPen(kTextOn[i]);
        p.drawText(part, Qt::AlignCenter, text);
      }
    }
    p.setPen(QColor(0, 0, 0, 90));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
  }

  // The legend: a swatch and a name with its percentage for each part, then the note.
  const int y = kBarHeight + kGap;
  int x = 0;
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 3; ++i) {
    const QRect swatch(x, y + (kLegendHeight - kSwatch) / 2, kSwatch, kSwatch);
    p.fillRect(swatch, kColour[i]);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    x += kSwatch + 4;
    QString text = to_q(energy_name(i));
    if (!split_.empty()) text += " " + percent_text(split_.percent[static_cast<size_t>(i)]);
    const int w = p.fontMetrics().horizontalAdvance(text);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(x, y, w, kLegendHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += w + 14;
  }
  const QString note = to_q(composed_note(split_));
  if (!note.isEmpty()) {
    p.setPen(kQuiet);
    p.drawText(QRect(x, y, std::max(0, width() - x), kLegendHeight),
               Qt::AlignRight | Qt::AlignVCenter, note);
  }
}

QLabel* place_quiet_label(QWidget* parent, QGridLayout* totals, const char* name, int row,
                          int column) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFont(small_font(label->font()));
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, kQuiet);
  label->setPalette(pal);
  label->setFixedHeight(16);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  totals->addWidget(label, row, column, 1, 2);
  return label;
}

}  // namespace tarvela::qt
