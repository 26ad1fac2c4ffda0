#include "decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "errors.h"

namespace tarvela {
namespace {

[[noreturn]] void not_a_number(std::string_view text) {
  std::string msg = "'";
  msg.append(text);
  msg += "' is not a valid floating point value";
  throw EConvertError(msg);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// 10^n at extended precision; exact up to 10^27.
long double power_of_ten(int n) {
  long double p = 1.0L;
  if (n <= 27) {
    for (int i = 0; i < n; ++i) p *= 10.0L;
    return p;
  }
  return std::pow(10.0L, static_cast<long double>(n));
}

// The decimal text of k / 100.
std::string format_hundredths_of(long long k) {
  const bool negative = k < 0;
  unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  while (n < 3) digits[n++] = '0';  // at least one integer digit and two fraction digits
  std::string out;
  out.reserve(static_cast<size_t>(n) + 2);
  if (negative) out += '-';
  for (int i = n - 1; i >= 2; --i) out += digits[i];
  int last = 0;  // drop trailing zeros of the fraction, and the comma with them
  while (last < 2 && digits[last] == '0') ++last;
  if (last < 2) {
    out += ',';
    for (int i = 1; i >= last; --i) out += digits[i];
  }
  return out;
}

}  // namespace

long double parse_decimal(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  long double value = 0.0L;
  int scale = 0;
  size_t mantissa_bytes = 0;
  while (i < n && is_digit(s[i])) {
    value = value * 10.0L + (s[i++] - '0');
    ++mantissa_bytes;
  }
  if (i < n && s[i] == ',') {
    ++i;
    ++mantissa_bytes;
    while (i < n && is_digit(s[i])) {
      value = value * 10.0L + (s[i++] - '0');
      --scale;
    }
  }
  if (mantissa_bytes == 0) not_a_number(s);

  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool exp_negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
    // Reading stops once the value reaches 500; digits left over are not part
    // of the number, so the text is invalid.
    int exponent = 0;
    while (i < n && is_digit(s[i]) && exponent < 500) exponent = exponent * 10 + (s[i++] - '0');
    scale += exp_negative ? -exponent : exponent;
  }
  while (i < n && s[i] == ' ') ++i;
  if (i != n) not_a_number(s);

  if (scale < 0)
    value /= power_of_ten(-scale);
  else if (scale > 0)
    value *= power_of_ten(scale);
  if (!std::isfinite(value)) not_a_number(s);
  return negative ? -value : value;
}

std::string format_decimal(long double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0.0L) return "0";

  // Most values shown are hundredths: k / 100 with k of at most 15 digits is
  // its own 15-digit rounding, so its digits can be written straight away.
  if (std::fabs(v) < 1e13L) {
    const long double scaled = v * 100.0L;
    const long double k = std::nearbyint(scaled);
    if (k / 100.0L == v) return format_hundredths_of(static_cast<long long>(k));
  }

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

long double round_hundredths(long double y) {
  if (std::isnan(y) || std::isinf(y)) throw EInvalidOp();
  const long double product = y * 100.0L;
  if (std::isinf(product)) throw EOverflow();
  const long double nearest = std::nearbyint(product);  // ties to even in the default mode
  // The integer is stored as 64 bits; out of range is the x87 invalid operation.
  if (!(nearest >= -9223372036854775808.0L && nearest < 9223372036854775808.0L)) throw EInvalidOp();
  const auto whole = static_cast<long long>(nearest);
  return static_cast<long double>(whole) / 100.0L;
}

std::string format_hundredths(long double value) {
  return format_decimal(round_hundredths(value));
}

long double fp_check(long double value) {
  if (std::isnan(value)) throw EInvalidOp();
  if (std::isinf(value)) throw EOverflow();
  return value;
}

double fp_to_double(long double value) {
  fp_check(value);
  const double d = static_cast<double>(value);
  if (std::isinf(d)) throw EOverflow();
  return d;
}

long double fp_div(long double a, long double b) {
  if (b == 0.0L) {
    if (a == 0.0L || std::isnan(a)) throw EInvalidOp();
    throw EZeroDivide();
  }
  return fp_check(a / b);
}

}  // namespace tarvela
