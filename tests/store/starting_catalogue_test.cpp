// The catalogues a fresh portable folder starts with, read as the program
// reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fakes.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/measures.h"
#include "store/rows.h"
#include "store/side_file.h"
#include "store/tables.h"
#include "store/text.h"

namespace tarvela {
namespace {

using testing::U;
using Rows = std::vector<TSpravRow>;

const std::filesystem::path kStartingData = TARVELA_STARTING_DATA;

std::string starting_file(const char* name) {
  return read_file(kStartingData / name);
}

// A name as the user tells names apart: in capitals, and with Ё read as Е,
// as the search field matches them.
std::string user_key(const std::string& name) {
  std::string key = ru_upper(name);
  std::replace(key.begin(), key.end(), '\xA8', '\xC5');
  return key;
}

TEST(StartingCatalogue, FilesSurviveReadingAndWritingByteForByte) {
  for (const char* name : {"ingred.dat", "bluda.dat"}) {
    SCOPED_TRACE(name);
    const std::string bytes = starting_file(name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(serialize_catalogue(parse_catalogue(bytes)), bytes);
  }
}

TEST(StartingCatalogue, EveryFoodHasEightFieldsOfNameAndNumbers) {
  const Rows foods = parse_catalogue(starting_file("ingred.dat"));
  EXPECT_GE(foods.size(), 800u);
  for (const auto& row : foods) {
    ASSERT_EQ(row.size(), 8u) << U(row.front());
    SCOPED_TRACE(U(row[1]));
    EXPECT_FALSE(row[0].empty());
    EXPECT_GE(row[1].size(), 3u);
    EXPECT_LE(row[1].size(), 40u);
    EXPECT_LE(row[0].size(), 30u);
    for (size_t field = 2; field < row.size(); ++field)
      EXPECT_GE(parse_decimal(row[field]), 0) << "field " << field;
  }
}

TEST(StartingCatalogue, NoTwoFoodsShareANameInCapitalsOrByYoAndYe) {
  std::map<std::string, std::string> seen;
  for (const auto& row : parse_catalogue(starting_file("ingred.dat"))) {
    const auto [it, fresh] = seen.emplace(user_key(row[1]), row[1]);
    EXPECT_TRUE(fresh) << U(row[1]) << " collides with " << U(it->second);
  }
}

TEST(StartingCatalogue, EveryDishLineNamesAFoodOfTheCatalogue) {
  std::set<std::string> foods;
  for (const auto& row : parse_catalogue(starting_file("ingred.dat")))
    foods.insert(ru_upper(row[1]));
  const Rows dishes = parse_catalogue(starting_file("bluda.dat"));
  EXPECT_GE(dishes.size(), 60u);
  std::set<std::string> names;
  for (const auto& dish : dishes) {
    ASSERT_GE(dish.size(), 4u);
    SCOPED_TRACE(U(dish.front()));
    EXPECT_TRUE(names.insert(ru_upper(dish.front())).second) << "dish twice";
    ASSERT_EQ(dish.size() % 2, 0u);
    const size_t lines = (dish.size() - 4) / 2;
    EXPECT_GE(lines, 3u);
    EXPECT_LE(lines, 20u);
    for (size_t i = 1; i + 3 < dish.size(); i += 2) {
      EXPECT_TRUE(foods.count(dish[i])) << U(dish[i]);
      EXPECT_GT(parse_decimal(dish[i + 1]), 0) << U(dish[i]);
    }
    EXPECT_FALSE(dish[dish.size() - 3].empty()) << "no method";
    EXPECT_GT(parse_decimal(dish[dish.size() - 2]), 0) << "no time";
    EXPECT_EQ(dish.back(), ru_upper(dish.back()));
  }
}

TEST(StartingCatalogue, EveryDishHasAPlausibleCountOfPortionsAndEveryCountADish) {
  testing::ProgramDir dir;
  dir.WriteBytes("sprav/portions.json", starting_file("portions.json"));
  SideFile portions(kPortionsFile);
  ASSERT_EQ(portions.load(), "");
  std::map<std::string, int> counts;
  for (const auto& [name, count] : portions.content().items()) {
    ASSERT_TRUE(count.is_number_integer()) << name;
    counts[ru_upper(utf8_to_cp1251(name).value_or("?"))] = count.get<int>();
  }
  const Rows dishes = parse_catalogue(starting_file("bluda.dat"));
  EXPECT_EQ(counts.size(), dishes.size());
  for (const auto& row : dishes) {
    SCOPED_TRACE(U(row.front()));
    ASSERT_EQ(counts.count(row.front()), 1u);
    const int n = counts[row.front()];
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 99);
    // A serving is between a glass of cocoa and a bowl of plov.
    const long double grams = [&] {
      long double sum = 0;
      for (size_t p = 1; p + 3 < row.size(); p += 2) sum += parse_decimal(row[p + 1]);
      return sum / n;
    }();
    EXPECT_GE(grams, 40) << n << " portions";
    EXPECT_LE(grams, 600) << n << " portions";
  }
}

TEST(StartingMeasures, EveryMeasureIsOfAStartingFoodAndMostCommonFoodsHaveOne) {
  TSprav foods;
  foods.assign(parse_catalogue(starting_file("ingred.dat")));
  const Measures m = Measures::from_json(starting_file("measures.json"));
  std::vector<std::string> problems;
  for (const auto& p : measures_problems(m, foods)) problems.push_back(U(p));
  EXPECT_EQ(problems, std::vector<std::string>{});

  size_t with_measures = 0;
  for (const auto row : foods)
    if (!m.measures_of(ingred_field(row, IngredField::Name),
                       ingred_field(row, IngredField::Category))
             .empty())
      ++with_measures;
  EXPECT_GE(with_measures, 150u);

  // The figures a cook checks first.
  struct Case {
    const char* food;
    const char* category;
    const char* amount;
    long double grams;
  };
  const Case cases[] = {
      {"Яйцо куриное", "Яйца", "1 шт.", 55},
      {"Мука пшеничная", "Мука и крахмал", "2 ст. л.", 50},
      {"Мука ржаная", "Мука и крахмал", "1 стакан", 130},  // by the rule «Мука…»
      {"Масло оливковое", "Жиры и масла", "1 ч. л.", 5},   // by its category
      {"Молоко 3,2%", "Молочные продукты", "1 стакан", 206},
      {"Сахар", "Бакалея", "1 ч. л.", 10},
      {"Чеснок", "Овощи", "2 зубчика", 10},
      {"Чеснок", "Овощи", "1 головка", 50},
      {"Лавровый лист", "Приправы", "2 шт.", 0.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.food) + " " + c.amount);
    const auto g =
        amount_grams(m, testing::W(c.food), testing::W(c.category), *parse_amount(c.amount));
    ASSERT_TRUE(g.grams.has_value()) << U(g.message);
    EXPECT_NEAR(static_cast<double>(*g.grams), static_cast<double>(c.grams), 1e-9);
  }
}

}  // namespace
}  // namespace tarvela
