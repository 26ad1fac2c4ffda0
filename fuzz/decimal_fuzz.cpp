// Decimal text: never a crash nor an error other than the conversion error;
// a text is refused exactly when its own reading (below) says it is not a
// number or its value is beyond the range; a text that parses formats and
// parses back to the same value, and rounding to hundredths is idempotent
// and moves a value by at most half a hundredth.

#include <algorithm>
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

// The text read by the grammar alone: whether it is decimal text, and if so
// whether its value is 0 or, for a value clearly inside the extended range,
// its decimal magnitude (the power of ten of its first significant digit).
enum class Reading { NotANumber, Zero, InRange, NearTheEnds };

Reading read_by_grammar(const std::string& s) {
  size_t i = 0;
  const size_t n = s.size();
  auto digit = [&](size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
  while (i < n && s[i] == ' ') ++i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa = 0;
  long long magnitude = 0;
  bool significant = false;
  long long int_digits = 0;
  for (; digit(i); ++i, ++mantissa, ++int_digits) {
    if (!significant && s[i] != '0') {
      significant = true;
      magnitude = -int_digits;  // corrected by the count of integer digits below
    }
  }
  if (significant) magnitude += int_digits - 1;
  if (i < n && s[i] == ',') {
    ++i;
    ++mantissa;
    for (long long k = 1; digit(i); ++i, ++k)
      if (!significant && s[i] != '0') {
        significant = true;
        magnitude = -k;
      }
  }
  if (mantissa == 0) return Reading::NotANumber;
  long long exponent = 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    for (; digit(i); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  while (i < n && s[i] == ' ') ++i;
  if (i != n) return Reading::NotANumber;
  if (!significant) return Reading::Zero;
  // The extended type holds about 3,6E-4951 to 1,19E4932.
  const long long m = magnitude + exponent;
  return m > -4940 && m < 4931 ? Reading::InRange : Reading::NearTheEnds;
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
  const bool parsed = parses(text, v);
  switch (read_by_grammar(text)) {
    case Reading::NotANumber:
      fuzz::require(!parsed, "a text that is not decimal text parsed", text);
      break;
    case Reading::Zero:
      fuzz::require(parsed && v == 0, "a text of zero digits did not read as 0", text);
      break;
    case Reading::InRange:
      fuzz::require(parsed && v != 0, "a text whose value is in range was refused", text);
      break;
    case Reading::NearTheEnds:
      break;
  }
  if (parsed) check_value(v);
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
