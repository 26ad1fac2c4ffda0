#include "store/measures.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/folder_lock.h"

namespace tarvela {
namespace {

using testing::ProgramDir;
using testing::U;
using testing::W;

// Flour by its own name, by the rule «Мука…» and dairy by its category.
constexpr std::string_view kTable = R"({
  "format": 1,
  "foods": {
    "Мука пшеничная": {"ст. л.": 25, "стакан": 130},
    "Яйцо куриное": {"шт.": 55, "note": "среднее, без скорлупы"}
  },
  "name_rules": {
    "Мука…": {"ст. л.": 20, "ч. л.": 8, "стакан": 120},
    "Мука ржаная…": {"стакан": 110}
  },
  "categories": {
    "Молочные продукты": {"мл": 1.03, "ст. л.": 18}
  }
})";

long double grams(const Measures& m, const char* name, const char* category, const char* amount) {
  const auto a = parse_amount(amount);
  if (!a) throw std::logic_error(std::string("no amount: ") + amount);
  const auto g = amount_grams(m, W(name), W(category), *a);
  return g.grams ? *g.grams : -1;
}

TEST(Measures, TheFoodFirstThenTheLongestRuleThenTheCategory) {
  const Measures m = Measures::from_json(kTable);
  struct Case {
    const char* name;
    const char* category;
    const char* amount;
    long double grams;
  };
  const Case cases[] = {
      {"Мука пшеничная", "Мука и крахмал", "2 ст. л.", 50},         // its own
      {"МУКА ПШЕНИЧНАЯ", "Мука и крахмал", "1 стакан", 130},        // names in any case
      {"Мука пшеничная", "Мука и крахмал", "1 ч. л.", 8},           // the rule fills in
      {"Мука ржаная обдирная", "Мука и крахмал", "1 стакан", 110},  // the longer rule
      {"Мука ржаная обдирная", "Мука и крахмал", "1 ст.л.", 20},    // the shorter for the rest
      {"Молоко 3,2%", "Молочные продукты", "1 стакан", 206},        // 200 мл by the density
      {"Молоко 3,2%", "Молочные продукты", "0,5 л", 515},
      {"Молоко 3,2%", "Молочные продукты", "100 мл", 103},
      {"Молоко 3,2%", "Молочные продукты", "1-2 ст. л.", 27},  // a range's middle
      {"Яйцо куриное", "Яйца", "3 шт", 165},
      {"Яйцо куриное", "Яйца", "150", 150},  // grams need no measure
      {"Яйцо куриное", "Яйца", "0,2 кг", 200},
      {"Яйцо куриное", "Яйца", "1 стакан", -1},  // none
      {"Мукомол", "Прочее", "1 ст. л.", -1},     // no rule starts it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.amount);
    EXPECT_NEAR(static_cast<double>(grams(m, c.name, c.category, c.amount)),
                static_cast<double>(c.grams), 1e-9);
  }
}

TEST(Measures, AMissingMeasureSaysWhichFoodAndWhichMeasure) {
  const Measures m = Measures::from_json(kTable);
  const auto g = amount_grams(m, W("Мука пшеничная"), W("Мука и крахмал"), *parse_amount("2 шт"));
  EXPECT_FALSE(g.grams);
  EXPECT_EQ(U(g.message), "Для «Мука пшеничная» нет меры «шт.».");
  EXPECT_FALSE(amount_grams(m, W("Вода"), W("Напитки"), *parse_amount("1 л")).grams);
}

TEST(Measures, ListsAFoodsMeasuresWithWhereEachComesFrom) {
  const Measures m = Measures::from_json(kTable);
  const auto list = m.measures_of(W("Мука пшеничная"), W("Мука и крахмал"));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].unit, Unit::Tablespoon);
  EXPECT_EQ(list[0].scope, MeasureScope::Food);
  EXPECT_EQ(list[1].unit, Unit::Teaspoon);
  EXPECT_EQ(list[1].scope, MeasureScope::NameRule);
  EXPECT_EQ(U(list[1].from), "Мука");
  EXPECT_EQ(list[2].unit, Unit::Glass);
  const auto milk = m.measures_of(W("Кефир"), W("Молочные продукты"));
  ASSERT_EQ(milk.size(), 4u);  // мл, л, ст. л., стакан
  EXPECT_TRUE(milk[1].derived);
  EXPECT_EQ(U(m.note_of(W("яйцо КУРИНОЕ"))), "среднее, без скорлупы");
}

TEST(Measures, RoundTripKeepsEverySetAndEditsGoThrough) {
  Measures m = Measures::from_json(kTable);
  m.set_food_measure(W("Мука пшеничная"), Unit::Piece, 1.5);
  m.set_food_measure(W("Сахар"), Unit::Teaspoon, 8);
  EXPECT_TRUE(m.unsaved_changes());
  const Measures back = Measures::from_json(m.to_json());
  EXPECT_EQ(back.to_json(), m.to_json());
  EXPECT_EQ(back.sets().size(), m.sets().size());
  EXPECT_NEAR(static_cast<double>(grams(back, "Сахар", "Сахар и сладости", "2 ч. л.")), 16, 1e-9);
  EXPECT_NEAR(static_cast<double>(grams(back, "Мука пшеничная", "", "2 шт.")), 3, 1e-9);
  EXPECT_NE(m.to_json().find("\"Мука…\""), std::string::npos);

  Measures r = back;
  EXPECT_TRUE(r.remove_food_measure(W("Сахар"), Unit::Teaspoon));
  EXPECT_FALSE(r.remove_food_measure(W("Сахар"), Unit::Teaspoon));
  EXPECT_EQ(r.sets().size(), back.sets().size() - 1);  // an emptied set goes
  r.rename_food(W("Яйцо куриное"), W("Яйцо"));
  EXPECT_NEAR(static_cast<double>(grams(r, "Яйцо", "", "1 шт")), 55, 1e-9);
  r.remove_food(W("Яйцо"));
  EXPECT_EQ(grams(r, "Яйцо", "", "1 шт"), -1);
}

