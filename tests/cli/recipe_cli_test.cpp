// tarvela-cli recipe: a recipe's lines as a table or JSON, and saved as a dish.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli.h"
#include "fakes.h"
#include "store/tables.h"

namespace tarvela::cli {
namespace {

using testing::U;
using testing::W;
namespace fs = std::filesystem;

constexpr const char* kIngredients =
    "Молочные продукты|Творог 4%|0|4,3|11,12|3,38|98|79,79#\r\n"
    "Яйца|Яйцо куриное|0|9,51|12,56|0,72|143|76,15#\r\n"
    "Мука и крахмал|Мука пшеничная|0|0,98|10,33|76,31|364|11,92#\r\n"
    "Бакалея|Сахар|0|0|0|99,98|387|0,02#\r\n"
    "Бакалея|Соль|0|0|0|0|0|0,2#\r\n";
constexpr const char* kDishes = "ТЕСТ|САХАР|10||1|#\r\n";
constexpr const char* kMeasures =
    R"({"format": 1, "foods": {"Яйцо куриное": {"шт.": 55}}, "name_rules": {"Мука…": {"ст. л.": 25}}})";

constexpr const char* kRecipe =
    "Сырники\n"
    "\n"
    "• Творог — 500 г\n"
    "• Яйца — 2 шт.\n"
    "• Мука — 3 ст. л.\n"
    "• Сахар — 2 ст. л.\n"
    "• Соль — по вкусу\n"
    "• Ванилин — 1 г\n";

struct Result {
  int status;
  std::string out, err;
};

class RecipeCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat", kIngredients);
    dir.WriteUtf8("sprav/bluda.dat", kDishes);
    dir.WriteBytes("sprav/measures.json", kMeasures);
    dir.WriteBytes("recipe.txt", kRecipe);
  }
  Result Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run(args, dir.path().string(), out, err);
    return {status, out.str(), err.str()};
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

TEST_F(RecipeCli, JsonHasOneEntryALine) {
  const Result r = Run({"recipe", (dir / "recipe.txt").string(), "--json"});
  ASSERT_EQ(r.status, kOk) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  const auto& lines = doc.at("lines");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].at("state"), "skipped");
  EXPECT_TRUE(lines[0].at("food").is_null());
  EXPECT_TRUE(lines[0].at("grams").is_null());
  EXPECT_EQ(lines[2].at("text"), "• Творог — 500 г");
  EXPECT_EQ(lines[2].at("food"), "Творог 4%");
  EXPECT_EQ(lines[2].at("grams"), 500);
  EXPECT_EQ(lines[2].at("state"), "found");
  EXPECT_EQ(lines[3].at("grams"), 110);
  EXPECT_EQ(lines[4].at("food"), "Мука пшеничная");
  EXPECT_EQ(lines[4].at("grams"), 75);
  // Sugar has no spoon in these measures: the user is asked.
  EXPECT_EQ(lines[5].at("state"), "ambiguous");
  EXPECT_TRUE(lines[5].at("grams").is_null());
  EXPECT_EQ(lines[6].at("state"), "skipped");
  EXPECT_TRUE(lines[6].at("grams").is_null());
  EXPECT_EQ(lines[7].at("state"), "not_found");
  EXPECT_TRUE(lines[7].at("food").is_null());
}

TEST_F(RecipeCli, TableReadsAsTheDialogs) {
  // A Windows-1251 file is read as such.
  dir.WriteUtf8("old.txt", "Творог — 500 г\r\nсоль по вкусу\r\n");
  const Result r = Run({"recipe", (dir / "old.txt").string()});
  ASSERT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(r.out,
            "text\tfood\tgrams\tstate\n"
            "Творог — 500 г\tТворог 4%\t500\tнайдено\n"
            "соль по вкусу\t\t\tпропущено\n"
            "1 found, 0 ambiguous, 1 skipped, 0 not found\n");
}

TEST_F(RecipeCli, SaveAsAddsTheFoundLinesAsANewDish) {
  const Result r =
      Run({"recipe", (dir / "recipe.txt").string(), "--save-as", "Сырники", "--type", "завтрак"});
  ASSERT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(U(dir.Read("sprav/bluda.dat")),
            "ТЕСТ|САХАР|10||1|#\r\n"
            "СЫРНИКИ|ТВОРОГ 4%|500|ЯЙЦО КУРИНОЕ|110|МУКА ПШЕНИЧНАЯ|75|||ЗАВТРАК#\r\n");

  // Once saved, the name is taken.
  const Result again = Run({"recipe", (dir / "recipe.txt").string(), "--save-as", "сырники"});
  EXPECT_EQ(again.status, kBadData);
  EXPECT_NE(again.err.find("is in the catalogue already"), std::string::npos) << again.err;
}

TEST_F(RecipeCli, NothingFoundSavesNothing) {
  dir.WriteBytes("none.txt", "Ванилин — 1 г\nсоль по вкусу\n");
  const std::string before = dir.Read("sprav/bluda.dat");
  const Result r = Run({"recipe", (dir / "none.txt").string(), "--save-as", "Пусто"});
  EXPECT_EQ(r.status, kBadData);
  EXPECT_EQ(dir.Read("sprav/bluda.dat"), before);
}

TEST_F(RecipeCli, UsageErrors) {
  EXPECT_EQ(Run({"recipe"}).status, kUsage);
  EXPECT_EQ(Run({"recipe", "a", "b"}).status, kUsage);
  EXPECT_EQ(Run({"recipe", "a", "--type", "T"}).status, kUsage);
  EXPECT_EQ(Run({"dish", "ТЕСТ", "--save-as", "X"}).status, kUsage);
  EXPECT_EQ(Run({"recipe", (dir / "missing.txt").string()}).status, kBadData);
}

}  // namespace
}  // namespace tarvela::cli
