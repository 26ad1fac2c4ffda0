#include "decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "errors.h"

namespace tarvela {
namespace {

[[noreturn]] void not_a_number(std::string_view text) {
  std::string msg = "'";
  msg.append(text);
  msg += "' is not a valid floating point value";
  throw EConvertError(msg);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// 10^0 .. 10^27: every one of them is exact at extended precision (5^27 < 2^64).
constexpr int kExactPowers = 28;
struct PowersOfTen {
  long double p[kExactPowers];
  constexpr PowersOfTen() : p() {
    long double v = 1.0L;
    for (int i = 0; i < kExactPowers; ++i) {
      p[i] = v;
      v *= 10.0L;
    }
  }
};
constexpr PowersOfTen kPowersOfTen;

// value * 10^scale in steps of exact powers of ten, so that a scale of up to
// 27 is one correctly rounded step and a larger one never needs a power
// beyond the type's range while the result is inside it.
long double scale_by_ten(long double value, long long scale) {
  constexpr long long kStep = kExactPowers - 1;
  while (scale > 0 && std::isfinite(value) && value != 0.0L) {
    const long long step = std::min(scale, kStep);
    value *= kPowersOfTen.p[step];
    scale -= step;
  }
  while (scale < 0 && value != 0.0L) {
    const long long step = std::min(-scale, kStep);
    value /= kPowersOfTen.p[step];
    scale += step;
  }
  return value;
}

}  // namespace

long double parse_decimal(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  // Digits beyond the first 28 significant ones change the value by less than
  // 1e-27 of it, far below the type's precision: they only count for the
  // scale, so that a long text of digits in range reads as its value.
  constexpr long double kKeptDigits = 1e27L;
  long double value = 0.0L;
  long long scale = 0;
  size_t mantissa_bytes = 0;
  while (i < n && is_digit(s[i])) {
    if (value < kKeptDigits)
      value = value * 10.0L + (s[i] - '0');
    else
      ++scale;
    ++i;
    ++mantissa_bytes;
  }
  if (i < n && s[i] == ',') {
    ++i;
    ++mantissa_bytes;
    while (i < n && is_digit(s[i])) {
      if (value < kKeptDigits) {
        value = value * 10.0L + (s[i] - '0');
        --scale;
      }
      ++i;
    }
  }
  if (mantissa_bytes == 0) not_a_number(s);

  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool exp_negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
    // Every digit is read; an exponent this large already puts any value
    // beyond the range or below the least subnormal, so it saturates there.
    constexpr long long kFarExponent = 1'000'000'000;
    long long exponent = 0;
    while (i < n && is_digit(s[i]))
      exponent = std::min(exponent * 10 + (s[i++] - '0'), kFarExponent);
    scale += exp_negative ? -exponent : exponent;
  }
  while (i < n && s[i] == ' ') ++i;
  if (i != n) not_a_number(s);

  value = scale_by_ten(value, scale);
  if (!std::isfinite(value)) not_a_number(s);
  return negative ? -value : value;
}

std::string format_decimal(long double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0.0L) return "0";

  // 15 significant digits, correctly rounded from the binary value.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14Le", v);
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; *p && *p != 'e'; ++p)
    if (is_digit(*p)) digits += *p;
  const int exp10 = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exp10 >= -5 && exp10 < 15) {
    if (exp10 >= 0) {
      const size_t int_len = static_cast<size_t>(exp10) + 1;
      if (digits.size() <= int_len) {
        out += digits;
        out.append(int_len - digits.size(), '0');
      } else {
        out += digits.substr(0, int_len);
        out += ',';
        out += digits.substr(int_len);
      }
    } else {
      out += "0,";
      out.append(static_cast<size_t>(-exp10 - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += ',';
    out += digits.substr(1);
  }
  out += 'E';
  out += std::to_string(exp10);
  return out;
}

namespace {

// round_hundredths up to the division: the nearest integer to y * 100.
long double hundredths_of(long double y) {
  if (std::isnan(y) || std::isinf(y)) throw EInvalidOp();
  const long double product = y * 100.0L;
  if (std::isinf(product)) throw EOverflow();
  // In the default rounding mode, ties to even. rint rather than nearbyint,
  // which saves and restores the floating-point environment: it was a tenth
  // of the calculator's first showing.
  const long double nearest = std::rint(product);
  // The integer is stored as 64 bits; out of range is the x87 invalid operation.
  if (!(nearest >= -9223372036854775808.0L && nearest < 9223372036854775808.0L)) throw EInvalidOp();
  // Through the 64-bit integer a -0 becomes +0; adding +0 does the same.
  return nearest + 0.0L;
}

// What format_decimal writes for k / 100 when |k| < 10^15: the quotient has
// at most 15 significant digits, so they are k's own digits with the comma
// before the last two, trailing zeros of the fraction dropped.
std::string hundredths_text(long long k) {
  const bool negative = k < 0;
  const unsigned long long u =
      negative ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
  char buf[24];
  char* p = buf;
  if (negative) *p++ = '-';
  p = std::to_chars(p, buf + sizeof buf, u / 100).ptr;
  const unsigned fraction = static_cast<unsigned>(u % 100);
  if (fraction != 0) {
    *p++ = ',';
    *p++ = static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) *p++ = static_cast<char>('0' + fraction % 10);
  }
  return std::string(buf, p);
}

}  // namespace

long double round_hundredths(long double y) {
  return hundredths_of(y) / 100.0L;
}

// format_decimal(round_hundredths(value)), with the hundredths written as an
// integer's digits where they are all shown: the general formatting through
// snprintf takes 690 ns a value, and the calculator's first showing at 20,000
// dishes spent 0.8 s of its 1.3 s in it.
namespace {

// The text of k hundredths, and in *reads_as, when asked, what it reads as.
// Below 10^15 the text holds k's digits with the comma two or fewer places
// from the end, and reading it divides those digits, an exact integer, by a
// power of ten once: correctly rounded, that is k / 100 whatever the place.
// Inline, so that neither caller passes the long double on.
inline std::string shown_hundredths(long double value, long double* reads_as) {
  const long double k = hundredths_of(value);
  if (std::fabs(k) < 1e15L) {
    if (reads_as) *reads_as = k / 100.0L;
    return hundredths_text(static_cast<long long>(k));
  }
  std::string text = format_decimal(k / 100.0L);
  if (reads_as) *reads_as = parse_decimal(text);
  return text;
}

}  // namespace

std::string format_hundredths(long double value) {
  return shown_hundredths(value, nullptr);
}

std::string format_hundredths(long double value, long double& reads_as) {
  return shown_hundredths(value, &reads_as);
}

long double hundredths_read_back(long double value) {
  const long double k = hundredths_of(value);
  if (std::fabs(k) < 1e15L) return k / 100.0L;
  return parse_decimal(format_decimal(k / 100.0L));
}

long double fp_check(long double value) {
  if (std::isnan(value)) throw EInvalidOp();
  if (std::isinf(value)) throw EOverflow();
  return value;
}

[[noreturn]] void fp_to_double_failed(long double value) {
  fp_check(value);
  throw EOverflow();
}

long double fp_div(long double a, long double b) {
  if (b == 0.0L) {
    if (a == 0.0L || std::isnan(a)) throw EInvalidOp();
    throw EZeroDivide();
  }
  return fp_check(a / b);
}

}  // namespace tarvela
