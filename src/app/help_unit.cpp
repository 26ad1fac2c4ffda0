#include "app/help_unit.h"

#include "store/literal.h"
#include "store/tables.h"
#include "ui/application.h"

namespace tarvela {

HelpForm* help_form = nullptr;

HelpForm::HelpForm()
    : ui::Form("help_form", s("Справка"_cp)),
      Search1("Search1"),
      OpenRtf("OpenRtf", s("Открыть help.rtf"_cp)) {
  OpenRtf.OnClick = [this] { OpenRtfClick(); };
}

void HelpForm::OpenRtfClick() {
  ui::application().shell().Open((prog_path / kHelpFile).string());
}

}  // namespace tarvela
