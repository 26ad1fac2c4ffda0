#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <optional>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bluda/bluda_unit.h"
#include "bluda/nutrition.h"
#include "calc/calc_unit.h"
#include "calc/headless_windows.h"
#include "cli/cli.h"
#include "fakes.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "store/tables.h"

namespace tarvela::cli {
namespace {

using testing::U;
using testing::W;
namespace fs = std::filesystem;

// 50 g of a fat of 0,25 per 100 g is an exact half: it must show 0,12.
constexpr const char* kIngredients =
    "Жиры|Масло тестовое|0|0,25|12,5|2,675|100|1#\r\n"
    "Овощи|Морковь|0|0,24|0,93|9,58|41|88,29#\r\n";
constexpr const char* kDishes =
    "ТЕСТ|МАСЛО ТЕСТОВОЕ|50|МОРКОВЬ|350|Смешать|10|САЛАТ#\r\n"
    "ПУСТОЕ|||#\r\n";

struct Result {
  int status;
  std::string out, err;
};

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat", kIngredients);
    dir.WriteUtf8("sprav/bluda.dat", kDishes);
  }
  Result Run(std::vector<std::string> args, const fs::path& data = {}) {
    std::ostringstream out, err;
    const int status = run(args, (data.empty() ? dir.path() : data).string(), out, err);
    return {status, out.str(), err.str()};
  }
  // The dish window as the user would see it, for comparison.
  void ShowDishInWindow(int item) {
    windows.emplace();
    LoadIngred();
    LoadBluda();
    bludo_form->FormShow();
    bludo_form->ListBox1.SetItemIndex(item);
    bludo_form->ListBox1Click();
  }
  void TearDown() override { windows.reset(); }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  std::optional<HeadlessWindows> windows;
};

TEST_F(Cli, DishFiguresAreTheDishWindowsOwn) {
  const Result r = Run({"dish", "тест"});
  ASSERT_EQ(r.status, kOk) << r.err;
  ShowDishInWindow(0);
  EXPECT_NE(r.out.find("МАСЛО ТЕСТОВОЕ\tЖиры\t50\t0,12\t0,5\t1,34\t6,25\t50\n"), std::string::npos)
      << r.out;
  for (const ui::Label* l : {&bludo_form->Label8, &bludo_form->Label10, &bludo_form->Label11,
                             &bludo_form->Label13, &bludo_form->Label16, &bludo_form->Label17})
    EXPECT_NE(r.out.find(": " + U(l->Caption()) + "\n"), std::string::npos) << l->Name() << "\n"
                                                                            << r.out;
  EXPECT_NE(r.out.find("Общая масса блюда: 400г.\n"), std::string::npos);
  EXPECT_EQ(U(bludo_form->Label10.Caption()), "0,96");
  TearDown();  // the command makes windows of its own

  // Every figure is a JSON number; a mass the catalogue holds with a blank is
  // shown as it stands, so it stays text, while its line is computed.
  dir.WriteUtf8("sprav/bluda.dat", std::string(kDishes) + "ПРОБЕЛ|МОРКОВЬ| 50|||#\r\n");
  const Result json = Run({"dish", "ТЕСТ", "--json", "--per100"});
  ASSERT_EQ(json.status, kOk) << json.err;
  const auto doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["dish"], "ТЕСТ");
  EXPECT_EQ(doc["lines"].size(), 2u);
  EXPECT_EQ(doc["lines"][0]["mass"], 50);
  EXPECT_EQ(doc["lines"][0]["fat"], 0.12);
  EXPECT_EQ(doc["totals"]["mass"], 400);
  EXPECT_EQ(doc["totals"]["fat"], 0.96);
  EXPECT_EQ(doc["totals"]["kcal"], 193.5);
  EXPECT_EQ(doc["per100"]["fat"], 0.24);  // 0,96 * 100 / 400

  const Result blank = Run({"dish", "пробел", "--json"});
  ASSERT_EQ(blank.status, kOk) << blank.err;
  const auto line = nlohmann::json::parse(blank.out)["lines"][0];
  EXPECT_EQ(line["mass"], " 50");
  EXPECT_EQ(line["fat"], 0.12);
}

