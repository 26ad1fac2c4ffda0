// Decimal text: never a crash nor an error other than the conversion error;
// a text that parses formats and parses back to the same value, and rounding
// to hundredths is idempotent and moves a value by at most half a hundredth.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "store/decimal.h"
#include "store/errors.h"

using namespace tarvela;

namespace {

bool parses(const std::string& text, long double& value) {
  try {
    value = parse_decimal(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

void check_value(long double v) {
  if (!std::isfinite(v)) return;
  const std::string shown = format_decimal(v);
  long double back = 0;
  fuzz::require(parses(shown, back), "format_decimal gave text parse_decimal refuses", shown);
  // 15 significant digits: the value comes back to that precision.
  const long double tolerance = std::fabs(v) * 1e-14L;
  fuzz::require(std::fabs(back - v) <= tolerance, "formatted value reads back different", shown);
  // Formatting is a fixed point after one round trip.
  fuzz::require(format_decimal(back) == shown, "formatting the read-back value differs", shown);

  if (std::fabs(v) < 1e15L) {
    const long double r = round_hundredths(v);
    fuzz::require(std::fabs(r - v) <= 0.005L + std::fabs(v) * 1e-17L,
                  "rounding moved a value by more than half a hundredth", shown);
    fuzz::require(round_hundredths(r) == r, "rounding is not idempotent", shown);
    long double reads_as = 0;
    const std::string hundredths = format_hundredths(v, reads_as);
    long double h = 0;
    fuzz::require(parses(hundredths, h), "format_hundredths gave unreadable text", hundredths);
    fuzz::require(std::memcmp(&h, &reads_as, 10) == 0,
                  "format_hundredths gave another value than its text reads as", hundredths);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  long double v = 0;
  if (parses(text, v)) check_value(v);
  // The same bytes taken as a number, so that every value is reached.
  // Only encodings that arithmetic yields: the x87 format's explicit integer
  // bit is set exactly when the exponent is not zero.
  if (size >= 10) {
    uint64_t significand = 0;
    uint16_t exponent = 0;
    std::memcpy(&significand, data, 8);
    std::memcpy(&exponent, data + 8, 2);
    exponent &= 0x7fff;
    if ((exponent != 0) == ((significand >> 63) != 0)) {
      long double raw = 0;
      std::memcpy(&raw, data, 10);
      check_value(raw);
    }
  }
  return 0;
}
