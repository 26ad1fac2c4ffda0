#include "qt/window_helpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "qt/convert.h"
#include "qt/view.h"
#include "ui/application.h"

namespace tarvela::qt {

QToolBar* make_tool_bar(QWidget* parent, Bindings& bindings,
                        std::initializer_list<std::pair<ui::ToolButton*, IconKind>> buttons) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName("ToolBar1");
  bar->setFixedHeight(29);
  bar->setIconSize(QSize(20, 20));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setContextMenuPolicy(Qt::PreventContextMenu);
  for (const auto& [model, icon] : buttons) {
    if (model->IsSeparator()) {
      bar->addSeparator();
      continue;
    }
    auto* b = new QToolButton(bar);
    b->setIcon(make_icon(icon));
    b->setAutoRaise(true);
    // Tab reaches them; a click never takes the focus from the fields.
    b->setFocusPolicy(Qt::TabFocus);
    bindings.button(*model, b);
    bar->addWidget(b);
  }
  return bar;
}

void centre_on_screen(QWidget* window) {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    window->move(screen->availableGeometry().center() - window->rect().center());
}

void place_on_screen(QWidget* window, QPoint designed) {
  QScreen* screen = QGuiApplication::screenAt(designed);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) {
    window->move(designed);
    return;
  }
  const QRect room = screen->availableGeometry();
  // The frame is not known before the window is first shown: allow for a usual one.
  const QSize outer = window->size() + QSize(16, 40);
  const int x = std::max(room.left(), std::min(designed.x(), room.right() + 1 - outer.width()));
  const int y = std::max(room.top(), std::min(designed.y(), room.bottom() + 1 - outer.height()));
  window->move(x, y);
}

bool centre_on_asker(QWidget* dialog, const ui::Form& form) {
  const auto& stack = ui::application().modal_stack();
  QWidget* asker = nullptr;
  for (size_t i = stack.size(); i-- > 0;) {
    if (stack[i] == &form) continue;
    if (View* v = existing_view_of(*stack[i])) asker = v->widget();
    break;
  }
  if (!asker || !asker->isVisible()) return false;
  QRect place = dialog->frameGeometry();
  place.moveCenter(asker->frameGeometry().center());
  if (QScreen* screen = asker->screen()) {
    const QRect room = screen->availableGeometry();
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
  }
  dialog->move(place.topLeft());
  return true;
}

int caption_room(const QString& caption) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  // Title bars use a somewhat larger face than the windows.
  if (bold.pointSizeF() > 0)
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
  else
    bold.setPixelSize(bold.pixelSize() * 115 / 100);
  // An icon on the left and up to three buttons on the right, with margins.
  constexpr int kTitleBarExtras = 140;
  return QFontMetrics(bold).horizontalAdvance(caption) + kTitleBarExtras;
}

QGridLayout* make_totals() {
  auto* totals = new QGridLayout();
  totals->setContentsMargins(0, 0, 0, 0);
  totals->setHorizontalSpacing(4);
  totals->setVerticalSpacing(6);
  return totals;
}

void place_total(QGridLayout* totals, Bindings& bindings, ui::Label& caption, ui::Label& value,
                 int row, int column, int caption_columns, int value_columns) {
  auto* c = new QLabel();
  bindings.label(caption, c);
  c->setFixedHeight(16);
  totals->addWidget(c, row, column, 1, caption_columns);
  auto* v = new QLabel();
  QFont bold = v->font();
  bold.setBold(true);
  v->setFont(bold);
  bindings.label(value, v);
  v->setFixedHeight(16);
  v->setMinimumWidth(80);
  totals->addWidget(v, row, column + caption_columns, 1, value_columns);
}

void set_tab_order(const std::vector<QWidget*>& order) {
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace tarvela::qt