TEST_F(Cli, MealFiguresAreTheCalculatorsOwn) {
  const Result r = Run({"meal", "масло тестовое:50", "dish:тест:200", "Морковь:12.5"});
  ASSERT_EQ(r.status, kOk) << r.err;
  EXPECT_NE(r.out.find("Масло тестовое\t50\t0,12\t0,5\t1,34\t6,25\t50\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ТЕСТ\t200\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Морковь\t12,5\t0,03\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Общая масса 262,5\n"), std::string::npos) << r.out;

  const Result json = Run({"meal", "Морковь:100", "--json"});
  ASSERT_EQ(json.status, kOk) << json.err;
  const auto doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["items"][0]["item"], "Морковь");
  EXPECT_EQ(doc["items"][0]["mass"], 100);
  EXPECT_EQ(doc["totals"]["fat"], 0.24);
  EXPECT_EQ(doc["totals"]["protein"], 0.93);
  EXPECT_EQ(doc["totals"]["water"], 88.29);
}

TEST_F(Cli, MealTakesAmountsInHouseholdMeasuresAndCountsTheirGrams) {
  dir.WriteBytes("sprav/measures.json", R"({"foods": {"Морковь": {"шт.": 80}},
                                            "categories": {"Жиры": {"ст. л.": 17}}})");
  const Result r =
      Run({"meal", "Морковь:1,5 шт", "масло тестовое:2 ст.л.", "Морковь:0.1 кг", "--json"});
  ASSERT_EQ(r.status, kOk) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["items"][0]["mass"], 120);
  EXPECT_EQ(doc["items"][1]["mass"], 34);
  EXPECT_EQ(doc["items"][2]["mass"], 100);
  EXPECT_EQ(doc["totals"]["mass"], 254);
  // The same meal in grams has the same figures.
  const Result grams = Run({"meal", "Морковь:120", "масло тестовое:34", "Морковь:100", "--json"});
  EXPECT_EQ(nlohmann::json::parse(grams.out)["totals"], doc["totals"]);

  const Result missing = Run({"meal", "Морковь:2 ст. л."});
  EXPECT_EQ(missing.status, kBadData);
  EXPECT_EQ(missing.err, "tarvela-cli: Для «Морковь» нет меры «ст. л.».\n");
}

TEST_F(Cli, MeasuresListsAFoodsMeasuresAndCheckTheSetsWithoutAFood) {
  dir.WriteBytes("sprav/measures.json", R"({"foods": {"Морковь": {"шт.": 80, "note": "средняя"},
                                                      "Репа": {"шт.": 150}},
                                            "name_rules": {"Морк…": {"стакан": 110}},
                                            "categories": {"Овощи": {"мл": 0.6}}})");
  const Result r = Run({"measures", "морковь"});
  ASSERT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(r.out,
            "Морковь (Овощи)\n"
            "средняя\n"
            "мл\t0,6 г\tкатегория Овощи\n"
            "л\t600 г\tкатегория Овощи, по плотности\n"
            "стакан\t110 г\tМорк…\n"
            "шт.\t80 г\tМорковь\n");
  const auto doc = nlohmann::json::parse(Run({"measures", "Морковь", "--json"}).out);
  EXPECT_EQ(doc["measures"][3]["unit"], "шт.");
  EXPECT_EQ(doc["measures"][3]["grams"], 80);
  EXPECT_EQ(doc["measures"][3]["from"], "food");
  EXPECT_EQ(Run({"measures", "Масло тестовое"}).out,
            "Масло тестовое (Жиры)\nno household measures\n");

  const Result check = Run({"check"});
  EXPECT_EQ(check.status, kBadData);
  EXPECT_NE(check.out.find("sprav/measures.json: меры для «Репа»: такого ингредиента нет\n"),
            std::string::npos)
      << check.out;
  dir.WriteBytes("sprav/measures.json", "{");
  const Result damaged = Run({"check"});
  EXPECT_EQ(damaged.status, kBadData);
  EXPECT_NE(damaged.out.find("sprav/measures.json: "), std::string::npos) << damaged.out;
  EXPECT_EQ(dir.Read("sprav/measures.json"), "{");  // a check writes nothing
}

