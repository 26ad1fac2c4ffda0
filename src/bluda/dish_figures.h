#pragma once

// The nutrition of a dish: each ingredient line's values for its mass and the
// six totals, as numbers and as the texts the dish window shows, from a dish
// and the ingredient catalogue. The dish window shows these figures; the
// calculator, the command line and whatever else needs a dish's nutrients
// compute them here, and so agree with the window to the byte.
//
// A line takes the first ingredient of its name (names compared through
// ru_upper). Each value per 100 g is divided by 100 and multiplied by the
// mass in extended precision, held as a double and rounded to hundredths; a
// line of no mass keeps the values per 100 g as they stand, and a line whose
// ingredient is not in the catalogue has no category and zeros. Each total is
// the sum of its column over the lines in order, held as a double after
// every addition, rounded to hundredths.
//
// What cannot be read as a number (a mass, a catalogue value) or computed (an
// overflow) stops the figures where the dish window stops: see DishFigures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bluda/dish.h"
#include "bluda/name_index.h"
#include "store/tables.h"
#include "store/totals.h"

namespace tarvela {

// The ingredient catalogue as the figures read it: the first row of each
// name (through ru_upper), with its category and its five values read once.
// Valid while the table is unchanged.
//
// The values are read when the index is built rather than for every line that
// uses them, so that a line reads one entry of the index and not its row:
// the totals of 20,000 dishes then take 91 ms, beside 88 ms for a plain
// computation with the values read once (bench_dish_figures).
class IngredientIndex {
 public:
  // The values in the order the dish window's grid shows them: fat, water,
  // carbohydrates, protein, kilocalories.
  static constexpr size_t kValues = 5;
  struct Ingredient {
    size_t row;                               // in the table
    std::string_view category;                // the row's own text
    std::array<long double, kValues> values;  // each as read, with "." taken as ","
    std::array<bool, kValues> readable;       // whether it reads as a number at all
  };

  explicit IngredientIndex(const TSprav& ingredients);
  // The keys point into the index's own text.
  IngredientIndex(const IngredientIndex&) = delete;
  IngredientIndex& operator=(const IngredientIndex&) = delete;

  const TSprav& table() const { return *table_; }
  // The ingredient of this name, which ru_upper has already folded; null for none.
  const Ingredient* lookup_folded(std::string_view key) const;
  // Its row.
  std::optional<RowView> find_folded(std::string_view key) const;
  // Whether the table has changed since the index was built.
  bool current() const { return revision_ == table_->revision(); }

 private:
  const TSprav* table_;
  uint64_t revision_;
  std::string names_;  // every name through ru_upper, one after another
  boost::unordered_flat_map<std::string_view, Ingredient, FoldedNameHash, FoldedNameEqual> by_name_;
};

// The index of ingred_sprav, built again only after the catalogue changed.
const IngredientIndex& ingredient_index();

// One ingredient line as the dish window's grid shows it.
struct LineFigures {
  std::string category;  // of the ingredient, "." shown as ","; empty when none matched
  std::string name;      // the line's ingredient through ru_upper
  // The mass as the dish holds it ("0" for none, once the totals are done)
  // and the five values for that mass.
  Totals shown;
  Amounts amounts;  // what those read as; complete once the totals are done
  // The line's ingredient is not in the catalogue: it has the cells of such a
  // line, and is shown as missing.
  bool missing = false;
};

struct DishFigures {
  std::vector<LineFigures> lines;  // one per line of the dish, in order
  Totals totals;                   // as the labels show them: the mass ends in "г."
  Amounts amounts;                 // what those read as, the mass without its unit
  // The names (through ru_upper) of the lines whose ingredient is not in the
  // catalogue, one a line, in order; kept with the lines skipped too.
  std::vector<std::string> missing;

  // Where the figures stopped, as the dish window stops. A failure in a line
  // (in_lines): the lines before it are done, the failing line holds its
  // name, mass and category and the values before the one that failed
  // scaled, the others as the catalogue holds them; the lines after it are
  // empty, and there are no totals. A failure in the totals: every line is
  // done, the empty texts read as "0", and there are no totals.
  std::exception_ptr error;
  bool in_lines = false;
  size_t failed_line = 0;

  bool ok() const { return !error; }
  // Raises the failure, if there was one.
  void rethrow_if_failed() const {
    if (error) std::rethrow_exception(error);
  }
};

// What the windows and the command line say of lines whose ingredient is
// missing (Windows-1251): «Не найдено в справочнике: 2 ингр.», and the names
// «Нет в справочнике ингредиентов: МОЛОКО, РИС»; empty for none.
std::string missing_count_text(const std::vector<std::string>& missing);
std::string missing_names_text(const std::vector<std::string>& missing);
// What a missing line's tool tip says.
std::string missing_line_text();

// Whether the figures hold the lines, or only the totals (their texts and
// numbers, and a failure as it would be with the lines; `lines` stays empty).
enum class FigureLines { Shown, Skipped };

// The figures of the dish from the catalogue. Raises nothing: a failure is
// in the result.
DishFigures dish_figures(const Dish& dish, const IngredientIndex& ingredients,
                         FigureLines lines = FigureLines::Shown);

}  // namespace tarvela