TEST(Measures, RefusesAFileThatIsNoMeasuresTable) {
  for (const std::string text : {
           "",
           "[]",
           "{\"foods\": []}",
           "{\"foods\": {\"Мука\": 5}}",
           "{\"foods\": {\"Мука\": {\"ложка\": 5}}}",
           "{\"foods\": {\"Мука\": {\"г\": 5}}}",
           "{\"foods\": {\"Мука\": {\"шт.\": 0}}}",
           "{\"foods\": {\"Мука\": {\"шт.\": \"5\"}}}",
           "{\"foods\": {\"Мука\": {\"шт.\": -1}}}",
           "{\"foods\": {\"Emoji 😀\": {\"шт.\": 1}}}",
           "{\"foods\": {\"\": {\"шт.\": 1}}}",
           "{\"foods\": {\"Мука\": {\"шт.\": 2e3322}}}",  // past a double
           "{\"foods\": {\"Мука\": {\"шт.\": 1}",
       }) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Measures::from_json(text), MeasuresFormatError);
  }
  EXPECT_TRUE(Measures::from_json("{}").empty());
}

TEST(Measures, CheckReportsSetsThatMatchNoFood) {
  const Measures m = Measures::from_json(kTable);
  TSprav ingred;
  ingred.push_back({W("Мука и крахмал"), W("Мука пшеничная"), "0", "1", "1", "1", "1", "1"});
  ingred.push_back({W("Яйца"), W("Яйцо перепелиное"), "0", "1", "1", "1", "1", "1"});
  std::vector<std::string> found;
  for (const auto& p : measures_problems(m, ingred)) found.push_back(U(p));
  const std::vector<std::string> expected = {
      "меры для «Яйцо куриное»: такого ингредиента нет",
      "меры для «Мука ржаная…»: ни одно название так не начинается",
      "меры для категории «Молочные продукты»: такой категории нет",
  };
  EXPECT_EQ(found, expected);
}

TEST(MeasuresFile, MissingIsEmptyDamagedIsReportedAndKeptAsBakAtTheNextSave) {
  ProgramDir dir;
  LoadMeasures();
  EXPECT_TRUE(measures.empty());

  // Bad JSON, and good JSON with a measure the program cannot use; the second
  // backup takes the next number, the first one stays.
  std::string backup = std::string(kMeasuresFile) + ".bak";
  for (const std::string damaged : {"{\"foods\": oops", "{\"foods\": {\"Мука\": {\"шт.\": -1}}}"}) {
    SCOPED_TRACE(damaged);
    dir.WriteBytes(kMeasuresFile, damaged);
    try {
      LoadMeasures();
      ADD_FAILURE() << "no report";
    } catch (const EInOutError& e) {
      EXPECT_NE(U(e.what()).find("measures.json.bak"), std::string::npos) << U(e.what());
    }
    EXPECT_TRUE(measures.empty());
    EXPECT_EQ(dir.Read(kMeasuresFile), damaged);
    // The next save writes a whole file, and it loads without a word.
    measures.set_food_measure(W("Сахар"), Unit::Teaspoon, 8);
    SaveMeasures();
    EXPECT_FALSE(measures.unsaved_changes());
    EXPECT_EQ(dir.Read(backup), damaged);
    backup = std::string(kMeasuresFile) + ".bak.1";
    LoadMeasures();
    EXPECT_NEAR(static_cast<double>(grams(measures, "сахар", "", "1 ч.л.")), 8, 1e-9);
  }
}

TEST(MeasuresFile, AFileThatWasNotReadIsNotWrittenOver) {
  ProgramDir dir;
  dir.WriteBytes(kMeasuresFile, std::string(kTable));
  measures.set_food_measure(W("Сахар"), Unit::Teaspoon, 8);  // the load was skipped
  EXPECT_THROW(SaveMeasures(), EInOutError);
  EXPECT_EQ(dir.Read(kMeasuresFile), kTable);
}

TEST(MeasuresFile, AFileAnotherProgramChangedIsReplacedOnlyWhenTheUserSaysSo) {
  ProgramDir dir;
  dir.WriteBytes(kMeasuresFile, std::string(kTable));
  LoadMeasures();
  const std::string theirs = R"({"foods": {"Соль": {"ч. л.": 10}}})";
  dir.WriteBytes(kMeasuresFile, theirs);  // tarvela-cli or a second window saved meanwhile
  bool answer = false;
  int asked = 0;
  confirm_replace_changed = [&](const std::string&) {
    ++asked;
    return answer;
  };
  measures.set_food_measure(W("Сахар"), Unit::Teaspoon, 8);
  SaveMeasures();  // «Нет»: their file stays, our change waits
  EXPECT_EQ(dir.Read(kMeasuresFile), theirs);
  EXPECT_TRUE(measures.unsaved_changes());
  answer = true;
  SaveMeasures();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(measures.unsaved_changes());
  EXPECT_TRUE(Measures::from_json(dir.Read(kMeasuresFile)).find(W("Сахар"), "", Unit::Teaspoon));
  confirm_replace_changed = nullptr;
  forget_remembered_files();
}

}  // namespace
}  // namespace tarvela
