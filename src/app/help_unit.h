#pragma once

#include "ui/form.h"

namespace tarvela {

// The program's own help: the sections of help.rtf, generated from the same
// text, with a search over them, readable where no program opens RTF. The
// link beside the search opens help.rtf itself, as «Помощь» once did.
class HelpForm : public ui::Form {
 public:
  HelpForm();

  // Opens help.rtf beside the program with its default handler; nothing is
  // said when it is missing.
  void OpenRtfClick();

  ui::Edit Search1;
  ui::Button OpenRtf;
};

extern HelpForm* help_form;

}  // namespace tarvela
