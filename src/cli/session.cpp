#include "cli/session.h"

#include <system_error>

#include "bluda/portions.h"
#include "ingred/edit_massa_unit.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/measures.h"

namespace fs = std::filesystem;

namespace tarvela::cli {

std::string to_1251(const std::string& utf8, const char* what) {
  auto bytes = utf8_to_cp1251(utf8);
  if (!bytes)
    throw UsageError{std::string(what) + " '" + utf8 +
                     "' holds a character that Windows-1251 cannot hold"};
  return *bytes;
}

void CliRunner::Run(ui::Form& form) {
  if (&form == edit_massa_form && !masses.empty()) {
    if (next_in_portions) {
      if (!edit_massa_form->Button3.Visible()) {
        edit_massa_form->Edit1.SetText("0");  // a dish without a count: nothing is added
        masses.pop_front();
        return;
      }
      next_in_portions = false;
      edit_massa_form->Button3Click();
      edit_massa_form->Edit1.SetText(masses.front());
      masses.pop_front();
      edit_massa_form->Button1Click();  // the portions become grams
      return;
    }
    edit_massa_form->Edit1.SetText(masses.front());
    masses.pop_front();
  }
}

Windows::Windows() {
  auto& app = ui::application();
  app.SetModalRunner(runner);
  app.SetMessageService(messages);
}

void Windows::call(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    throw DataError{u8(e.what())};
  }
  if (!messages->shown.empty()) throw DataError{u8(messages->shown.front())};
}

Session::Session(Request request, std::function<DataFolder()> default_data, std::ostream& out,
                 std::ostream& err)
    : out(out), err(err), request_(std::move(request)), default_data_(std::move(default_data)) {}

void Session::prepare(Needs needs) {
  if (needs == Needs::Nothing) return;
  open_folder();
  if (needs == Needs::Windows) windows();
}

void Session::open_folder() {
  if (opened_) return;
  fs::path dir;
  if (request_.data_dir) {
    dir = *request_.data_dir;
  } else {
    // The program's own folder, made ready when the program is installed.
    try {
      const DataFolder folder = default_data_();
      prepare_data_folder(folder);
      dir = folder.path;
    } catch (const DataFolderError& e) {
      const char* what =
          e.kind() == DataFolderError::Kind::NotSafe      ? "will not use the data folder "
          : e.kind() == DataFolderError::Kind::CannotCopy ? "cannot fill the data folder "
                                                          : "cannot create the data folder ";
      throw DataError{what + e.folder().string() + " (" + e.reason() + ")"};
    }
  }
  std::error_code ec;
  if (!fs::is_directory(dir / "sprav", ec))
    throw DataError{"no catalogue folder: " + (dir / "sprav").string()};
  prog_path = dir;
  leftovers_removed_ = remove_stale_temporaries(dir);
  opened_ = true;
}

namespace {

std::string load_error(const char* rel, const std::exception& e) {
  return std::string(rel) + ": " + u8(e.what());
}

}  // namespace

void Session::load_ingredients(bool missing_is_empty) {
  if (ingredients_) return;
  open_folder();
  try {
    LoadIngred();
  } catch (const EInOutError& e) {
    std::error_code ec;
    if (!missing_is_empty || fs::exists(prog_path / kIngredFile, ec))
      throw DataError{load_error(kIngredFile, e)};
  }
  ingredients_ = true;
}

void Session::load_dishes() {
  if (dishes_) return;
  open_folder();
  try {
    LoadBluda();
  } catch (const EInOutError& e) {
    throw DataError{load_error(kBludaFile, e)};
  }
  // The portions beside the dishes never stop a command: a damaged file is
  // said, and the dishes go on without their counts.
  const std::string problem = dish_portions.load();
  if (!problem.empty()) err << "tarvela-cli: " << u8(problem) << '\n';
  dishes_ = true;
}

void Session::load_measures() {
  if (measures_) return;
  open_folder();
  try {
    LoadMeasures();
  } catch (const EInOutError& e) {
    throw DataError{load_error(kMeasuresFile, e)};
  }
  measures_ = true;
}

Windows& Session::windows() {
  if (!windows_) {
    load_ingredients();
    load_dishes();
    windows_ = std::make_unique<Windows>();
  }
  return *windows_;
}

FolderLock Session::lock_folder() {
  open_folder();
  try {
    return FolderLock(prog_path);
  } catch (const EInOutError& e) {
    throw DataError{u8(e.what())};
  }
}

TSprav Session::read_raw(const char* rel, std::vector<IgnoredText>* ignored) const {
  try {
    TSprav table;
    table.read_text(read_file(prog_path / rel), false, ignored);
    return table;
  } catch (const EInOutError& e) {
    throw DataError{load_error(rel, e)};
  }
}

void Session::write(const fs::path& path, std::string_view bytes) const {
  try {
    write_file_atomic(path, bytes);
  } catch (const EInOutError& e) {
    throw DataError{u8(e.what())};
  }
}

}  // namespace tarvela::cli
