#include "diary/diary_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

#include "cli/csv.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/literal.h"
#include "store/text.h"

namespace tarvela::diary {
namespace fs = std::filesystem;

namespace {

// 'TRDV' in the file's header: a diary of this program, told apart from any
// other SQLite file that sits under the same name.
constexpr int32_t kApplicationId = 0x54524456;

// Each step brings the schema from version i to i + 1; a release adds steps
// and never changes the ones it shipped.
constexpr const char* kMigrations[] = {
    // 1: the first release.
    "CREATE TABLE items ("
    "  id INTEGER PRIMARY KEY,"
    "  day TEXT NOT NULL,"
    "  meal INTEGER NOT NULL CHECK (meal BETWEEN 0 AND 3),"
    "  position INTEGER NOT NULL,"
    "  dish INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  mass TEXT NOT NULL,"
    "  fat TEXT NOT NULL, water TEXT NOT NULL, carbohydrates TEXT NOT NULL,"
    "  protein TEXT NOT NULL, kcal TEXT NOT NULL,"
    "  fat_100g TEXT NOT NULL, water_100g TEXT NOT NULL, carbohydrates_100g TEXT NOT NULL,"
    "  protein_100g TEXT NOT NULL, kcal_100g TEXT NOT NULL);"
    "CREATE INDEX items_by_day ON items (day, meal, position);"
    "CREATE TABLE goals ("
    "  id INTEGER PRIMARY KEY CHECK (id = 1),"
    "  kcal REAL NOT NULL, fat REAL NOT NULL, protein REAL NOT NULL, carbohydrates REAL NOT NULL);",
};
static_assert(std::size(kMigrations) == Diary::kSchemaVersion);

const std::array<std::string_view, kMealCount> kMealNames = {"Завтрак"_cp, "Обед"_cp, "Ужин"_cp,
                                                             "Перекус"_cp};
const std::array<std::string_view, kMealCount> kMealEnglish = {"breakfast", "lunch", "dinner",
                                                               "snack"};

std::string path_text(const fs::path& p) {
  return utf8_to_cp1251_lossy(p.string());
}

// One prepared statement, finalised on every way out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) throw_error();
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int i, std::string_view text) {
    check(
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& bind(int i, int64_t v) {
    check(sqlite3_bind_int64(stmt_, i, v));
    return *this;
  }
  Statement& bind(int i, double v) {
    check(sqlite3_bind_double(stmt_, i, v));
    return *this;
  }
  // True while there is a row.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw_error();
  }
  void run() {
    while (step()) {
    }
  }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
  double real(int col) const { return sqlite3_column_double(stmt_, col); }
  std::string text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : "";
  }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) throw_error();
  }
  [[noreturn]] void throw_error() { throw SqliteFailure{sqlite3_extended_errcode(db_)}; }

 public:
  struct SqliteFailure {
    int code;
  };

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};
using SqliteFailure = Statement::SqliteFailure;

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw SqliteFailure{sqlite3_extended_errcode(db)};
}

int64_t pragma_integer(sqlite3* db, const char* sql) {
  Statement st(db, sql);
  return st.step() ? st.integer(0) : 0;
}

// A transaction that rolls back unless committed. IMMEDIATE takes the write
// lock at once, so a second writer waits (busy timeout) rather than failing
// half-way through.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) { exec(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    exec(db_, "COMMIT");
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

std::string to_db(std::string_view cp1251) {
  return cp1251_to_utf8(cp1251);
}
std::string from_db(std::string_view utf8) {
  return utf8_to_cp1251_lossy(utf8);
}

int64_t next_position(sqlite3* db, std::string_view date, Meal meal) {
  Statement st(db, "SELECT COALESCE(MAX(position), 0) + 1 FROM items WHERE day = ?1 AND meal = ?2");
  st.bind(1, date).bind(2, static_cast<int64_t>(meal));
  st.step();
  return st.integer(0);
}

