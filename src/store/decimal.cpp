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

long double power_of_ten(int n) {
  if (n < kExactPowers) return kPowersOfTen.p[n];
  return std::pow(10.0L, static_cast<long double>(n));
}

// The integer nearest to x, an exact half to the even one: rint rounds as
// nearbyint does, in the same rounding mode, without saving and restoring the
// floating-point environment around it. Only the inexact flag can differ, and
// nothing reads the flags.
inline long double nearest_integer(long double x) {
  return __builtin_rintl(x);
}

// An integral k of magnitude below 2^53 as an integer, through a double (both
// steps exact): the x87 conversion would switch the rounding mode twice.
inline long long integer_below_2_53(long double k) {
  return static_cast<long long>(static_cast<double>(k));
}

// The decimal text of k / 100.
std::string format_hundredths_of(long long k) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const bool negative = k < 0;
  unsigned long long u =
      negative ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
  const unsigned fraction = static_cast<unsigned>(u % 100);
  u /= 100;
  char buf[32];
  char* const end = buf + sizeof buf;
  char* p = end;
  // Trailing zeros of the fraction go, and the comma with them.
  if (fraction != 0) {
    if (fraction % 10 != 0) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * fraction, 2);
    } else {
      *--p = static_cast<char>('0' + fraction / 10);
    }
    *--p = ',';
  }
  while (u >= 100) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (u % 100), 2);
    u /= 100;
  }
  if (u >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * u, 2);
  } else {
    *--p = static_cast<char>('0' + u);
  }
  if (negative) *--p = '-';
  return std::string(p, end);
}

// The general reading below, for the texts the catalogues are made of: an
// optional sign, then only digits and at most one comma, at most 19 digits.
// Those digits are an integer below 2^64, which the general loop reaches
// exactly in extended precision too; the scaling is the same single division
// by an exact power of ten. False for any other text.
bool parse_plain(std::string_view s, long double& out) {
  const char* p = s.data();
  const char* const end = p + s.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const mantissa = p;
  if (p == end || end - p > 20) return false;  // more than 19 digits and a comma
  unsigned long long digits = 0;
  const char* comma = nullptr;
  for (; p != end; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (d <= 9) {
      digits = digits * 10 + d;
    } else if (*p == ',' && !comma) {
      comma = p;
    } else {
      return false;
    }
  }
  if ((end - mantissa) - (comma ? 1 : 0) > 19) return false;
  long double value = static_cast<long double>(digits);
  if (comma && comma + 1 != end) value /= kPowersOfTen.p[end - comma - 1];
  out = negative ? -value : value;
  return true;
}

}  // namespace

long double parse_decimal(std::string_view s) {
  long double plain;
  if (parse_plain(s, plain)) return plain;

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
    const long double k = nearest_integer(scaled);
    if (k / 100.0L == v) return format_hundredths_of(integer_below_2_53(k));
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

namespace {

// round_hundredths up to the division: the nearest integer to y * 100.
long double hundredths_of(long double y) {
  if (std::isnan(y) || std::isinf(y)) throw EInvalidOp();
  const long double product = y * 100.0L;
  if (std::isinf(product)) throw EOverflow();
  const long double nearest = nearest_integer(product);
  // The integer is stored as 64 bits; out of range is the x87 invalid operation.
  if (!(nearest >= -9223372036854775808.0L && nearest < 9223372036854775808.0L)) throw EInvalidOp();
  // Through the 64-bit integer a -0 becomes +0; adding +0 does the same.
  return nearest + 0.0L;
}

}  // namespace

long double round_hundredths(long double y) {
  return hundredths_of(y) / 100.0L;
}

// format_decimal(round_hundredths(v)) without rounding twice: a quotient k / 100
// below 1e13 in magnitude is what format_decimal writes from its hundredths,
// and its k * 100 / 100 comes back to k (the error of the two roundings stays
// far below one half for k under 10^15).
// For an integer k, |k / 100| < 1e13 exactly when |k| < 1e15.
std::string format_hundredths(long double value) {
  // Below 1e12 in magnitude (no NaN is) no check can fail and k stays far
  // below 1e15; its sign is lost in the integer, as a -0 is.
  if (std::fabs(value) < 1e12L)
    return format_hundredths_of(integer_below_2_53(nearest_integer(value * 100.0L)));
  const long double k = hundredths_of(value);
  if (std::fabs(k) < 1e15L) return format_hundredths_of(integer_below_2_53(k));
  return format_decimal(k / 100.0L);
}

long double fp_check(long double value) {
  if (std::isnan(value)) throw EInvalidOp();
  if (std::isinf(value)) throw EOverflow();
  return value;
}

double fp_to_double(long double value) {
  const double d = static_cast<double>(value);
  if (std::isfinite(d)) return d;  // then value was finite too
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
