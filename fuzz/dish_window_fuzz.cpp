// The dish window and the calculator over a random small catalogue: showing
// every dish and adding ingredients and dishes to a meal raises nothing but
// the program's own errors, each dish's figures computed directly are what
// the window shows, and a computed total is a number.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bluda/bluda_unit.h"
#include "bluda/dish.h"
#include "bluda/dish_figures.h"
#include "calc/calc_unit.h"
#include "fakes.h"
#include "fuzz_common.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/tables.h"

using namespace tarvela;

namespace {

// Few names, so that dish lines find their ingredients; numbers of every
// kind a catalogue holds, good and bad.
const char* const kNames[] = {"A", "B", "AB", "\xC0", "\xE0", "a b", ""};
const char* const kNumbers[] = {"0",      "1",   "2,5", "100",   "-3",    "1e300",
                                "1E4932", "abc", "",    "0,001", "0,005", "99999999999",
                                "2.675",  " 7 ", "1,",  ",5",    "1,2,3", "-0"};

std::string pick(FuzzedDataProvider& in, const char* const* pool, size_t n) {
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) return in.ConsumeRandomLengthString(8);
  return pool[in.ConsumeIntegralInRange<size_t>(0, n - 1)];
}
std::string name(FuzzedDataProvider& in) {
  return pick(in, kNames, std::size(kNames));
}
std::string number(FuzzedDataProvider& in) {
  return pick(in, kNumbers, std::size(kNumbers));
}

// Runs a handler as the user's action would: the program's own errors are
// what the user sees in a message; anything else escapes and is a finding.
template <typename F>
void act(F f) {
  try {
    f();
  } catch (const Exception&) {
  }
}

std::string error_of(const DishFigures& figures) {
  try {
    figures.rethrow_if_failed();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  testing::Fakes fakes;
  testing::ProgramDir dir;

  std::vector<TSpravRow> ingredients;
  for (int i = in.ConsumeIntegralInRange(0, 6); i > 0; --i) {
    TSpravRow row{name(in), name(in)};
    for (int f = in.ConsumeIntegralInRange(0, 7); f > 0; --f) row.push_back(number(in));
    ingredients.push_back(std::move(row));
  }
  normalise_ingredients(ingredients);
  pad_ingredients(ingredients);
  std::vector<TSpravRow> dishes;
  for (int d = in.ConsumeIntegralInRange(0, 4); d > 0; --d) {
    TSpravRow row{name(in)};
    for (int l = in.ConsumeIntegralInRange(0, 4); l > 0; --l) {
      row.push_back(name(in));
      row.push_back(number(in));
    }
    for (int f = in.ConsumeIntegralInRange(0, 3); f > 0; --f) row.push_back(number(in));
    dishes.push_back(std::move(row));
  }
  ingred_sprav.assign(std::move(ingredients));
  ingred_sprav.set_load_state(LoadState::Loaded);
  bluda_sprav.assign(std::move(dishes));
  bluda_sprav.set_load_state(LoadState::Loaded);

  edit_massa_form = new Tedit_massa_form;
  add_ingred_form = new Tadd_ingred_form;
  bludo_form = new Tbludo_form;
  calc_form = new Tcalc_form;

  act([] { bludo_form->FormShow(); });
  for (int i = 0; i < static_cast<int>(bludo_form->ListBox1.Items().size()); ++i) {
    bludo_form->ListBox1.SetItemIndex(i);
    std::string shown_error;
    try {
      bludo_form->ListBox1Click();
    } catch (const Exception& e) {
      shown_error = e.what();
    }
    // The dish's figures computed directly, with its lines and without, are
    // what the window shows: the same totals, or the same failure.
    const int index = bludo_form->BludoAtListItem(i);
    const std::optional<Dish> row =
        index >= 0 ? dish_from_row(bluda_sprav[static_cast<size_t>(index)]) : std::nullopt;
    for (const FigureLines lines : {FigureLines::Shown, FigureLines::Skipped}) {
      const DishFigures figures = dish_figures(row ? *row : Dish{}, ingredient_index(), lines);
      fuzz::require(error_of(figures) == shown_error, "the figures fail as the window does",
                    shown_error);
      if (figures.ok() && !(figures.totals == bludo_form->ShownTotals()))
        fuzz::fail("the figures' totals differ from the window's", figures.totals.kcal);
    }
  }

  act([] { calc_form->FormShow(); });
  for (int step = in.ConsumeIntegralInRange(0, 6); step > 0; --step) {
    const bool dish = in.ConsumeBool();
    ui::StringGrid& grid = dish ? calc_form->StringGrid2 : calc_form->StringGrid1;
    const int row = in.ConsumeIntegralInRange(0, grid.RowCount());
    const std::string mass = number(in);
    fakes.runner->Queue(*edit_massa_form, [mass](ui::Form&) {
      edit_massa_form->Edit1.SetText(mass);
      edit_massa_form->Close();
    });
    act([&] { grid.UserSelect(0, row); });
    act([&] { (dish ? calc_form->SpeedButton2 : calc_form->SpeedButton1).UserClick(); });
    if (in.ConsumeIntegralInRange(0, 4) == 0) act([] { calc_form->SpeedButton3.UserClick(); });
  }
  const Totals shown = calc_form->ShownTotals();
  for (const std::string* total :
       {&shown.mass, &shown.fat, &shown.protein, &shown.carbohydrates, &shown.water, &shown.kcal}) {
    if (total->empty()) continue;
    try {
      parse_decimal(*total);
    } catch (const EConvertError&) {
      fuzz::fail("a total that is not a number", *total);
    }
  }

  delete calc_form;
  delete bludo_form;
  delete add_ingred_form;
  delete edit_massa_form;
  calc_form = nullptr;
  bludo_form = nullptr;
  add_ingred_form = nullptr;
  edit_massa_form = nullptr;
  return 0;
}