void insert_entries(sqlite3* db, std::string_view date, Meal meal,
                    const std::vector<Entry>& entries, std::vector<int64_t>* ids) {
  int64_t position = next_position(db, date, meal);
  Statement st(db,
               "INSERT INTO items (day, meal, position, dish, name, mass, fat, water, "
               "carbohydrates, protein, kcal, fat_100g, water_100g, carbohydrates_100g, "
               "protein_100g, kcal_100g) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
               "?12, ?13, ?14, ?15, ?16)");
  for (const Entry& e : entries) {
    st.bind(1, date).bind(2, static_cast<int64_t>(meal)).bind(3, position++);
    st.bind(4, static_cast<int64_t>(e.dish)).bind(5, to_db(e.name)).bind(6, to_db(e.mass));
    int i = 7;
    for (const Figures* f : {&e.figures, &e.per_100g})
      for (const std::string* v : {&f->fat, &f->water, &f->carbohydrates, &f->protein, &f->kcal})
        st.bind(i++, to_db(*v));
    st.run();
    if (ids) ids->push_back(sqlite3_last_insert_rowid(db));
    st.reset();
  }
}

void check_date(std::string_view date) {
  if (!valid_date(date))
    throw DiaryError(std::string("Неверная дата \""_cp) + std::string(date) +
                     std::string("\": нужна дата вида 2027-01-31"_cp));
}

std::optional<std::chrono::year_month_day> parse_date(std::string_view d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return std::nullopt;
  int y = 0, m = 0, day = 0;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (d[i] < '0' || d[i] > '9') return std::nullopt;
  std::sscanf(std::string(d).c_str(), "%4d-%2d-%2d", &y, &m, &day);
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(m)),
                                        std::chrono::day(unsigned(day))};
  if (!ymd.ok() || y < 1900) return std::nullopt;
  return ymd;
}

}  // namespace

std::string meal_name(Meal meal) {
  return std::string(kMealNames[static_cast<size_t>(meal)]);
}

std::optional<Meal> meal_by_name(std::string_view name) {
  for (size_t i = 0; i < kMealCount; ++i) {
    if (upper_case_1251(name) == upper_case_1251(kMealNames[i]) ||
        upper_case_1251(name) == upper_case_1251(kMealEnglish[i]))
      return static_cast<Meal>(i);
  }
  return std::nullopt;
}

bool valid_date(std::string_view date) {
  return parse_date(date).has_value();
}

std::string add_days(std::string_view date, int n) {
  const auto ymd = parse_date(date);
  if (!ymd) check_date(date);
  const std::chrono::year_month_day moved{std::chrono::sys_days(*ymd) + std::chrono::days(n)};
  char out[16];
  std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(moved.year()),
                static_cast<unsigned>(moved.month()), static_cast<unsigned>(moved.day()));
  return out;
}

std::string local_date(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char out[16];
  std::strftime(out, sizeof out, "%Y-%m-%d", &local);
  return out;
}

fs::path Diary::file_in(const fs::path& data_folder) {
  return data_folder / "usr" / "diary.sqlite";
}

Diary::Diary(const fs::path& file) : Diary(file, false) {}

