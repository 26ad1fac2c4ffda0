// Portions: the counts beside the catalogue and how they follow the dishes,
// what one portion holds, and a dish scaled to portions or a mass.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bluda/portions.h"
#include "fakes.h"
#include "store/errors.h"
#include "store/tables.h"

namespace tarvela {
namespace {

using nlohmann::json;
using testing::ProgramDir;
using testing::U;
using testing::W;

class PortionsFile : public ::testing::Test {
 protected:
  void SetUp() override { dish_portions.reset(); }
  void TearDown() override { dish_portions.reset(); }
  void Dishes(std::string_view utf8) {
    dir.WriteUtf8("sprav/bluda.dat", utf8);
    LoadBluda();
  }
  json File() const { return json::parse(dir.Read("sprav/portions.json")); }
  std::optional<int> Count(std::string_view utf8) const { return dish_portions.count(W(utf8)); }

  ProgramDir dir;
};

TEST_F(PortionsFile, ASavedCountReadsBackAndIsFoundWhateverTheCase) {
  Dishes("БОРЩ|ВОДА|2500|||ПЕРВОЕ#\r\n");
  EXPECT_EQ(dish_portions.load(), "");
  EXPECT_EQ(Count("БОРЩ"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir / "sprav/portions.json"));

  dish_portions.saved("", W("БОРЩ"), 8);
  EXPECT_EQ(File(), (json{{"БОРЩ", 8}}));
  dish_portions.reset();
  EXPECT_EQ(dish_portions.load(), "");
  EXPECT_EQ(Count("борщ"), 8);
}

TEST_F(PortionsFile, CountsFollowRenamesNewDishesAndDeletes) {
  Dishes("БОРЩ|ВОДА|2500|||#\r\nЩИ|ВОДА|2500|||#\r\n");
  dish_portions.saved("", W("БОРЩ"), 8);
  dish_portions.saved("", W("ЩИ"), 6);

  // Renamed in the catalogue, then saved under the new name.
  bluda_sprav.set_field(0, 0, W("БОРЩ УКРАИНСКИЙ"));
  dish_portions.saved(W("БОРЩ"), W("БОРЩ УКРАИНСКИЙ"), 8);
  EXPECT_EQ(File(), (json{{"БОРЩ УКРАИНСКИЙ", 8}, {"ЩИ", 6}}));

  // A count cleared in the editor goes from the file.
  dish_portions.saved(W("ЩИ"), W("ЩИ"), std::nullopt);
  EXPECT_EQ(File(), (json{{"БОРЩ УКРАИНСКИЙ", 8}}));

  bluda_sprav.erase(0);
  dish_portions.deleted(W("БОРЩ УКРАИНСКИЙ"));
  EXPECT_EQ(File(), json::object());
}

TEST_F(PortionsFile, ANameStillBorneByAnotherDishKeepsItsCount) {
  // Two dishes of one name share its count.
  Dishes("КОТЛЕТЫ|ВОДА|1|||#\r\nКОТЛЕТЫ|ВОДА|2|||#\r\n");
  dish_portions.saved("", W("КОТЛЕТЫ"), 10);
  bluda_sprav.erase(0);
  dish_portions.deleted(W("КОТЛЕТЫ"));
  EXPECT_EQ(Count("КОТЛЕТЫ"), 10);

  bluda_sprav.set_field(0, 0, W("ТЕФТЕЛИ"));
  bluda_sprav.push_back({W("КОТЛЕТЫ"), W("ВОДА"), "3", "", "", ""});
  dish_portions.saved(W("КОТЛЕТЫ"), W("ТЕФТЕЛИ"), 5);
  EXPECT_EQ(File(), (json{{"КОТЛЕТЫ", 10}, {"ТЕФТЕЛИ", 5}}));
}

TEST_F(PortionsFile, ASaveThatChangesNoCountWritesNothing) {
  Dishes("БОРЩ|ВОДА|2500|||#\r\n");
  dish_portions.saved(W("БОРЩ"), W("БОРЩ"), std::nullopt);
  dish_portions.deleted(W("ЩИ"));
  EXPECT_FALSE(std::filesystem::exists(dir / "sprav/portions.json"));
}

TEST_F(PortionsFile, EntriesItCannotUseAreReportedOnceAndTheFileKept) {
  const std::string bytes =
      R"({"БОРЩ": 8, "ЩИ": 0, "УХА": 6.5, "ПЛОВ": "6", "SUSHI 寿司": 4, "борщ": 7})";
  dir.WriteBytes("sprav/portions.json", bytes);
  Dishes("БОРЩ|ВОДА|2500|||#\r\n");
  const std::string problem = U(dish_portions.load());
  EXPECT_NE(problem.find("portions.json повреждён"), std::string::npos) << problem;
  EXPECT_NE(problem.find("ещё 4"), std::string::npos) << problem;
  EXPECT_EQ(dish_portions.counts().size(), 1u);
  EXPECT_EQ(Count("БОРЩ"), 8);

  const PortionEntries entries = read_portion_entries(json::parse(bytes));
  EXPECT_EQ(entries.problems.size(), 5u);

  dish_portions.saved(W("БОРЩ"), W("БОРЩ"), 9);
  EXPECT_EQ(dir.Read("sprav/portions.json.bak"), bytes);
  EXPECT_EQ(File(), (json{{"БОРЩ", 9}}));
}

TEST(PortionsText, TheFieldTakesAWholeNumberFrom1To99) {
  EXPECT_EQ(parse_portions("8"), 8);
  EXPECT_EQ(parse_portions("99"), 99);
  EXPECT_EQ(parse_portions("01"), 1);
  for (const char* bad : {"", "0", "100", "-1", "2,5", " 4", "x"})
    EXPECT_EQ(parse_portions(bad), std::nullopt) << bad;
  EXPECT_EQ(portions_text(8), "8");
  EXPECT_EQ(portions_text(std::nullopt), "");
}

TEST(PerPortion, EachTotalDividedByTheCountAndRoundedToHundredths) {
  const Totals borscht{W("4526г."), "109,58", "126,81", "162,5", "4091,48", "2115,33"};
  EXPECT_EQ(per_portion(borscht, 8),
            (Totals{"565,75", "13,7", "15,85", "20,31", "511,44", "264,42"}));
  EXPECT_EQ(per_portion(borscht, 1).mass, "4526");
  EXPECT_EQ(per_portion({"0", "0", "0", "0", "0", "0"}, 4).kcal, "0");
}

TEST(ScaleTarget, ReadsTimesPortionsAndGrams) {
  using K = ScaleTarget::Kind;
  struct Case {
    const char* text;
    K kind;
    long double value;
  };
  const Case good[] = {
      {"2x", K::Times, 2},          {"0,5x", K::Times, 0.5L},  {"1.5x", K::Times, 1.5L},
      {"4p", K::Portions, 4},       {"1500g", K::Grams, 1500}, {"2п", K::Portions, 2},
      {"750,5г", K::Grams, 750.5L}, {"3х", K::Times, 3},
  };
  for (const Case& c : good) {
    const auto t = parse_scale_target(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->kind, c.kind) << c.text;
    EXPECT_EQ(t->value, c.value) << c.text;
  }
  for (const char* bad :
       {"", "2", "x", "0x", "0g", "0p", "100p", "1,5p", "-2x", "2 x", ",5x", "2xx", "1e3g", "2y"})
    EXPECT_FALSE(parse_scale_target(bad)) << bad;
}

TEST(ScaleFactor, PortionsNeedACountAndMassNeedsAMass) {
  EXPECT_EQ(scale_factor({ScaleTarget::Kind::Times, 2}, 4526, std::nullopt), 2);
  EXPECT_EQ(scale_factor({ScaleTarget::Kind::Portions, 4}, 4526, 8), 0.5L);
  EXPECT_EQ(scale_factor({ScaleTarget::Kind::Grams, 2263}, 4526, std::nullopt), 0.5L);
  EXPECT_THROW(scale_factor({ScaleTarget::Kind::Portions, 4}, 4526, std::nullopt), Exception);
  EXPECT_THROW(scale_factor({ScaleTarget::Kind::Grams, 100}, 0, 8), Exception);
}

TEST(ScaledPortions, TheCountFollowsTheDish) {
  using K = ScaleTarget::Kind;
  EXPECT_EQ(scaled_portions({K::Portions, 4}, 0.5L, 8), 4);
  EXPECT_EQ(scaled_portions({K::Portions, 4}, 0.5L, std::nullopt), 4);
  EXPECT_EQ(scaled_portions({K::Times, 2}, 2, 8), 16);
  EXPECT_EQ(scaled_portions({K::Grams, 1000}, 1000.0L / 4526, 8), 2);  // 1,77 portions
  EXPECT_EQ(scaled_portions({K::Times, 0.01L}, 0.01L, 8), 1);
  EXPECT_EQ(scaled_portions({K::Times, 50}, 50, 8), 99);
  EXPECT_EQ(scaled_portions({K::Grams, 1000}, 0.5L, std::nullopt), std::nullopt);
}

TEST(ScaleMasses, WholeGramsWhenTheDishHasThemElseTenthsAndNoLineToNothing) {
  struct Case {
    std::vector<std::string> masses;
    long double factor;
    std::vector<std::string> scaled;
  };
  const Case cases[] = {
      // Borscht for 8 made for 4.
      // 0,5 and 7,5 to even, but a line with a mass keeps at least a gram of it.
      {{"500", "2500", "1", "15"}, 0.5L, {"250", "1250", "1", "8"}},
      {{"1", "400"}, 0.1L, {"1", "40"}},
      {{"500", "2500", "1", "15"}, 2, {"1000", "5000", "2", "30"}},
      {{"300", "155"}, 1.0L / 3, {"100", "52"}},
      // One mass with a fraction: all of them to a tenth.
      {{"125,5", "300"}, 0.5L, {"62,8", "150"}},  // 62,75 to even
      {{"0,3", "10"}, 1.0L / 3, {"0,1", "3,3"}},
      {{"0,1", "10"}, 0.1L, {"0,1", "1"}},  // at least a tenth
      {{"", "100"}, 2, {"", "200"}},        // an empty mass stays empty
      {{"0", "100"}, 3, {"0", "300"}},
      {{}, 2, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(scale_masses(c.masses, c.factor), c.scaled);
  EXPECT_THROW(scale_masses({"сто"}, 2), EConvertError);
}

}  // namespace
}  // namespace tarvela
