#include "qt/main_view.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "qt/grid_view.h"
#include "qt/icons.h"
#include "ui/application.h"

namespace tarvela::qt {
namespace {

// Closing the launcher ends the program, as "Выход" does, once the window's
// close query lets it.
class MainWindow : public QWidget {
 public:
  explicit MainWindow(ui::Form& form)
      : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
        form_(form) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (!ui::application().Terminated() && !may_close(form_)) {
      e->ignore();
      return;
    }
    e->accept();
    ui::application().Terminate();
  }

 private:
  ui::Form& form_;
};

}  // namespace

MainView::MainView(Tmain_form& f) : View(f), window_(new MainWindow(f)) {
  // One row taller than designed: the diary's button sits below the calculator's.
  window_->setFixedSize(447, 247);
  window_->setWindowIcon(QIcon(make_logo(64, 64).copy(0, 0, 64, 64)));
  bindings_.form(f, window_);

  auto place_button = [&](ui::Button& model, int left, int top) {
    auto* b = new QPushButton(window_);
    b->setGeometry(left, top, 169, 25);
    b->setAutoDefault(false);
    bindings_.button(model, b);
    if (!model.Enabled()) b->setFocusPolicy(Qt::NoFocus);
    // The launcher is no dialog, where Enter would press the focused button.
    keys_click(b, {Qt::Key_Return, Qt::Key_Enter}, b);
    return b;
  };
  place_button(f.Button1, 8, 56);
  place_button(f.Button2, 8, 248);
  place_button(f.Button3, 8, 88);
  place_button(f.Button4, 8, 344);
  place_button(f.Button5, 8, 280);
  place_button(f.Button6, 8, 312);
  place_button(f.Button7, 8, 184);
  place_button(f.Button8, 8, 216);

  auto* logo = new QLabel(window_);
  logo->setGeometry(8, 8, 169, 41);
  logo->setPixmap(make_logo(169, 41));
  bindings_.image(f.Image1, logo);
  logo->setAccessibleName(QString::fromUtf8("Логотип — открыть сайт"));

  auto* memo = new QPlainTextEdit(window_);
  memo->setGeometry(184, 32, 257, 169);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setFocusPolicy(Qt::ClickFocus);
  memo->viewport()->setAutoFillBackground(false);
  memo->setStyleSheet("QPlainTextEdit { background: transparent; }");
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->document()->setDocumentMargin(0);
  // The notice was laid out for a narrow 8-point face; a condensed one keeps its lines whole.
  QFont notice = memo->font();
  notice.setPixelSize(10);
  notice.setStretch(QFont::SemiCondensed);
  memo->setFont(notice);
  bindings_.memo(f.Memo1, memo);
  memo->setAccessibleName(QString::fromUtf8("Сообщение"));

  place_button(f.Button9, 8, 120);
  place_button(f.Button10, 8, 152);
  // Tab order follows the buttons from top to bottom.
  QWidget::setTabOrder(window_->findChild<QWidget*>("Button1"),
                       window_->findChild<QWidget*>("Button3"));
  QWidget::setTabOrder(window_->findChild<QWidget*>("Button3"),
                       window_->findChild<QWidget*>("Button9"));
  QWidget::setTabOrder(window_->findChild<QWidget*>("Button9"),
                       window_->findChild<QWidget*>("Button10"));
  QWidget::setTabOrder(window_->findChild<QWidget*>("Button10"),
                       window_->findChild<QWidget*>("Button7"));
  QWidget::setTabOrder(window_->findChild<QWidget*>("Button7"),
                       window_->findChild<QWidget*>("Button8"));
}

MainView::~MainView() {
  delete window_;
}

TARVELA_REGISTER_VIEW(Tmain_form, MainView);

}  // namespace tarvela::qt
