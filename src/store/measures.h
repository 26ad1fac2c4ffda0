#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/amount.h"
#include "store/tables.h"

namespace tarvela {

// Household measures: how many grams a spoon, a glass or a piece of a food
// weighs. They live in sprav/measures.json beside the catalogue (UTF-8 JSON;
// ingred.dat keeps its format) and are looked up for a food by its name
// first, then by a name rule (the name's start, «Мука…»), then by its
// category.
//
// The file:
//   {"format": 1,
//    "foods":      {"Яйцо куриное": {"шт.": 55, "note": "среднее, без скорлупы"}},
//    "name_rules": {"Мука…": {"ст. л.": 25, "стакан": 130}},
//    "categories": {"Молочные продукты": {"мл": 1.03}}}
// Each measure is the grams of one of the unit under its canonical name
// (unit_name); «мл» is the density, grams per millilitre, from which «л» and
// «стакан» (200 мл) follow where they are not given.
//
// Names in this interface are Windows-1251, as the catalogue holds them, and
// compared through ru_upper.

inline constexpr const char* kMeasuresFile = "sprav/measures.json";
// A glass of the Russian kitchen tables: the faceted glass to its rim line.
inline constexpr long double kGlassMillilitres = 200;

enum class MeasureScope { Food, NameRule, Category };

struct MeasureSet {
  MeasureScope scope = MeasureScope::Food;
  std::string name;  // the food, the rule's start (without «…»), or the category
  std::map<Unit, long double> grams;
  std::string note;
};

// Where a food's measure comes from.
struct FoundMeasure {
  Unit unit = Unit::Gram;
  long double grams = 0;
  MeasureScope scope = MeasureScope::Food;
  std::string from;      // the name of the set it was found in
  bool derived = false;  // worked out from the density («л», «стакан»)
};

// A file that is no measures table; its text is Windows-1251.
class MeasuresFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Measures {
 public:
  // Reads the file's UTF-8 text; raises MeasuresFormatError on anything that
  // is not a measures table (a name or a figure that cannot be read included).
  static Measures from_json(std::string_view utf8);
  std::string to_json() const;

  const std::vector<MeasureSet>& sets() const { return sets_; }
  bool empty() const { return sets_.empty(); }

  // The grams of one unit of a food (never for г and кг, which need none).
  std::optional<FoundMeasure> find(std::string_view name, std::string_view category,
                                   Unit unit) const;
  // Every measure the food has, in unit order.
  std::vector<FoundMeasure> measures_of(std::string_view name, std::string_view category) const;
  // The food's own note (the size its piece stands for), or empty.
  std::string note_of(std::string_view name) const;

  // The food's own measure, added or changed; grams must be above zero.
  void set_food_measure(std::string_view name, Unit unit, long double grams);
  // Removes the food's own measure; false when it had none.
  bool remove_food_measure(std::string_view name, Unit unit);
  // Keeps the food's own measures in step with the catalogue.
  void rename_food(std::string_view old_name, std::string_view new_name);
  void remove_food(std::string_view name);
  // Removes the food's own measures and hands them back, for an undo.
  std::optional<MeasureSet> take_food(std::string_view name);
  void add_set(MeasureSet set);

  uint64_t revision() const { return revision_; }
  bool unsaved_changes() const { return revision_ != saved_revision_; }
  void mark_saved() { saved_revision_ = revision_; }

 private:
  MeasureSet* food_set(std::string_view name);
  // The sets that speak for a food, in the order they are asked.
  std::vector<const MeasureSet*> sets_for(std::string_view name, std::string_view category) const;
  void touch() { ++revision_; }

  std::vector<MeasureSet> sets_;
  uint64_t revision_ = 0;
  uint64_t saved_revision_ = 0;
};

// An amount as grams of a food: «2 ст. л.» of flour is 50. The message, when
// there are no grams, is Windows-1251 and ready to show: «Для «Мука
// пшеничная» нет меры «шт.».».
struct AmountGrams {
  std::optional<long double> grams;
  std::string message;
};
AmountGrams amount_grams(const Measures& measures, std::string_view name, std::string_view category,
                         const Amount& amount);
std::string missing_measure_message(std::string_view name, Unit unit);

// What a check of the table finds: food sets whose food is not in the
// catalogue, categories no food has, rules no name starts with. Windows-1251.
std::vector<std::string> measures_problems(const Measures& measures, const TSprav& ingred);

// The run's table and its file (prog_path / kMeasuresFile), a side file: a
// missing file is an empty table; a damaged one leaves the table empty and
// raises EInOutError once to say so, and the first save keeps it beside as
// measures.json.bak. A file whose load was skipped is never written over.
extern Measures measures;
extern LoadState measures_load_state;
void LoadMeasures();
void SaveMeasures();

}  // namespace tarvela