// A line whose ingredient is missing is said as the window says it, on
// stderr, and marked in the JSON; a dish of known ingredients says nothing.
TEST_F(Cli, DishSaysWhichIngredientsAreMissing) {
  dir.WriteUtf8("sprav/bluda.dat",
                "ТЕСТ|МАСЛО ТЕСТОВОЕ|50|МОРКОВЬ|350|Смешать|10|САЛАТ#\r\n"
                "СЫРНИКИ|ТВОРОГ 9%|200|МОРКОВЬ|10|м|5|#\r\n");
  const Result r = Run({"dish", "сырники"});
  ASSERT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(r.err,
            "Не найдено в справочнике: 1 ингр.\nНет в справочнике ингредиентов: ТВОРОГ 9%\n");
  const Result j = Run({"dish", "сырники", "--json"});
  const auto doc = nlohmann::json::parse(j.out);
  EXPECT_EQ(doc["lines"][0]["missing"], true);
  EXPECT_EQ(doc["lines"][1]["missing"], false);
  EXPECT_EQ(Run({"dish", "тест"}).err, "");
}

TEST_F(Cli, DishAndMealPrintTheEnergyPer100GramsAndTheDaysShares) {
  const Result dish = Run({"dish", "тест"});
  ASSERT_EQ(dish.status, kOk) << dish.err;
  ShowDishInWindow(0);
  const Totals shown = bludo_form->ShownTotals();
  const Totals per_100g = dish_per_100g(shown);
  EXPECT_EQ(U(per_100g.fat), "0,24");  // 0,96 × 100 ÷ 400
  EXPECT_NE(dish.out.find("На 100 г: Жиры: 0,24, Белки: " + U(per_100g.protein) +
                          ", Углеводы: " + U(per_100g.carbohydrates) +
                          ", Вода: " + U(per_100g.water) + ", ККал: " + U(per_100g.kcal) + "\n"),
            std::string::npos)
      << dish.out;
  EXPECT_NE(
      dish.out.find("Энергия: " + U(energy_description(split_energy(read_amounts(shown)))) + "\n"),
      std::string::npos)
      << dish.out;
  TearDown();
  const Result empty = Run({"dish", "пустое"});
  EXPECT_NE(empty.out.find("Энергия: Нет энергии из белков, жиров и углеводов\n"),
            std::string::npos)
      << empty.out;

  // 3,72 + 2,16 + 38,32 kcal from 100 g of carrots, 41 stated.
  const Result meal = Run({"meal", "Морковь:100"});
  ASSERT_EQ(meal.status, kOk) << meal.err;
  EXPECT_NE(meal.out.find("Энергия: Белки 8 %, Жиры 5 %, Углеводы 87 %\n"), std::string::npos)
      << meal.out;
  EXPECT_NE(meal.out.find("Доля суточной нормы: Жиры: 0 %, Белки: 2 %, Углеводы: 4 %, ККал: 2 %\n"),
            std::string::npos)
      << meal.out;

  const auto meal_json = nlohmann::json::parse(Run({"meal", "Морковь:100", "--json"}).out);
  EXPECT_EQ(meal_json["energy"]["protein"], 8);
  EXPECT_EQ(meal_json["energy"]["fat"], 5);
  EXPECT_EQ(meal_json["energy"]["carbohydrates"], 87);
  EXPECT_EQ(meal_json["energy"]["kcal_by_composition"], 44.2);
  EXPECT_EQ(meal_json["energy"]["stated_kcal_differs"], false);
  EXPECT_EQ(meal_json["daily"]["protein"], 2);
  EXPECT_EQ(meal_json["daily"]["kcal"], 2);
  const auto dish_json = nlohmann::json::parse(Run({"dish", "тест", "--json"}).out);
  EXPECT_EQ(dish_json["per100"]["fat"], 0.24);
  EXPECT_TRUE(dish_json["energy"]["protein"].is_number_integer());
}

