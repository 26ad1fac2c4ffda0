#include "app/main_unit.h"

#include <algorithm>
#include <boost/unordered/unordered_flat_set.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "app/about_unit.h"
#include "app/help_unit.h"
#include "bluda/bluda_unit.h"
#include "bluda/dish.h"
#include "bluda/portions.h"
#include "calc/calc_unit.h"
#include "diary/diary_unit.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "ingred/ingred_unit.h"
#include "profile/profile_unit.h"
#include "store/atomic_file.h"
#include "store/catalogue_format.h"
#include "store/cp1251.h"
#include "store/folder_lock.h"
#include "store/literal.h"
#include "store/measures.h"
#include "store/rows.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/text.h"
#include "ui/application.h"
#include "upgrate/upgrate_unit.h"

namespace tarvela {

Tmain_form* main_form = nullptr;

namespace {

// The saved dishes with a line whose ingredient is new since the catalogue
// file was written: "Нет" at the exit question leaves those lines with no
// ingredient at the next start. Listed as the question names them.
std::string dishes_using_unsaved_ingredients() {
  std::vector<TSpravRow> saved;
  try {
    saved = parse_catalogue(read_file(prog_path / kIngredFile));
  } catch (const std::exception&) {
    return {};  // nothing to compare with: the question says no more than before
  }
  boost::unordered_flat_set<std::string> on_file;
  for (const TSpravRow& row : saved)
    if (row.size() > 1) on_file.insert(ru_upper(row[1]));
  boost::unordered_flat_set<std::string> unsaved;
  for (const RowView row : ingred_sprav) {
    std::string name = ru_upper(ingred_field(row, IngredField::Name));
    if (!on_file.contains(name)) unsaved.insert(std::move(name));
  }
  if (unsaved.empty()) return {};

  constexpr size_t kNamed = 10;
  std::vector<std::string> dishes;
  size_t more = 0;
  for (const RowView row : bluda_sprav) {
    const std::optional<Dish> dish = dish_from_row(row);
    if (!dish) continue;
    const bool uses = std::any_of(
        dish->lines.begin(), dish->lines.end(),
        [&](const DishLine& line) { return unsaved.contains(ru_upper(line.ingredient)); });
    if (!uses) continue;
    if (dishes.size() < kNamed)
      dishes.push_back(dish->name);
    else
      ++more;
  }
  if (dishes.empty()) return {};
  std::string text = unsaved.size() == 1 ? s("Блюда, где он используется: "_cp)
                                         : s("Блюда, где они используются: "_cp);
  for (size_t i = 0; i < dishes.size(); ++i) text += (i ? ", " : "") + dishes[i];
  if (more) text += s(" и ещё "_cp) + std::to_string(more);
  return text;
}

std::vector<std::string> notice_lines() {
  const Settings& cfg = settings();
  // The addresses come from the settings as UTF-8; the notice is Windows-1251.
  const std::string email = utf8_to_cp1251_lossy(cfg.contact_email);
  const std::string site = utf8_to_cp1251_lossy(cfg.site_url);
  return {
      s("Внимание! Данная программа является "_cp),
      s("«тестовой» и распространяется бесплатно. "_cp),
      s("Данная версия является «заменой» предыдущей "_cp),
      s("версии программы. В ней учтены основные "_cp),
      s("пожелания пользователей. С вопросами и "_cp),
      s("пожеланиями вы можете обращаться на наш "_cp),
      s("электронный ящик: "_cp) + email + " . " + s("За "_cp),
      s("дополнительной информацией обращайтесь на "_cp),
      s("сайт: "_cp) + site + " .",
  };
}

std::string application_title() {
  return s("Velmora \"Тарвела\""_cp);
}

// The windows live for the whole run; the globals point into this list.
std::vector<std::unique_ptr<ui::Form>>& owned_forms() {
  static std::vector<std::unique_ptr<ui::Form>> forms;
  return forms;
}

template <typename T, typename... Args>
T* create_form(T*& instance, Args&&... args) {
  auto form = std::make_unique<T>(std::forward<Args>(args)...);
  instance = form.get();
  owned_forms().push_back(std::move(form));
  return instance;
}

}  // namespace

Tmain_form::Tmain_form(std::filesystem::path program_dir)
    : ui::Form("main_form", s("Velmora :: \"Тарвела\" - v.2.0.4 mini :)"_cp)),
      Button1("Button1", s("Справочник ингредиентов"_cp)),
      Button2("Button2", s("Авторизация"_cp)),
      Button3("Button3", s("Справочник блюд"_cp)),
      Button4("Button4", s("Обновление справочников"_cp)),
      Button5("Button5", s("Планировщик"_cp)),
      Button6("Button6", s("Выбор диеты"_cp)),
      Button7("Button7", s("Помощь"_cp)),
      Button8("Button8", s("Выход"_cp)),
      Image1("Image1"),
      Memo1("Memo1"),
      Button9("Button9", s("Калькулятор"_cp)),
      Button10("Button10", s("Дневник питания"_cp)),
      program_dir_(std::move(program_dir)) {
  // These lead to facilities that are not offered; nothing ever enables them.
  Button2.SetEnabled(false);
  Button4.SetEnabled(false);
  Button5.SetEnabled(false);
  Button6.SetEnabled(false);
  Memo1.SetReadOnly(true);
  Memo1.SetLines(notice_lines());

  OnShow = [this] { FormShow(); };
  OnCloseQuery = [this] { return FormCloseQuery(); };
  Image1.OnClick = [this] { Image1Click(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
  Button7.OnClick = [this] { Button7Click(); };
  Button8.OnClick = [this] { Button8Click(); };
  Button9.OnClick = [this] { Button9Click(); };
  Button10.OnClick = [this] { Button10Click(); };
}

namespace {

// A save that would replace what another program (tarvela-cli, a second
// copy of this one) wrote since the load asks first; "no" is the default.
bool replace_changed_file(const std::string& relative) {
  return ui::application().Confirm(s("Файл «"_cp) + relative +
                                   s("» изменён другой программой после загрузки. Заменить его "
                                     "вашими изменениями?"_cp));
}

}  // namespace

void Tmain_form::FormCreate() {
  prog_path = program_dir_;
  confirm_replace_changed = replace_changed_file;
  remove_stale_temporaries(prog_path);
  LoadProfiles();
  LoadIngred();
  LoadBluda();
  // The counts of portions beside the dishes: a damaged file is said once,
  // and the program goes on without it.
  const std::string problem = dish_portions.load();
  if (!problem.empty()) ui::application().ShowMessage(problem);
  LoadMeasures();  // beside the catalogue; a missing file is no measures
}

void Tmain_form::FormShow() {
  Image1Click();
}

void Tmain_form::Image1Click() {
  ui::application().shell().Open(settings().site_url);
}

void Tmain_form::Button1Click() {
  ingred_form->ShowModal();
}
void Tmain_form::Button2Click() {
  profile_form->ShowModal();
}
void Tmain_form::Button3Click() {
  bludo_form->ShowModal();
}
void Tmain_form::Button4Click() {
  upgrate_form->ShowModal();
}
void Tmain_form::Button9Click() {
  calc_form->ShowModal();
}

void Tmain_form::Button10Click() {
  diary_form->ShowModal();
}

// The program's own help window, which opens help.rtf on request: the file
// itself read as raw text where no program opens RTF.
void Tmain_form::Button7Click() {
  help_form->ShowModal();
}

void Tmain_form::Button8Click() {
  if (CloseQuery()) ui::application().Terminate();
}

bool Tmain_form::FormCloseQuery() {
  if (!ingred_form || !ingred_form->Modified()) return true;
  using Answer = ui::MessageService::Answer;
  std::string question = s("Справочник ингредиентов изменён. Сохранить изменения?"_cp);
  const std::string dishes = dishes_using_unsaved_ingredients();
  if (!dishes.empty()) question += "\n" + dishes;
  switch (ui::application().Ask(question)) {
    case Answer::Yes:
      ingred_form->ToolButton5Click();  // a failed save raises, and the program stays
      return !ingred_form->Modified();
    case Answer::No:
      return true;
    case Answer::Cancel:
      break;
  }
  return false;
}

void Tmain_form::LoadProfiles() {
  tarvela::LoadProfiles();
}
void Tmain_form::LoadIngred() {
  tarvela::LoadIngred();
}
void Tmain_form::LoadBluda() {
  tarvela::LoadBluda();
}
void Tmain_form::SaveProfiles() {
  tarvela::SaveProfiles();
}
void Tmain_form::SaveIngred() {
  tarvela::SaveIngred();
}
void Tmain_form::SaveBluda() {
  tarvela::SaveBluda();
}

std::optional<std::filesystem::path> OpenDataFolder(const std::function<DataFolder()>& locate) {
  ui::Application& app = ui::application();
  app.SetTitle(application_title());
  try {
    const DataFolder folder = locate();
    prepare_data_folder(folder);
    return folder.path;
  } catch (const DataFolderError& e) {
    const std::string folder = utf8_to_cp1251_lossy(e.folder().string());
    const std::string reason = utf8_to_cp1251_lossy(e.reason());
    std::string text;
    switch (e.kind()) {
      case DataFolderError::Kind::CannotCreate:
        text =
            s("Не удаётся создать папку данных программы \""_cp) + folder + "\" (" + reason + ").";
        break;
      case DataFolderError::Kind::NotSafe:
        text = s("Папка данных программы \""_cp) + folder +
               s("\" не используется: она или её файлы доступны другим пользователям ("_cp) +
               reason + ").";
        break;
      case DataFolderError::Kind::CannotCopy:
        text = s("Не удаётся заполнить папку данных программы \""_cp) + folder + "\" (" + reason +
               ").";
        break;
    }
    app.messages().Show(app.Title(), text, ui::MessageService::Icon::Error);
    return std::nullopt;
  }
}

void CreateForms(const std::filesystem::path& program_dir) {
  ui::Application& app = ui::application();
  app.SetTitle(application_title());

  create_form(main_form, program_dir);
  // An error in a create handler is shown and creation goes on; the loads
  // after the failing one are skipped.
  try {
    main_form->FormCreate();
  } catch (...) {
    app.HandleCurrentException();
  }
  create_form(ingred_form);
  create_form(profile_form);
  create_form(bludo_form);
  create_form(edit_massa_form);
  create_form(add_ingred_form);
  create_form(upgrate_form);
  create_form(about_form);
  create_form(calc_form);
  // Beyond the nine: the diary's windows, which bind the calculator's «В дневник…».
  create_form(diary_entry_form);
  create_form(goals_form);
  create_form(diary_form);
  create_form(help_form);
}

void DestroyForms() {
  auto& forms = owned_forms();
  while (!forms.empty()) forms.pop_back();  // last created first
  main_form = nullptr;
  ingred_form = nullptr;
  profile_form = nullptr;
  bludo_form = nullptr;
  edit_massa_form = nullptr;
  add_ingred_form = nullptr;
  upgrate_form = nullptr;
  about_form = nullptr;
  calc_form = nullptr;
  diary_entry_form = nullptr;
  goals_form = nullptr;
  diary_form = nullptr;
  help_form = nullptr;
}

}  // namespace tarvela