Diary::Diary(const fs::path& file, bool read_only) : file_(file), read_only_(read_only) {
  std::error_code ec;
  if (!read_only) fs::create_directories(file.parent_path(), ec);
  const int flags =
      (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
      SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  try {
    if (rc != SQLITE_OK) fail(std::string("не удаётся открыть"_cp));
    sqlite3_extended_result_codes(db_, 1);
    // The other program may hold the write lock for a moment: wait for it.
    sqlite3_busy_timeout(db_, 10000);
    check_readable();
    if (!read_only) {
      exec(db_, "PRAGMA journal_mode = WAL");
      // A commit is on the disk before the call returns.
      exec(db_, "PRAGMA synchronous = FULL");
      migrate();
    }
  } catch (const SqliteFailure& f) {
    const std::string reason = sqlite3_errstr(f.code);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw DiaryError(std::string("Дневник питания \""_cp) + path_text(file_) + "\": " + reason);
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

std::optional<Diary> Diary::open_existing(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  Diary d(file, true);
  if (d.version_ == 0) return std::nullopt;
  return d;
}

Diary::~Diary() {
  if (db_) sqlite3_close_v2(db_);
}

Diary::Diary(Diary&& other) noexcept
    : file_(std::move(other.file_)),
      db_(std::exchange(other.db_, nullptr)),
      read_only_(other.read_only_),
      version_(other.version_) {}

void Diary::fail(const std::string& what) const {
  throw DiaryError(std::string("Дневник питания \""_cp) + path_text(file_) + "\" " + what +
                   std::string(". Файл оставлен как есть"_cp));
}

void Diary::check_readable() {
  int64_t application_id = 0, version = 0;
  try {
    application_id = pragma_integer(db_, "PRAGMA application_id");
    version = pragma_integer(db_, "PRAGMA user_version");
  } catch (const SqliteFailure& f) {
    if (f.code == SQLITE_BUSY || f.code == SQLITE_CANTOPEN) throw;
    fail(std::string("повреждён или не является базой данных"_cp));
  }
  if (application_id != 0 && application_id != kApplicationId)
    fail(std::string("не является дневником этой программы"_cp));
  if (application_id == 0 && pragma_integer(db_, "SELECT count(*) FROM sqlite_schema") != 0)
    fail(std::string("не является дневником этой программы"_cp));
  version_ = version;
  if (version > kSchemaVersion)
    fail(std::string("записан более новой версией программы (схема "_cp) + std::to_string(version) +
         std::string(", эта версия знает схему "_cp) + std::to_string(kSchemaVersion) + ")");
  // Reading only (the calculator's goals) trusts the header; a damaged page
  // fails the query that meets it.
  if (read_only_) return;
  std::string check;
  try {
    Statement st(db_, "PRAGMA quick_check");
    check = st.step() ? st.text(0) : "";
  } catch (const SqliteFailure& f) {
    if (f.code == SQLITE_BUSY) throw;
    check = sqlite3_errstr(f.code);
  }
  if (check != "ok") fail(std::string("повреждён ("_cp) + from_db(check) + ")");
}

void Diary::migrate() {
  Transaction t(db_);
  // Read again under the write lock: the other program may have just made it.
  const int64_t version = pragma_integer(db_, "PRAGMA user_version");
  if (version == kSchemaVersion) return;
  if (version > kSchemaVersion) check_readable();
  for (int64_t v = version; v < kSchemaVersion; ++v) exec(db_, kMigrations[v]);
  exec(db_, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
  exec(db_, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
  t.commit();
}

namespace {
// Runs a change and turns an SQLite failure into the diary's error.
template <typename F>
auto guarded(const fs::path& file, sqlite3* db, F&& f) {
  if (!db) throw DiaryError(std::string("Дневник питания закрыт"_cp));
  try {
    return f();
  } catch (const SqliteFailure& failure) {
    throw DiaryError(std::string("Дневник питания \""_cp) + path_text(file) +
                     "\": " + sqlite3_errstr(failure.code));
  }
}
}  // namespace

std::vector<int64_t> Diary::add_meal(std::string_view date, Meal meal,
                                     const std::vector<Entry>& entries) {
  check_date(date);
  return guarded(file_, db_, [&] {
    std::vector<int64_t> ids;
    Transaction t(db_);
    insert_entries(db_, date, meal, entries, &ids);
    t.commit();
    return ids;
  });
}

std::vector<int64_t> Diary::replace_items(const std::vector<int64_t>& ids, std::string_view date,
                                          Meal meal, const std::vector<Entry>& entries) {
  check_date(date);
  return guarded(file_, db_, [&] {
    std::vector<int64_t> added;
    Transaction t(db_);
    Statement del(db_, "DELETE FROM items WHERE id = ?1");
    for (int64_t id : ids) {
      del.bind(1, id).run();
      del.reset();
    }
    insert_entries(db_, date, meal, entries, &added);
    t.commit();
    return added;
  });
}

void Diary::move_item(int64_t id, std::string_view date, Meal meal) {
  check_date(date);
  guarded(file_, db_, [&] {
    Transaction t(db_);
    const int64_t position = next_position(db_, date, meal);
    Statement st(db_, "UPDATE items SET day = ?1, meal = ?2, position = ?3 WHERE id = ?4");
    st.bind(1, date).bind(2, static_cast<int64_t>(meal)).bind(3, position).bind(4, id).run();
    t.commit();
  });
}

void Diary::remove_item(int64_t id) {
  guarded(file_, db_, [&] {
    Statement st(db_, "DELETE FROM items WHERE id = ?1");
    st.bind(1, id).run();
  });
}

std::vector<Item> Diary::select_items(const char* where, std::string_view a,
                                      std::string_view b) const {
  return guarded(file_, db_, [&] {
    const std::string sql =
        std::string(
            "SELECT id, day, meal, dish, name, mass, fat, water, carbohydrates, protein, "
            "kcal, fat_100g, water_100g, carbohydrates_100g, protein_100g, kcal_100g "
            "FROM items WHERE ") +
        where + " ORDER BY day, meal, position, id";
    Statement st(db_, sql.c_str());
    st.bind(1, a);
    if (!b.empty()) st.bind(2, b);
    std::vector<Item> items;
    while (st.step()) {
      Item it;
      it.id = st.integer(0);
      it.date = st.text(1);
      const int64_t meal = st.integer(2);
      it.meal = meal >= 0 && meal < kMealCount ? static_cast<Meal>(meal) : Meal::Snack;
      it.entry.dish = st.integer(3) != 0;
      it.entry.name = from_db(st.text(4));
      it.entry.mass = from_db(st.text(5));
      int c = 6;
      for (Figures* f : {&it.entry.figures, &it.entry.per_100g})
        for (std::string* v : {&f->fat, &f->water, &f->carbohydrates, &f->protein, &f->kcal})
          *v = from_db(st.text(c++));
      items.push_back(std::move(it));
    }
    return items;
  });
}

std::vector<Item> Diary::day(std::string_view date) const {
  return select_items("day = ?1", date, {});
}

std::vector<Item> Diary::period(std::string_view from, std::string_view to) const {
  return select_items("day BETWEEN ?1 AND ?2", from, to);
}

std::vector<std::string> Diary::days() const {
  return guarded(file_, db_, [&] {
    Statement st(db_, "SELECT DISTINCT day FROM items ORDER BY day DESC");
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.text(0));
    return out;
  });
}

Goals Diary::goals() const {
  return guarded(file_, db_, [&] {
    Statement st(db_, "SELECT kcal, fat, protein, carbohydrates FROM goals WHERE id = 1");
    Goals g;
    if (st.step()) g = {st.real(0), st.real(1), st.real(2), st.real(3), true};
    return g;
  });
}

void Diary::set_goals(const Goals& g) {
  guarded(file_, db_, [&] {
    Statement st(db_,
                 "INSERT OR REPLACE INTO goals (id, kcal, fat, protein, carbohydrates) "
                 "VALUES (1, ?1, ?2, ?3, ?4)");
    st.bind(1, static_cast<double>(g.kcal)).bind(2, static_cast<double>(g.fat));
    st.bind(3, static_cast<double>(g.protein)).bind(4, static_cast<double>(g.carbohydrates));
    st.run();
  });
}

std::string Diary::integrity() const {
  return guarded(file_, db_, [&] {
    Statement st(db_, "PRAGMA integrity_check");
    std::string out;
    while (st.step()) out += (out.empty() ? "" : "\n") + st.text(0);
    return out;
  });
}

Totals sum_items(const std::vector<Item>& items) {
  // As the calculator's totals: each column summed as a double, then rounded.
  auto column = [&](auto pick) {
    double sum = 0;
    for (const Item& it : items) sum = fp_to_double(sum + parse_decimal(pick(it.entry)));
    return format_hundredths(sum);
  };
  return {column([](const Entry& e) -> const std::string& { return e.mass; }),
          column([](const Entry& e) -> const std::string& { return e.figures.fat; }),
          column([](const Entry& e) -> const std::string& { return e.figures.protein; }),
          column([](const Entry& e) -> const std::string& { return e.figures.carbohydrates; }),
          column([](const Entry& e) -> const std::string& { return e.figures.water; }),
          column([](const Entry& e) -> const std::string& { return e.figures.kcal; })};
}

std::string items_csv(const std::vector<Item>& items) {
  auto number = [](const std::string& shown) {
    std::string v = cp1251_to_utf8(shown);
    for (char& c : v)
      if (c == ',') c = '.';
    return v;
  };
  std::string out = cli::csv_line(
      {"date", "meal", "item", "kind", "mass", "fat", "water", "carbohydrates", "protein", "kcal"});
  for (const Item& it : items) {
    const Entry& e = it.entry;
    out += cli::csv_line({it.date, cp1251_to_utf8(meal_name(it.meal)), cp1251_to_utf8(e.name),
                          e.dish ? "dish" : "ingredient", number(e.mass), number(e.figures.fat),
                          number(e.figures.water), number(e.figures.carbohydrates),
                          number(e.figures.protein), number(e.figures.kcal)});
  }
  return out;
}

}  // namespace tarvela::diary
