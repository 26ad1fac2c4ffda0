#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tarvela {

// All arithmetic is done on the x87 extended type; results depend on its
// 64-bit significand (a 53-bit product rounds 2.675 * 100 the other way).
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit x87 extended type");

// Reads decimal text with a decimal comma: blanks, sign, digits, optional
// comma and fraction, optional exponent, blanks. Raises EConvertError.
long double parse_decimal(std::string_view text);

// The general format with 15 significant digits and a decimal comma.
std::string format_decimal(long double value);

// The nearest multiple of 0.01; the product by 100 is taken at extended
// precision and an exact half goes to the even neighbour.
long double round_hundredths(long double value);

// Shorthand for what every window shows: format_decimal(round_hundredths(v)).
std::string format_hundredths(long double value);
// The same, and in reads_as what parse_decimal reads that text as, known
// without reading it.
std::string format_hundredths(long double value, long double& reads_as);
// What format_hundredths(value) reads as, without the text; it raises what
// format_hundredths raises.
long double hundredths_read_back(long double value);

// Checked arithmetic: a NaN raises EInvalidOp, an infinity EOverflow.
long double fp_check(long double value);
[[noreturn]] void fp_to_double_failed(long double value);
// Inline: it is taken for every value a window shows.
inline double fp_to_double(long double value) {
  const double d = static_cast<double>(value);
  if (!std::isfinite(d)) fp_to_double_failed(value);  // then value was not finite, or too large
  return d;
}
// a / b; a zero divisor raises EZeroDivide (or EInvalidOp for 0 / 0).
long double fp_div(long double a, long double b);

}  // namespace tarvela