TEST_F(Cli, PagesAreTheWindowsPagesAndNothingIsOpened) {
  const fs::path page = dir / "out.htm";
  ASSERT_EQ(Run({"page", "dish", "ТЕСТ", "-o", page.string()}).status, kOk);
  ShowDishInWindow(0);
  bludo_form->BitBtn4Click();  // the window's own export, into the program folder
  EXPECT_EQ(dir.Read("out.htm"), dir.Read(U(W("ТЕСТ.htm"))));
  EXPECT_EQ(fakes.shell->opened.size(), 1u);  // the window's export only

  ASSERT_EQ(Run({"page", "meal", "Морковь:100", "-o", (dir / "meal.htm").string()}).status, kOk);
  const std::string meal = dir.Read("meal.htm");
  EXPECT_NE(meal.find(W("<title> калькуляция :: ") + (dir / "meal").string() + "</title>\r\n"),
            std::string::npos);
  EXPECT_EQ(std::count(meal.begin(), meal.end(), '\n'), 77);
}

TEST_F(Cli, CsvRoundTripIntoAnEmptyFolderIsByteForByte) {
  const Result exported = Run({"export-csv", "ingredients"});
  ASSERT_EQ(exported.status, kOk);
  testing::ProgramDir empty;
  empty.WriteBytes("in.csv", exported.out);
  fs::remove(empty / "sprav/ingred.dat");
  const Result imported =
      Run({"import-csv", "ingredients", (empty / "in.csv").string()}, empty.path());
  ASSERT_EQ(imported.status, kOk) << imported.out << imported.err;
  EXPECT_NE(imported.out.find("2 added, 0 changed, 0 refused"), std::string::npos) << imported.out;
  EXPECT_EQ(empty.Read("sprav/ingred.dat"), dir.Read("sprav/ingred.dat"));
  prog_path = dir.path();

  const Result dishes = Run({"export-csv", "dishes"});
  ASSERT_EQ(dishes.status, kOk);
  EXPECT_EQ(dishes.out,
            "dish,ingredient,mass,method,time,type\r\n"
            "ТЕСТ,МАСЛО ТЕСТОВОЕ,50,Смешать,10,САЛАТ\r\n"
            "ТЕСТ,МОРКОВЬ,350,Смешать,10,САЛАТ\r\n"
            "ПУСТОЕ,,,,,\r\n");
}

