#include "qt/profile_view.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "qt/grid_view.h"
#include "qt/icons.h"

namespace tarvela::qt {
namespace {

constexpr int kWidth = 396;
constexpr int kHeight = 230;
constexpr int kMargin = 8;
constexpr int kButtonHeight = 28;
constexpr int kEditHeight = 22;

// Taking the focus must not select a line: Qt makes the first line current on
// focus-in, which the binding would pass on as a click, so "Удалить" right
// after opening the window would delete the first profile.
class ProfileList : public QListView {
 public:
  using QListView::QListView;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    const bool had_current = currentIndex().isValid();
    const QSignalBlocker quiet(this);
    QListView::focusInEvent(e);
    if (!had_current) setCurrentIndex(QModelIndex());
  }
};

}  // namespace

ProfileView::ProfileView(Tprofile_form& f) : DialogView(f) {
  dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  dialog_->setFixedSize(kWidth, kHeight);

  const int inner = kWidth - 2 * kMargin;
  const int buttons_top = kHeight - kMargin - kButtonHeight;
  const int edit_top = buttons_top - kMargin - kEditHeight;

  auto* list = new ProfileList(dialog_);
  list->setGeometry(kMargin, kMargin, inner, edit_top - 2 * kMargin);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  bindings_.list(f.ListBox1, list);
  list->setAccessibleName(QString::fromUtf8("Профили"));

  auto* label = new QLabel(dialog_);
  const int label_width = 32;
  label->setGeometry(kMargin, edit_top, label_width, kEditHeight);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  bindings_.label(f.Label1, label);

  auto* edit = new QLineEdit(dialog_);
  edit->setGeometry(kMargin + label_width, edit_top, inner - label_width, kEditHeight);
  label->setBuddy(edit);
  bindings_.edit(f.Edit1, edit);

  struct ButtonPlan {
    ui::BitBtn& model;
    IconKind icon;
  };
  const ButtonPlan plans[] = {{f.BitBtn1, IconKind::Choose},
                              {f.BitBtn2, IconKind::New},
                              {f.BitBtn3, IconKind::Edit},
                              {f.BitBtn4, IconKind::Remove}};
  constexpr int kCount = 4;
  const int width = (inner - (kCount - 1) * kMargin) / kCount;
  QWidget* previous = edit;
  QWidget::setTabOrder(list, edit);
  for (int i = 0; i < kCount; ++i) {
    auto* button = new QPushButton(dialog_);
    button->setGeometry(kMargin + i * (width + kMargin), buttons_top, width, kButtonHeight);
    button->setIcon(make_icon(plans[i].icon));
    // Enter chooses nothing here, so no button may look as if it did.
    button->setAutoDefault(false);
    bindings_.button(plans[i].model, button);
    QWidget::setTabOrder(previous, button);
    previous = button;
    // Enter on the list chooses the line, as a double click does.
    if (i == 0) keys_click(list, {Qt::Key_Return, Qt::Key_Enter}, button);
  }
  list->setFocus();
}

TARVELA_REGISTER_VIEW(Tprofile_form, ProfileView);

}  // namespace tarvela::qt
