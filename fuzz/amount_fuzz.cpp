// Amounts and the measures file: never a crash, and no error but the file's
// own. An amount read at the start of a text reads the same on its own, lies
// within the text, keeps a range's middle between its ends, and shows as a
// text that reads back as it; a measures table that loads writes a file that
// loads as the same table.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "store/amount.h"
#include "store/measures.h"

using namespace tarvela;

namespace {

bool close(long double a, long double b) {
  return std::fabs(a - b) <= 0.0005L * std::fmax(1.0L, std::fabs(b));
}

void check_amount(std::string_view text) {
  const auto a = read_amount(text);
  const auto whole = parse_amount(text);
  if (whole) {
    fuzz::require(a.has_value(), "a whole amount is an amount at the start", text);
    fuzz::require(a->value == whole->value && a->unit == whole->unit, "the two readings agree",
                  text);
  }
  if (!a) return;
  fuzz::require(a->length > 0 && a->length <= text.size(), "the length lies within the text", text);
  fuzz::require(std::isfinite(a->value) && a->low <= a->value && a->value <= a->high,
                "a range's middle lies between its ends", text);
  fuzz::require(a->number_given || a->value == 1, "a unit alone is one of it", text);
  const auto alone = parse_amount(text.substr(0, a->length));
  fuzz::require(alone && alone->value == a->value && alone->unit == a->unit &&
                    alone->unit_given == a->unit_given,
                "what was taken reads the same on its own", text);
  if (a->unit_given && a->high < 1e15) {
    const std::string shown = format_amount(*a);
    const auto back = parse_amount(shown);
    fuzz::require(
        back && back->unit == a->unit && close(back->low, a->low) && close(back->high, a->high),
        "the amount as shown reads back", shown);
  }
}

void check_measures(std::string_view text) {
  Measures m;
  try {
    m = Measures::from_json(text);
  } catch (const MeasuresFormatError&) {
    return;
  }
  const std::string saved = m.to_json();
  Measures again;
  try {
    again = Measures::from_json(saved);
  } catch (const MeasuresFormatError&) {
    fuzz::fail("a saved table loads", saved);
  }
  fuzz::require(again.to_json() == saved, "a saved table loads as itself", saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_amount(text);
  check_measures(text);
  return 0;
}