TEST_F(Cli, ImportRefusalsAndDryRunsWriteNothing) {
  const std::string before = dir.Read("sprav/ingred.dat");
  const std::string header = "category,name,fat,water,carbohydrates,protein,kcal\r\n";
  dir.WriteBytes("nul.csv", header + "Овощи,Лук" + '\0' + "репка,1,1,1,1,1\r\n");
  const Result nul = Run({"import-csv", "ingredients", (dir / "nul.csv").string()});
  EXPECT_EQ(nul.status, kBadData);
  EXPECT_NE(nul.out.find("line 2: name holds a control character (byte 0x00)"), std::string::npos)
      << nul.out;
  struct Case {
    const char* row;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"Овощи,Лук,abc,1,1,1,1", kBadData, "refused: line 2: fat 'abc' is not a number"},
      {"Овощи,Лук 😀,1,1,1,1,1", kBadData, "Windows-1251"},
      {"Овощи,Лук|репка,1,1,1,1,1", kBadData, "cannot store"},
      {"Овощи,Лук\tрепка,1,1,1,1,1", kBadData,
       "refused: line 2: name holds a control character (byte 0x09)"},
      {"Ово\x01щи,Лук,1,1,1,1,1", kBadData, "line 2: category holds a control character"},
      {"Овощи,Лук,1,1,1,1,1\r\nОвощи,\xCB\xF3\xEA,1,1,1,1,1", kBadData,
       "refused: line 3: not UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    dir.WriteBytes("in.csv", header + c.row + "\r\n");
    const Result r = Run({"import-csv", "ingredients", (dir / "in.csv").string()});
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nothing was written"), std::string::npos);
    EXPECT_EQ(dir.Read("sprav/ingred.dat"), before);
  }
  // Quotes and commas inside quoted fields are data, not separators.
  dir.WriteBytes(
      "in.csv",
      header +
          "\"Соусы, \"\"домашние\"\"\",\"Майонез \"\"Провансаль\"\"\",\"67,5\",30,2.6,1,627\r\n");
  const Result dry = Run({"import-csv", "ingredients", (dir / "in.csv").string(), "--dry-run"});
  EXPECT_EQ(dry.status, kOk) << dry.out;
  EXPECT_EQ(dir.Read("sprav/ingred.dat"), before);
  ASSERT_EQ(Run({"import-csv", "ingredients", (dir / "in.csv").string()}).status, kOk);
  EXPECT_EQ(dir.Read("sprav/ingred.dat"),
            before + W("Соусы, \"домашние\"|Майонез \"Провансаль\"|0|67,5|1|2,6|627|30#\r\n"));
}

