#pragma once

// The food diary: what was eaten, by day and meal, kept in usr/diary.sqlite.
// Each item keeps its name, its mass and the figures it had when it was kept,
// so that a later change of a catalogue never rewrites the past. The program
// and tarvela-cli may use the file at the same time: SQLite locks it, WAL lets
// a reader go on while the other writes, and every change is one transaction.
//
// Texts cross this interface in Windows-1251, as the windows hold them; the
// file holds UTF-8.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/errors.h"
#include "store/totals.h"

struct sqlite3;

namespace tarvela::diary {

// A diary that cannot be opened, read or written; the text (Windows-1251)
// names the file and what is wrong with it.
class DiaryError : public Exception {
 public:
  using Exception::Exception;
};

enum class Meal { Breakfast, Lunch, Dinner, Snack };
inline constexpr int kMealCount = 4;
// «Завтрак», «Обед», «Ужин», «Перекус» (Windows-1251).
std::string meal_name(Meal meal);
// A meal by its name in any letter case, Russian or English ("lunch").
std::optional<Meal> meal_by_name(std::string_view cp1251_name);

// The five figures of an item, as the calculator shows them (decimal text).
struct Figures {
  std::string fat, water, carbohydrates, protein, kcal;
  bool operator==(const Figures&) const = default;
};

// What is kept of one item of a meal.
struct Entry {
  bool dish = false;  // a dish of the dish catalogue, else an ingredient
  std::string name;
  std::string mass;  // grams, as typed
  Figures figures;   // for the mass
  Figures per_100g;  // the source row's values when it was kept
  bool operator==(const Entry&) const = default;
};

struct Item {
  int64_t id = 0;
  std::string date;  // 2027-01-31
  Meal meal = Meal::Breakfast;
  Entry entry;
};

// The day's goals. Without goals of the user's own, the adult reference
// intakes printed on food labels.
struct Goals {
  long double kcal = 2000;
  long double fat = 70;
  long double protein = 50;
  long double carbohydrates = 260;
  bool own = false;  // set by the user
};

// A date as the diary keeps it: YYYY-MM-DD, a day that exists.
bool valid_date(std::string_view date);
// The local calendar date of a moment (seconds since the epoch).
std::string local_date(int64_t seconds);
// The date n days after (or before, n < 0) a valid date.
std::string add_days(std::string_view date, int n);

class Diary {
 public:
  static constexpr int kSchemaVersion = 1;
  // The file in a data folder.
  static std::filesystem::path file_in(const std::filesystem::path& data_folder);

  // Opens the diary, creating it (and its folder) when it does not exist and
  // bringing an older schema up to date. A damaged file, one that is no diary
  // or one written by a newer program is refused, and left as it is.
  explicit Diary(const std::filesystem::path& file);
  // Opens an existing diary for reading only; none when there is no file, or
  // one that holds no diary yet (an empty file).
  static std::optional<Diary> open_existing(const std::filesystem::path& file);
  ~Diary();
  Diary(Diary&& other) noexcept;
  Diary& operator=(Diary&&) = delete;
  Diary(const Diary&) = delete;
  Diary& operator=(const Diary&) = delete;

  // Adds the entries after what the meal already holds; the ids of the new items.
  std::vector<int64_t> add_meal(std::string_view date, Meal meal,
                                const std::vector<Entry>& entries);
  // Puts entries in place of the items of ids (a meal changed in the calculator),
  // at the end of the given day's meal, in one transaction.
  std::vector<int64_t> replace_items(const std::vector<int64_t>& ids, std::string_view date,
                                     Meal meal, const std::vector<Entry>& entries);
  // Moves an item to the end of another day's meal.
  void move_item(int64_t id, std::string_view date, Meal meal);
  void remove_item(int64_t id);

  // A day's items, meal by meal, in the order they were kept.
  std::vector<Item> day(std::string_view date) const;
  // The items of the days from..to, both included, by day and meal.
  std::vector<Item> period(std::string_view from, std::string_view to) const;
  // The days that hold items, newest first.
  std::vector<std::string> days() const;

  Goals goals() const;
  void set_goals(const Goals& goals);

  // PRAGMA integrity_check: "ok" or what it found.
  std::string integrity() const;

 private:
  Diary(const std::filesystem::path& file, bool read_only);
  void check_readable();
  void migrate();
  void fail(const std::string& what) const;  // throws DiaryError
  std::vector<Item> select_items(const char* where, std::string_view a, std::string_view b) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  bool read_only_ = false;
  int64_t version_ = 0;  // of the file as it was opened
};

// The totals of a list of items, as the calculator sums its columns: each
// column added up as a double, rounded to hundredths; zeros for no items.
Totals sum_items(const std::vector<Item>& items);

// The items as CSV (UTF-8, a decimal point in the figures, for scripts and
// spreadsheets): date, meal, item, kind, mass and the five figures.
std::string items_csv(const std::vector<Item>& items);

}  // namespace tarvela::diary
