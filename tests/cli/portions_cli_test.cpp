// tarvela-cli and the portions: a dish's figures per portion, a dish scaled
// without saving, meal items by portions, and the check of portions.json.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bluda/portions.h"
#include "cli/cli.h"
#include "fakes.h"

namespace tarvela::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kIngredients =
    "Мясо|Говядина|0|11,46|18,86|0|192|69,37#\r\n"
    "Напитки|Вода|0|0|0|0|0|100#\r\n";
// A borscht for 8, as the starting catalogue has it in short.
constexpr const char* kDishes =
    "БОРЩ|ГОВЯДИНА|500|ВОДА|2500|Варить|120|ПЕРВОЕ#\r\n"
    "БУЛЬОН|ГОВЯДИНА|300|ВОДА|1500|Варить|90|ПЕРВОЕ#\r\n";

struct Result {
  int status;
  std::string out, err;
};

class CliPortions : public ::testing::Test {
 protected:
  void SetUp() override {
    dish_portions.reset();
    dir.WriteUtf8("sprav/ingred.dat", kIngredients);
    dir.WriteUtf8("sprav/bluda.dat", kDishes);
    dir.WriteBytes("sprav/portions.json", R"({"БОРЩ": 8})");
  }
  void TearDown() override { dish_portions.reset(); }
  Result Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run(args, dir.path().string(), out, err);
    return {status, out.str(), err.str()};
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

TEST_F(CliPortions, ADishWithACountPrintsWhatOnePortionHolds) {
  const Result r = Run({"dish", "борщ"});
  ASSERT_EQ(r.status, kOk) << r.err;
  EXPECT_NE(r.out.find("Общая масса блюда: 3000г.\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("на порцию (1 из 8): Общая масса блюда: 375, Жиры: 7,16, Белки: 11,79, "
                       "Углеводы: 0, Вода: 355,86, ККал: 120\n"),
            std::string::npos)
      << r.out;

  const json doc = json::parse(Run({"dish", "БОРЩ", "--json"}).out);
  EXPECT_EQ(doc["portions"], 8);
  EXPECT_EQ(doc["per_portion"], (json{{"mass", 375},
                                      {"fat", 7.16},
                                      {"protein", 11.79},
                                      {"carbohydrates", 0},
                                      {"water", 355.86},
                                      {"kcal", 120}}));

  // Without a count nothing is said of portions.
  const Result plain = Run({"dish", "бульон"});
  EXPECT_EQ(plain.out.find("на порцию"), std::string::npos) << plain.out;
  const json plain_doc = json::parse(Run({"dish", "бульон", "--json"}).out);
  EXPECT_TRUE(plain_doc["portions"].is_null());
  EXPECT_TRUE(plain_doc["per_portion"].is_null());
}

TEST_F(CliPortions, ScalePrintsTheScaledDishAndSavesNothing) {
  const std::string before = dir.Read("sprav/bluda.dat");
  struct Case {
    const char* scale;
    const char* line;   // the beef line as printed
    const char* mass;   // the total
    const char* count;  // the portions that follow
  };
  const Case cases[] = {
      {"2x", "ГОВЯДИНА\tМясо\t1000\t", "6000г.", "(1 из 16)"},
      {"4p", "ГОВЯДИНА\tМясо\t250\t", "1500г.", "(1 из 4)"},
      {"1500g", "ГОВЯДИНА\tМясо\t250\t", "1500г.", "(1 из 4)"},
      {"4п", "ГОВЯДИНА\tМясо\t250\t", "1500г.", "(1 из 4)"},
  };
  for (const Case& c : cases) {
    const Result r = Run({"dish", "БОРЩ", "--scale", c.scale});
    ASSERT_EQ(r.status, kOk) << c.scale << ": " << r.err;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << c.scale << "\n" << r.out;
    EXPECT_NE(r.out.find(std::string("Общая масса блюда: ") + c.mass), std::string::npos)
        << c.scale << "\n"
        << r.out;
    EXPECT_NE(r.out.find(c.count), std::string::npos) << c.scale << "\n" << r.out;
  }
  EXPECT_EQ(dir.Read("sprav/bluda.dat"), before);
  EXPECT_EQ(dir.Read("sprav/portions.json"), R"({"БОРЩ": 8})");

  const json doc = json::parse(Run({"dish", "БОРЩ", "--scale", "2x", "--json"}).out);
  EXPECT_EQ(doc["portions"], 16);
  EXPECT_EQ(doc["totals"]["mass"], 6000);

  // Portions of a dish without a count cannot be had.
  const Result no_count = Run({"dish", "бульон", "--scale", "2p"});
  EXPECT_EQ(no_count.status, kBadData);
  EXPECT_NE(no_count.err.find("не задано число порций"), std::string::npos) << no_count.err;
  for (const char* bad : {"2", "0x", "100p", "-1g", "двa"}) {
    const Result r = Run({"dish", "БОРЩ", "--scale", bad});
    EXPECT_EQ(r.status, kUsage) << bad;
    EXPECT_NE(r.err.find("--scale"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Run({"dish", "БОРЩ", "--scale", "2x", "--per100"}).status, kUsage);
  EXPECT_EQ(Run({"meal", "dish:БОРЩ:100", "--scale", "2x"}).status, kUsage);
}

TEST_F(CliPortions, AMealItemMayGiveADishInPortions) {
  const Result r = Run({"meal", "dish:борщ:2п", "Вода:100"});
  ASSERT_EQ(r.status, kOk) << r.err;
  EXPECT_NE(r.out.find("БОРЩ\t750\t"), std::string::npos) << r.out;  // a quarter of 3 000 g

  const json doc = json::parse(Run({"meal", "dish:БОРЩ:1,5p", "--json"}).out);
  EXPECT_EQ(doc["items"][0]["mass"], 562.5);
  EXPECT_EQ(doc["items"][0]["portions"], 1.5);
  const json grams = json::parse(Run({"meal", "dish:БОРЩ:375", "--json"}).out);
  EXPECT_EQ(grams["items"][0]["portions"], 1);

  const Result no_count = Run({"meal", "dish:бульон:2п"});
  EXPECT_EQ(no_count.status, kBadData);
  EXPECT_NE(no_count.err.find("has no count of portions"), std::string::npos) << no_count.err;
  EXPECT_EQ(Run({"meal", "dish:БОРЩ:0п"}).status, kUsage);
  EXPECT_EQ(Run({"meal", "dish:БОРЩ:двап"}).status, kUsage);
}

TEST_F(CliPortions, CheckReportsCountsOfNoDishAndWhatTheFileCannotHold) {
  EXPECT_EQ(Run({"check"}).status, kOk);

  dir.WriteBytes("sprav/portions.json", R"({"БОРЩ": 8, "ЩИ": 6, "БУЛЬОН": 0})");
  const Result r = Run({"check"});
  EXPECT_EQ(r.status, kBadData);
  EXPECT_NE(r.out.find("sprav/portions.json: 'ЩИ' is no dish of sprav/bluda.dat\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("sprav/portions.json: 'БУЛЬОН': 0 is not a count of 1 to 99\n"),
            std::string::npos)
      << r.out;

  dir.WriteBytes("sprav/portions.json", "{\"БОРЩ\": 8,");
  const Result damaged = Run({"check", "--json"});
  EXPECT_EQ(damaged.status, kBadData);
  const json doc = json::parse(damaged.out);
  ASSERT_EQ(doc["problems"].size(), 1u) << damaged.out;
  EXPECT_EQ(doc["problems"][0]["file"], "sprav/portions.json");
  EXPECT_EQ(doc["problems"][0]["problem"].get<std::string>().rfind("not read: ", 0), 0u);

  // A damaged file never stops the figures: they come without a count.
  const Result dish = Run({"dish", "БОРЩ"});
  EXPECT_EQ(dish.status, kOk);
  EXPECT_NE(dish.err.find("portions.json повреждён"), std::string::npos) << dish.err;
  EXPECT_EQ(dish.out.find("на порцию"), std::string::npos);
  EXPECT_EQ(dir.Read("sprav/portions.json"), "{\"БОРЩ\": 8,")
      << "a command that reads writes nothing";
}

}  // namespace
}  // namespace tarvela::cli
