#include "app/about_unit.h"
#include "qt/view.h"

namespace tarvela::qt {
namespace {

// The help window has no controls of its own; nothing shows it.
class AboutView : public DialogView {
 public:
  explicit AboutView(Tabout_form& f) : DialogView(f) {
    dialog_->setFixedSize(462, 354);
    dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  }
};

}  // namespace

TARVELA_REGISTER_VIEW(Tabout_form, AboutView);

}  // namespace tarvela::qt