TEST_F(Cli, AFailedSaveReportsNoSuccess) {
  dir.WriteBytes("in.csv",
                 "category,name,fat,water,carbohydrates,protein,kcal\r\n"
                 "Овощи,Лук репчатый,0.1,86,9,1.4,41\r\n");
  fs::permissions(dir / "sprav/ingred.dat", fs::perms::owner_read);
  const Result r = Run({"import-csv", "ingredients", (dir / "in.csv").string()});
  fs::permissions(dir / "sprav/ingred.dat", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(r.status, kBadData);
  EXPECT_EQ(r.out, "") << r.out;
  EXPECT_NE(r.err.find("ingred.dat"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Не удалось"), std::string::npos) << "the command line keeps English";
}

// A dish the calculator cannot compute comes first; every command on other
// dishes and ingredients goes on past it.
class CliWithBadDish : public Cli {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat", kIngredients);
    dir.WriteUtf8("sprav/bluda.dat", std::string("ПЛОХОЕ|МОРКОВЬ|много|||#\r\n") + kDishes +
                                         "КОРОТКОЕ|МОРКОВЬ|100#\r\n"
                                         "С ПУСТОЙ|МОРКОВЬ|100||50|||#\r\n");
  }
};

TEST_F(CliWithBadDish, CommandsGoOnPastADishThatCannotBeComputed) {
  const std::string page = (dir / "обед").string();
  const struct {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> out;  // each found in the output
    bool reports_bad_dish;
    std::string error;  // the last line of a failure
  } cases[] = {
      {{"meal", "Морковь:100"}, kOk, {"Морковь\t100\t0,24\t", "Общая масса 100\n"}, true, ""},
      {{"meal", "dish:с пустой:150"}, kOk, {"С ПУСТОЙ\t150\t0,24\t"}, true, ""},
      {{"meal", "Морковь:100", "dish:плохое:100"},
       kBadData,
       {},
       true,
       "tarvela-cli: dish 'плохое' cannot be computed\n"},
      {{"meal", "dish:нет такого:100"}, kBadData, {}, true, "tarvela-cli: no dish 'нет такого'\n"},
      {{"dish", "тест", "--per100"}, kOk, {"ТЕСТ\t100\t0,24\t"}, true, ""},
      {{"page", "meal", "Морковь:100", "-o", page}, kOk, {page + ".htm\n"}, true, ""},
      {{"page", "meal", "Морковь:100", "-o", page + ".HtM"}, kOk, {page + ".HtM\n"}, true, ""},
      {{"dish", "плохое"},
       kBadData,
       {},
       false,
       "tarvela-cli: dish 'плохое' cannot be computed: 'много' is not a valid floating point "
       "value"},
      {{"dish", "с пустой"},
       kOk,
       {"МОРКОВЬ\tОвощи\t100\t0,24\t88,29\t9,58\t0,93\t41\n", "\t\t50\t0\t0\t0\t0\t0\n",
        "Общая масса блюда: 150г.\n"},
       false,
       ""},
      {{"dish", "короткое"}, kBadData, {}, false, "tarvela-cli: no dish 'короткое'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const auto& text : c.out) EXPECT_NE(r.out.find(text), std::string::npos) << r.out;
    const std::string report = "tarvela-cli: dish 'ПЛОХОЕ' cannot be computed: ";
    const size_t reported = r.err.find(report);
    EXPECT_EQ(reported != std::string::npos, c.reports_bad_dish) << r.err;
    if (reported != std::string::npos) {
      EXPECT_EQ(r.err.find(report, reported + 1), std::string::npos) << r.err;  // once
    }
    const size_t last = r.err.rfind('\n', r.err.size() < 2 ? 0 : r.err.size() - 2);
    const std::string last_line = r.err.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_EQ(last_line.rfind(c.error, 0) == 0 && !c.error.empty(), c.status != kOk) << r.err;
  }
  EXPECT_TRUE(fs::exists(page + ".htm"));
  EXPECT_TRUE(fs::exists(page + ".HtM"));
  EXPECT_FALSE(fs::exists(page + ".HtM.htm"));
  // The title holds the name without its extension.
  EXPECT_NE(dir.Read("обед.HtM").find(W(":: " + page + "</title>")), std::string::npos);
}

TEST_F(Cli, CheckReportsWhatWouldTroubleTheWindows) {
  const Result clean = Run({"check"});
  EXPECT_EQ(clean.status, kOk) << clean.out;
  dir.WriteUtf8("sprav/bluda.dat", std::string(kDishes) + "СУП|ЩАВЕЛЬ|100|||#\r\n");
  const Result dirty = Run({"check", "--json"});
  EXPECT_EQ(dirty.status, kBadData);
  const auto doc = nlohmann::json::parse(dirty.out);
  EXPECT_EQ(doc["dishes"], 3);
  ASSERT_EQ(doc["problems"].size(), 1u) << dirty.out;
  EXPECT_EQ(doc["problems"][0]["record"], 3);
  EXPECT_EQ(doc["problems"][0]["problem"], "line 1: ingredient 'ЩАВЕЛЬ' is not in the catalogue");
}

TEST_F(Cli, CheckListsIgnoredTextAndRemovesLeftoversOfKilledSaves) {
  dir.WriteUtf8("sprav/bluda.dat", std::string(kDishes) + "СУП|ЩАВЕЛЬ");
  const std::string leftover =
      "sprav/.tarvela-" + std::to_string(::getpid()) + "-0123456789abcdef.tmp";
  dir.WriteBytes(leftover, "half a save");
  const Result r = Run({"check"});
  EXPECT_EQ(r.status, kBadData);
  const std::string offset = std::to_string(W(kDishes).size());
  EXPECT_NE(r.out.find("sprav/bluda.dat: text the reading ignores: 10 bytes at byte offset " +
                       offset + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(leftover + ": temporary file left by an interrupted save, removed\n"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(dir / leftover));
}

TEST_F(Cli, CheckReportsAPartialProfileRecordWithItsBytesAndOffset) {
  dir.WriteBytes("profiles.dat", std::string(2 * 512 + 76, '\0'));
  const Result r = Run({"check"});
  EXPECT_EQ(r.status, kBadData);
  EXPECT_NE(r.out.find(
                "profiles.dat: partial record the reading ignores: 76 bytes at byte offset 1024\n"),
            std::string::npos)
      << r.out;
  dir.WriteBytes("profiles.dat", std::string(512, '\0'));
  EXPECT_EQ(Run({"check"}).status, kOk);
}

TEST_F(Cli, AFifoIsRefusedNotWaitedOn) {
  fs::remove(dir / "sprav/bluda.dat");
  ASSERT_EQ(::mkfifo((dir / "sprav/bluda.dat").c_str(), 0644), 0);
  const Result r = Run({"check"});
  EXPECT_EQ(r.status, kBadData);
  EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}

TEST_F(Cli, NamesAreFoundAsTheWindowsSearchFindsThem) {
  dir.WriteUtf8("sprav/ingred.dat",
                "Крупы|Гречка (крупа)|0|3,4|12,6|68|343|11#\r\n"
                "Крупы|Гречка варёная|0|0,6|3,4|20|92|76#\r\n"
                "Ягоды|Ёжевика свежая|0|0,5|1,4|10|43|88#\r\n"
                "Овощи|Морковь|0|0,24|0,93|9,58|41|88,29#\r\n"
                "Овощи|Морковь молодая|0|0,2|0,9|8|35|89#\r\n");
  dir.WriteUtf8("sprav/bluda.dat", "СУП ГРЕЧНЕВЫЙ|ГРЕЧКА ВАРЁНАЯ|100|Варить|5|ПЕРВОЕ#\r\n");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* shown;  // in the output: the item used
    const char* err;    // in standard error
  } cases[] = {
      // Equal in capitals is taken at once, though another name holds it too.
      {{"meal", "морковь:100"}, kOk, "Морковь\t100", nullptr},
      {{"meal", "ГРЕЧКА ВАРЁНАЯ:100"}, kOk, "Гречка варёная\t100", nullptr},
      // One name holds it: used, and said so.
      {{"meal", "вар:100"},
       kOk,
       "Гречка варёная\t100",
       "tarvela-cli: ingredient 'вар' taken to be 'Гречка варёная'\n"},
      {{"meal", "ежевика:100"}, kOk, "Ёжевика свежая\t100", "taken to be 'Ёжевика свежая'"},
      {{"meal", "dish:гречнев:100"},
       kOk,
       "СУП ГРЕЧНЕВЫЙ\t100",
       "dish 'гречнев' taken to be 'СУП ГРЕЧНЕВЫЙ'"},
      {{"dish", "суп"}, kOk, "СУП ГРЕЧНЕВЫЙ (ПЕРВОЕ)", "taken to be 'СУП ГРЕЧНЕВЫЙ'"},
      // Several: offered, none used.
      {{"meal", "Гречка:80"},
       kBadData,
       nullptr,
       "no ingredient 'Гречка'; did you mean 'Гречка (крупа)', 'Гречка варёная'?"},
      {{"meal", "Щавель:80"}, kBadData, nullptr, "no ingredient 'Щавель'\n"},
      {{"dish", "борщ"}, kBadData, nullptr, "no dish 'борщ'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.shown) {
      EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    }
    if (c.err) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    } else {
      EXPECT_TRUE(r.err.empty()) << r.err;
    }
  }
}

TEST_F(Cli, OutputsRefuseWhatIsNotARegularFileAndDashIsStandardOutput) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export-csv", "ingredients", "-o", fifo.string()},
        {"page", "dish", "ТЕСТ", "-o", fifo.string()},
        {"export-csv", "dishes", "-o", "/dev/null"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const Result r = Run(args);
    EXPECT_EQ(r.status, kBadData);
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
  }
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  const Result page = Run({"page", "meal", "Морковь:100", "-o", "-"});
  ASSERT_EQ(page.status, kOk) << page.err;
  EXPECT_EQ(page.out.rfind("<", 0), 0u) << page.out;
  EXPECT_NE(page.out.find(W("Морковь")), std::string::npos);
  EXPECT_FALSE(fs::exists("-.htm"));
  EXPECT_FALSE(fs::exists("-"));
}

TEST_F(Cli, UsageErrorsAndBadDataHaveTheirExitStatuses) {
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{}, kUsage},
      {{"--help"}, kOk},
      {{"dish", "--help"}, kOk},
      {{"frobnicate"}, kUsage},
      {{"dish"}, kUsage},
      {{"dish", "a", "b"}, kUsage},
      {{"dish", "ТЕСТ", "--replace"}, kUsage},
      {{"check", "--bogus"}, kUsage},
      {{"meal", "Морковь"}, kUsage},
      {{"meal", "Морковь:abc"}, kUsage},
      {{"meal", "Морковь:0"}, kUsage},
      {{"meal", "Морковь:-50"}, kUsage},
      {{"meal", "Морковь:+50"}, kUsage},
      {{"meal", "Морковь:1e2"}, kUsage},
      {{"meal", "Морковь: 50"}, kUsage},
      {{"meal", "Морковь:50 "}, kUsage},
      {{"meal", "Морковь:1,2.5"}, kUsage},
      {{"meal", "Морковь:,"}, kUsage},
      // The mass dialog's rule: what reads as 0 is no mass, nor is more than 1 000 t.
      {{"meal", "Морковь:00"}, kUsage},
      {{"meal", "Морковь:0,0"}, kUsage},
      {{"meal", "Морковь:000"}, kUsage},
      {{"meal", "Морковь:1000000000,01"}, kUsage},
      {{"meal", "Морковь:1000000000"}, kOk},
      {{"meal", "Морковь:5,"}, kOk},
      {{"meal", "Морковь:,5"}, kOk},
      {{"meal", "Морковь:1/2"}, kUsage},
      {{"meal", "Морковь:2 ложки"}, kUsage},
      {{"meal", "dish:тест:2 ст. л."}, kUsage},
      {{"meal", "Морковь:2 шт."}, kBadData},
      {{"meal", "Морковь:2000000 кг"}, kUsage},
      {{"meal", "Щавель:2 шт."}, kBadData},
      {{"measures"}, kUsage},
      {{"measures", "Щавель"}, kBadData},
      {{"help", "frobnicate"}, kUsage},
      {{"help", "dish"}, kOk},
      {{"frobnicate", "ingredients", "in.csv"}, kUsage},
      {{"check", "--data"}, kUsage},
      {{"--json", "check"}, kUsage},
      {{"--json"}, kUsage},
      {{"dish", "ТЕСТ", "--output=x.htm"}, kUsage},
      {{"dish", "--", "ТЕСТ"}, kOk},
      {{"export-csv", "ingredients", "-o", "-"}, kOk},
      {{"check", "--json", "--data=" + dir.path().string()}, kOk},
      {{"page", "dish", "ТЕСТ"}, kUsage},
      {{"export-csv", "everything"}, kUsage},
      {{"dish", "НЕТ ТАКОГО"}, kBadData},
      {{"meal", "Щавель:100"}, kBadData},
      {{"import-csv", "ingredients", "/nonexistent.csv"}, kBadData},
      {{"--data", "/nonexistent", "check"}, kBadData},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args) << "\n" << r.err;
    if (c.args.empty()) {
      // Nothing asked: the usage, and how to learn more.
      EXPECT_EQ(r.err.rfind("usage: tarvela-cli [--data DIR] COMMAND", 0), 0u) << r.err;
      EXPECT_NE(r.err.find("import-csv"), std::string::npos) << r.err;
      EXPECT_TRUE(r.out.empty());
    } else if (c.status != kOk) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // one line
      EXPECT_EQ(r.err.rfind("tarvela-cli: ", 0), 0u) << r.err;
    }
    if (c.status == kUsage && c.args.size() == 2 && c.args[0] == "meal") {
      EXPECT_NE(r.err.find("'" + c.args[1] + "'"), std::string::npos) << r.err;
    }
  }
  // Nothing of the failures wrote anything: no page, no profile file.
  EXPECT_FALSE(fs::exists(dir / "profiles.dat"));
  EXPECT_FALSE(fs::exists(dir / U(W("НЕТ ТАКОГО.htm"))));
}

}  // namespace
}  // namespace tarvela::cli
