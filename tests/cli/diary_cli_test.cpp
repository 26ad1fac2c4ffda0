#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli.h"
#include "fakes.h"

namespace tarvela::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kIngredients =
    "Жиры|Масло тестовое|0|0,25|12,5|2,675|100|1#\r\n"
    "Овощи|Морковь|0|0,24|0,93|9,58|41|88,29#\r\n";
constexpr const char* kDishes = "ТЕСТ|МАСЛО ТЕСТОВОЕ|50|МОРКОВЬ|350|Смешать|10|САЛАТ#\r\n";

struct Result {
  int status;
  std::string out, err;
};

class DiaryCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat", kIngredients);
    dir.WriteUtf8("sprav/bluda.dat", kDishes);
  }
  Result Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run(args, dir.path().string(), out, err);
    return {status, out.str(), err.str()};
  }
  Json RunJson(std::vector<std::string> args) {
    const Result r = Run(std::move(args));
    EXPECT_EQ(r.status, kOk) << r.err;
    return Json::parse(r.out);
  }
  fs::path file() const { return dir / "usr/diary.sqlite"; }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

TEST_F(DiaryCli, AKeptMealHasTheCalculatorsFiguresAndKeepsThem) {
  const std::vector<std::string> items = {"Морковь:150", "dish:тест:200", "масло тестовое:50"};
  std::vector<std::string> add = {"diary", "add", "2027-01-31", "обед"};
  add.insert(add.end(), items.begin(), items.end());
  ASSERT_EQ(Run(add).status, kOk);
  std::vector<std::string> meal = {"meal", "--json"};
  meal.insert(meal.end(), items.begin(), items.end());
  const Json calc = RunJson(meal);

  // Another day's catalogue: the kept figures stay as they were.
  dir.WriteUtf8("sprav/ingred.dat", "Овощи|Морковь|0|9|9|9|999|9#\r\n");
  const Json day = RunJson({"diary", "show", "2027-01-31", "--json"});
  ASSERT_EQ(day["meals"].size(), 1u);
  EXPECT_EQ(day["meals"][0]["meal"], "Обед");
  const Json& kept = day["meals"][0]["items"];
  ASSERT_EQ(kept.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    for (const char* key : {"mass", "fat", "water", "carbohydrates", "protein", "kcal"})
      EXPECT_EQ(kept[i][key], calc["items"][i][key]) << key;
    EXPECT_EQ(kept[i]["item"], calc["items"][i]["item"]);
  }
  EXPECT_EQ(kept[1]["kind"], "dish");
  EXPECT_EQ(kept[2]["kind"], "ingredient");
  EXPECT_EQ(day["totals"], calc["totals"]);  // the same names and the same sums
  EXPECT_EQ(day["meals"][0]["totals"], calc["totals"]);
  EXPECT_EQ(day["daily"], calc["daily"]);  // the reference intakes until goals are set
}

TEST_F(DiaryCli, GoalsStartAsTheReferenceIntakesAndSetTheDaysShares) {
  Json g = RunJson({"diary", "goals", "--json"});
  EXPECT_EQ(g["kcal"], 2000);
  EXPECT_EQ(g["own"], false);
  EXPECT_FALSE(fs::exists(file())) << "reading the goals made a diary";

  ASSERT_EQ(Run({"diary", "add", "2027-01-31", "Ужин", "Морковь:1000"}).status, kOk);
  g = RunJson({"diary", "goals", "--kcal", "820", "--protein", "18.6", "--json"});
  EXPECT_EQ(g["kcal"], 820);
  EXPECT_EQ(g["protein"], 18.6);
  EXPECT_EQ(g["fat"], 70);
  EXPECT_EQ(g["own"], true);
  const Json day = RunJson({"diary", "show", "2027-01-31", "--json"});
  EXPECT_EQ(day["totals"]["kcal"], 410);
  EXPECT_EQ(day["daily"]["kcal"], 50);
  EXPECT_EQ(day["daily"]["protein"], 50);  // 9,3 of 18,6
}

TEST_F(DiaryCli, AWeekAndAPeriodAsCsv) {
  ASSERT_EQ(Run({"diary", "add", "2027-01-25", "Завтрак", "Морковь:100"}).status, kOk);
  ASSERT_EQ(Run({"diary", "add", "2027-01-31", "snack", "Морковь:50,5"}).status, kOk);
  ASSERT_EQ(Run({"diary", "add", "2027-02-01", "snack", "Морковь:10"}).status, kOk);
  const Json week = RunJson({"diary", "show", "2027-01-31", "--week", "--json"});
  EXPECT_EQ(week["from"], "2027-01-25");
  ASSERT_EQ(week["days"].size(), 7u);
  EXPECT_EQ(week["days"][0]["totals"]["kcal"], 41);
  EXPECT_TRUE(week["days"][1]["meals"].empty());
  EXPECT_EQ(week["totals"]["mass"], 150.5);

  const Result csv = Run({"diary", "export-csv", "2027-01-26", "2027-02-01"});
  ASSERT_EQ(csv.status, kOk) << csv.err;
  EXPECT_EQ(csv.out,
            "date,meal,item,kind,mass,fat,water,carbohydrates,protein,kcal\r\n"
            "2027-01-31,Перекус,Морковь,ingredient,50.5,0.12,44.59,4.84,0.47,20.7\r\n"
            "2027-02-01,Перекус,Морковь,ingredient,10,0.02,8.83,0.96,0.09,4.1\r\n");
}

TEST_F(DiaryCli, ADamagedDiaryIsRefusedAndLeftAsItIs) {
  dir.WriteBytes("usr/diary.sqlite", std::string(4096, '\x01'));
  for (std::vector<std::string> args :
       {std::vector<std::string>{"diary", "show"},
        std::vector<std::string>{"diary", "add", "2027-01-31", "Обед", "Морковь:1"},
        std::vector<std::string>{"diary", "goals", "--kcal", "1"}}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, kBadData) << args[1];
    EXPECT_NE(r.err.find("повреждён"), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.Read("usr/diary.sqlite"), std::string(4096, '\x01'));
}

TEST_F(DiaryCli, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"diary"},
      {"diary", "list"},
      {"diary", "add", "2027-02-29", "Обед", "Морковь:1"},
      {"diary", "add", "2027-01-31", "Полдник", "Морковь:1"},
      {"diary", "add", "2027-01-31", "Обед"},
      {"diary", "add", "2027-01-31", "Обед", "Морковь:0"},
      {"diary", "add", "2027-01-31", "Обед", "Морковь:1", "--week"},
      {"diary", "show", "--kcal", "100"},
      {"diary", "show", "2027-01-31", "2027-02-01"},
      {"diary", "export-csv", "2027-02-01", "2027-01-31"},
      {"diary", "goals", "--kcal", "много"},
      {"diary", "goals", "--fat", "0"},
  };
  for (const auto& args : cases) {
    const Result r = Run(args);
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_EQ(r.status, kUsage) << line << r.err;
  }
  EXPECT_FALSE(fs::exists(file()));
  // An item the catalogue lacks is bad data, and nothing is kept.
  EXPECT_EQ(Run({"diary", "add", "2027-01-31", "Обед", "Морковь:1", "Нет такого:1"}).status,
            kBadData);
  const Json day = RunJson({"diary", "show", "2027-01-31", "--json"});
  EXPECT_TRUE(day["meals"].empty());
}

}  // namespace
}  // namespace tarvela::cli
