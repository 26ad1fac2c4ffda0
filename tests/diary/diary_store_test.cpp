#include "diary/diary_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <thread>

#include "fakes.h"
#include "store/tables.h"

namespace tarvela::diary {
namespace {

using testing::ProgramDir;
using testing::W;

Entry entry(std::string_view utf8_name, std::string mass, std::string kcal, bool dish = false) {
  Entry e;
  e.dish = dish;
  e.name = W(utf8_name);
  e.mass = std::move(mass);
  e.figures = {"1,5", "2", "3", "4,25", kcal};
  e.per_100g = {"3", "4", "6", "8,5", "100"};
  return e;
}

int64_t sql_integer(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  const int64_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return v;
}

void sql_exec(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class DiaryStore : public ::testing::Test {
 protected:
  ProgramDir dir;
  std::filesystem::path file = Diary::file_in(dir.path());
};

TEST_F(DiaryStore, KeepsMealsWithTheirNamesMassesAndFiguresInOrder) {
  {
    Diary d(file);
    d.add_meal("2027-01-31", Meal::Dinner, {entry("Борщ", "300", "150", true)});
    d.add_meal("2027-01-31", Meal::Breakfast,
               {entry("Творог 5%", "200", "242"), entry("Мёд", "1,5", "4,8")});
    d.add_meal("2027-01-30", Meal::Snack, {entry("Яблоко", "150", "70")});
  }
  Diary d(file);  // what was committed is there after a reopening
  const auto day = d.day("2027-01-31");
  ASSERT_EQ(day.size(), 3u);
  EXPECT_EQ(day[0].meal, Meal::Breakfast);
  EXPECT_EQ(day[0].entry, entry("Творог 5%", "200", "242"));
  EXPECT_EQ(day[1].entry.name, W("Мёд"));
  EXPECT_EQ(day[1].entry.mass, "1,5");
  EXPECT_EQ(day[2].meal, Meal::Dinner);
  EXPECT_TRUE(day[2].entry.dish);
  EXPECT_EQ(d.days(), (std::vector<std::string>{"2027-01-31", "2027-01-30"}));
  EXPECT_EQ(d.period("2027-01-30", "2027-01-31").size(), 4u);
  EXPECT_TRUE(d.day("2027-02-01").empty());
  EXPECT_EQ(d.integrity(), "ok");
}

TEST_F(DiaryStore, MovesRemovesAndReplacesItems) {
  Diary d(file);
  const auto ids = d.add_meal("2027-01-31", Meal::Lunch,
                              {entry("Суп", "250", "90"), entry("Хлеб", "40", "100")});
  d.add_meal("2027-02-01", Meal::Lunch, {entry("Каша", "200", "180")});
  d.move_item(ids[0], "2027-02-01", Meal::Lunch);  // to the end of that meal
  auto feb = d.day("2027-02-01");
  ASSERT_EQ(feb.size(), 2u);
  EXPECT_EQ(feb[1].entry.name, W("Суп"));

  d.remove_item(ids[1]);
  EXPECT_TRUE(d.day("2027-01-31").empty());

  // A meal changed in the calculator takes the place of its old items.
  d.replace_items({feb[0].id, feb[1].id}, "2027-02-01", Meal::Dinner,
                  {entry("Каша", "250", "225")});
  feb = d.day("2027-02-01");
  ASSERT_EQ(feb.size(), 1u);
  EXPECT_EQ(feb[0].meal, Meal::Dinner);
  EXPECT_EQ(feb[0].entry.mass, "250");
}

TEST_F(DiaryStore, GoalsAreTheReferenceIntakesUntilTheUserSetsThem) {
  Diary d(file);
  const Goals defaults = d.goals();
  EXPECT_FALSE(defaults.own);
  EXPECT_EQ(defaults.kcal, 2000);
  EXPECT_EQ(defaults.fat, 70);
  EXPECT_EQ(defaults.protein, 50);
  EXPECT_EQ(defaults.carbohydrates, 260);
  d.set_goals({1800, 60, 90, 200.5L, true});
  const Goals g = Diary(file).goals();
  EXPECT_TRUE(g.own);
  EXPECT_EQ(g.kcal, 1800);
  EXPECT_EQ(g.protein, 90);
  EXPECT_DOUBLE_EQ(static_cast<double>(g.carbohydrates), 200.5);
}

TEST_F(DiaryStore, ANewFileIsInWalModeWithTheCurrentSchema) {
  { Diary d(file); }
  EXPECT_EQ(sql_integer(file, "PRAGMA user_version"), Diary::kSchemaVersion);
  EXPECT_EQ(sql_integer(file, "PRAGMA application_id"), 0x54524456);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(DiaryStore, AnEmptyFileBecomesADiary) {
  dir.WriteBytes("usr/diary.sqlite", "");
  Diary d(file);
  d.add_meal("2027-01-31", Meal::Lunch, {entry("Суп", "250", "90")});
  EXPECT_EQ(d.day("2027-01-31").size(), 1u);
}

// Refused files keep every byte: the diary is the user's record.
TEST_F(DiaryStore, RefusesWhatItCannotTrustAndLeavesTheFileAsItIs) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* message_part;
  };
  const Case cases[] = {
      {"garbage", [&] { dir.WriteBytes("usr/diary.sqlite", std::string(8192, 'x')); }, "повреждён"},
      {"another program's database",
       [&] { sql_exec(file, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('x');"); },
       "не является дневником"},
      {"a newer schema",
       [&] {
         { Diary d(file); }
         sql_exec(file, "PRAGMA user_version = 7");
       },
       "более новой версией программы (схема 7"},
      {"a damaged page",
       [&] {
         {
           Diary d(file);
           for (int i = 0; i < 200; ++i)
             d.add_meal("2027-01-31", Meal::Lunch, {entry("Суп", std::to_string(i), "90")});
         }
         sql_exec(file, "PRAGMA wal_checkpoint(TRUNCATE)");
         std::string bytes = dir.Read("usr/diary.sqlite");
         // The headers of the pages after the first: no b-tree reads as one.
         for (size_t page = 4096; page + 12 < bytes.size(); page += 4096)
           for (size_t i = page; i < page + 12; ++i) bytes[i] = '\x5a';
         dir.WriteBytes("usr/diary.sqlite", bytes);
       },
       "повреждён"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
    c.make();
    const std::string before = dir.Read("usr/diary.sqlite");
    try {
      Diary d(file);
      ADD_FAILURE() << "opened";
    } catch (const DiaryError& e) {
      EXPECT_NE(std::string(e.what()).find(W(c.message_part)), std::string::npos)
          << testing::U(e.what());
      EXPECT_NE(std::string(e.what()).find(W("оставлен как есть")), std::string::npos);
    }
    EXPECT_EQ(dir.Read("usr/diary.sqlite"), before);
  }
}

TEST_F(DiaryStore, ReadingOnlyNeverCreatesTheFile) {
  EXPECT_FALSE(Diary::open_existing(file).has_value());
  EXPECT_FALSE(std::filesystem::exists(file));
  dir.WriteBytes("usr/diary.sqlite", "");  // an empty file is an empty diary
  EXPECT_FALSE(Diary::open_existing(file).has_value());
  EXPECT_EQ(dir.Read("usr/diary.sqlite"), "");
  { Diary(file).set_goals({1500, 50, 80, 150, true}); }
  auto d = Diary::open_existing(file);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->goals().kcal, 1500);
}

// The program and the CLI each hold a connection; neither's meals are lost,
// and a reader sees every committed meal while the writers go on.
TEST_F(DiaryStore, TwoWritersAndAReaderAtOnce) {
  { Diary d(file); }
  auto writer = [&](Meal meal) {
    Diary d(file);
    for (int i = 0; i < 50; ++i) d.add_meal("2027-01-31", meal, {entry("Суп", "1", "1")});
  };
  std::thread a(writer, Meal::Lunch), b(writer, Meal::Dinner);
  Diary reader(file);
  size_t seen = 0;
  for (int i = 0; i < 50; ++i) {
    const size_t now = reader.day("2027-01-31").size();
    EXPECT_GE(now, seen);
    seen = now;
  }
  a.join();
  b.join();
  EXPECT_EQ(reader.day("2027-01-31").size(), 100u);
}

TEST(DiaryDates, AcceptsOnlyRealDays) {
  for (const char* good : {"2027-01-31", "2028-02-29", "1999-12-31"}) EXPECT_TRUE(valid_date(good));
  for (const char* bad : {"2027-02-29", "2027-1-31", "31.01.2027", "2027-13-01", "2027-01-32",
                          "20270131", "", "2027-01-3x"})
    EXPECT_FALSE(valid_date(bad)) << bad;
  EXPECT_EQ(add_days("2027-01-31", 1), "2027-02-01");
  EXPECT_EQ(add_days("2028-03-01", -1), "2028-02-29");
  EXPECT_EQ(add_days("2027-01-01", -90), "2026-10-03");
}

TEST(DiaryMeals, NamesInEitherLanguageAndAnyCase) {
  EXPECT_EQ(meal_by_name(W("Завтрак")), Meal::Breakfast);
  EXPECT_EQ(meal_by_name(W("обед")), Meal::Lunch);
  EXPECT_EQ(meal_by_name(W("УЖИН")), Meal::Dinner);
  EXPECT_EQ(meal_by_name("Snack"), Meal::Snack);
  EXPECT_FALSE(meal_by_name(W("полдник")).has_value());
  EXPECT_EQ(meal_name(Meal::Snack), W("Перекус"));
}

TEST(DiaryTotals, SumsEachColumnAsTheCalculatorDoes) {
  Item a, b;
  a.entry = entry("А", "100", "0,1");
  b.entry = entry("Б", "50,5", "0,2");
  const Totals t = sum_items({a, b});
  EXPECT_EQ(t.mass, "150,5");
  EXPECT_EQ(t.fat, "3");
  EXPECT_EQ(t.protein, "8,5");
  EXPECT_EQ(t.kcal, "0,3");
  EXPECT_EQ(sum_items({}).kcal, "0");
}

}  // namespace
}  // namespace tarvela::diary
