#pragma once

// One run of tarvela-cli: the parsed command line, the data folder opened
// once, the catalogues loaded once, and the headless windows the figures come
// from, made only for a command that needs them.

#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/headless_windows.h"
#include "cli/catalogue_tools.h"
#include "store/amount.h"
#include "store/data_folder.h"
#include "store/folder_lock.h"
#include "store/tables.h"
#include "ui/application.h"

namespace tarvela::cli {

// A command line that cannot be carried out as written (exit status 2).
struct UsageError {
  std::string message;
};
// Data that cannot be read, computed or written (exit status 1).
struct DataError {
  std::string message;
};

struct MealItem {
  bool dish = false;
  std::string name;  // Windows-1251
  std::string mass;  // Windows-1251, with a decimal comma; grams
  // An amount in a household measure («2 ст. л.»), weighed once the measures
  // are read; mass is then empty until resolve_amounts fills it.
  std::optional<Amount> amount;
  std::string amount_text;  // as written, UTF-8
  // For a dish: how many of its portions («2п»), Windows-1251 with a decimal
  // comma; mass is then the same number, which the mass dialog turns into
  // grams.
  std::string portions;
};

// What the command line asks for.
struct Request {
  std::string command;
  std::vector<std::string> args;
  std::optional<std::string> data_dir;  // --data DIR
  std::optional<std::string> output;    // -o FILE
  bool json = false, per100 = false, replace = false, dry_run = false, semicolon = false,
       help = false;
  bool week = false;
  std::map<std::string, std::string> goals;  // --kcal N and the like, by name without "--"
  std::optional<std::string> save_as;        // --save-as NAME
  std::optional<std::string> dish_type;      // --type T
  std::optional<std::string> scale;          // --scale, as given
  std::vector<MealItem> items;               // the meal's items, once their arguments are read
};

// A command-line text as Windows-1251; what is names the text in the error.
std::string to_1251(const std::string& utf8, const char* what);

// The user of the headless windows: the mass dialog answers with the masses
// given on the command line; a message a window shows is kept.
class CliRunner : public ui::ModalRunner {
 public:
  void Run(ui::Form& form) override;
  std::deque<std::string> masses;
  // The next mass given is a number of portions of the dish: the dialog is
  // switched to portions first. Still set after the dialog when the dish had
  // no count to take portions of.
  bool next_in_portions = false;
};

class CliMessages : public ui::MessageService {
 public:
  void Show(const std::string&, const std::string& text, Icon) override { shown.push_back(text); }
  bool Confirm(const std::string&, const std::string&) override { return true; }
  // Unattended, the windows act as they would without the question.
  Answer Ask(const std::string&, const std::string&) override { return Answer::No; }
  std::vector<std::string> shown;
};

// The windows the figures come from, answered by the command line.
class Windows {
 public:
  Windows();

  // Runs a handler; an error, or a message it showed, is bad data.
  void call(const std::function<void()>& handler);

  std::shared_ptr<CliRunner> runner = std::make_shared<CliRunner>();
  std::shared_ptr<CliMessages> messages = std::make_shared<CliMessages>();

 private:
  HeadlessWindows forms_;
};

// What a command needs before its handler runs.
enum class Needs {
  Nothing,  // help
  Folder,   // the data folder; the handler reads what it needs through the session
  Windows,  // both catalogues loaded and the windows made
};

class Session {
 public:
  Session(Request request, std::function<DataFolder()> default_data, std::ostream& out,
          std::ostream& err);

  const Request& request() const { return request_; }
  std::ostream& out;
  std::ostream& err;

  // Each step runs once, whichever asks first.
  void prepare(Needs needs);
  void open_folder();
  // A missing ingredient catalogue may count as an empty one (an import
  // into a new folder).
  void load_ingredients(bool missing_is_empty = false);
  void load_dishes();
  // The household measures; a damaged file is bad data.
  void load_measures();
  Windows& windows();
  // The data folder's lock, for a command that reads what it then saves; a
  // folder kept busy too long is bad data.
  FolderLock lock_folder();

  // A catalogue file's records as they stand in the file, and what the
  // reading skips of it.
  TSprav read_raw(const char* rel, std::vector<IgnoredText>* ignored = nullptr) const;
  // What opening the folder removed of saves that were killed.
  const std::vector<std::filesystem::path>& leftovers_removed() const { return leftovers_removed_; }
  // Replaces a file atomically; a failure is bad data.
  void write(const std::filesystem::path& path, std::string_view bytes) const;

 private:
  Request request_;
  std::function<DataFolder()> default_data_;
  bool opened_ = false, ingredients_ = false, dishes_ = false, measures_ = false;
  std::unique_ptr<Windows> windows_;
  std::vector<std::filesystem::path> leftovers_removed_;
};

}  // namespace tarvela::cli
