// The quick ways through parse_decimal, format_decimal and format_hundredths
// against the plain algorithms they replace, kept here as written before: on
// many generated texts and numbers both must give the same bits, the same
// bytes and the same errors.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <typeinfo>

#include "store/decimal.h"
#include "store/errors.h"

namespace tarvela {
namespace {

namespace reference {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

[[noreturn]] void not_a_number(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

long double power_of_ten(int n) {
  long double p = 1.0L;
  if (n <= 27) {
    for (int i = 0; i < n; ++i) p *= 10.0L;
    return p;
  }
  return std::pow(10.0L, static_cast<long double>(n));
}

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

std::string format_hundredths_of(long long k) {
  const bool negative = k < 0;
  unsigned long long u =
      negative ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  while (n < 3) digits[n++] = '0';
  std::string out;
  if (negative) out += '-';
  for (int i = n - 1; i >= 2; --i) out += digits[i];
  int last = 0;
  while (last < 2 && digits[last] == '0') ++last;
  if (last < 2) {
    out += ',';
    for (int i = 1; i >= last; --i) out += digits[i];
  }
  return out;
}

std::string format_decimal(long double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0.0L) return "0";
  if (std::fabs(v) < 1e13L) {
    const long double k = std::nearbyint(v * 100.0L);
    if (k / 100.0L == v) return format_hundredths_of(static_cast<long long>(k));
  }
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
        out += digits.substr(0, int_len) + ',' + digits.substr(int_len);
      }
    } else {
      out += "0,";
      out.append(static_cast<size_t>(-exp10 - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) out += ',' + digits.substr(1);
  return out + 'E' + std::to_string(exp10);
}

long double round_hundredths(long double y) {
  if (std::isnan(y) || std::isinf(y)) throw EInvalidOp();
  const long double product = y * 100.0L;
  if (std::isinf(product)) throw EOverflow();
  const long double nearest = std::nearbyint(product);
  if (!(nearest >= -9223372036854775808.0L && nearest < 9223372036854775808.0L)) throw EInvalidOp();
  return static_cast<long double>(static_cast<long long>(nearest)) / 100.0L;
}

double fp_to_double(long double value) {
  if (std::isnan(value)) throw EInvalidOp();
  if (std::isinf(value)) throw EOverflow();
  const double d = static_cast<double>(value);
  if (std::isinf(d)) throw EOverflow();
  return d;
}

}  // namespace reference

std::string bits(double v) {
  char hex[24];
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(b));
  return hex;
}

// The ten bytes of an extended value, as hex, so that -0 and +0 differ.
std::string bits(long double v) {
  unsigned char b[10];
  std::memcpy(b, &v, sizeof b);
  std::string out;
  char hex[3];
  for (unsigned char c : b) {
    std::snprintf(hex, sizeof hex, "%02x", c);
    out += hex;
  }
  return out;
}

// What f gives: the bits or bytes of its result, or the kind and text of its error.
template <typename F>
std::string outcome(F f) {
  try {
    return f();
  } catch (const Exception& e) {
    return std::string(typeid(e).name()) + ": " + e.what();
  }
}

// Mostly texts of the catalogue kind, with now and then a byte that sends
// the reading the long way (blanks, exponents, points, letters).
std::string random_text(std::mt19937_64& rng) {
  static const char kOdd[] = " eE+-.,x9";
  std::string text;
  const int sign = static_cast<int>(rng() % 4);
  if (sign == 1) text += '-';
  if (sign == 2) text += '+';
  const int digits = static_cast<int>(rng() % 24);
  const int comma =
      rng() % 3 == 0 ? -1 : static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
  for (int d = 0; d <= digits; ++d) {
    if (d == comma) text += ',';
    if (d < digits) text += static_cast<char>('0' + rng() % (rng() % 4 == 0 ? 1 : 10));
  }
  if (rng() % 8 == 0) {
    const size_t at = rng() % (text.size() + 1);
    text.insert(at, 1, kOdd[rng() % (sizeof kOdd - 1)]);
  }
  return text;
}

TEST(DecimalAgainstReference, ParseGivesTheSameBitsAndErrors) {
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 100000; ++i) {
    const std::string text = random_text(rng);
    const auto quick = outcome([&] { return bits(parse_decimal(text)); });
    const auto plain = outcome([&] { return bits(reference::parse_decimal(text)); });
    ASSERT_EQ(quick, plain) << "text '" << text << "'";
  }
  for (const std::string text :
       {"", ",", "-,", "+,", "-", "+", "0", "-0", "9999999999999999999", "18446744073709551615",
        "99999999999999999999", ",0000000000000000001", "1234567890,123456789",
        "00000000000000000001"}) {
    ASSERT_EQ(outcome([&] { return bits(parse_decimal(text)); }),
              outcome([&] { return bits(reference::parse_decimal(text)); }))
        << "text '" << text << "'";
  }
}

// Values of the kinds the windows format: hundredths, products of a value per
// 100 g and a mass, sums held as doubles, and some far outside that.
long double random_value(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const long double sign = rng() % 2 ? -1.0L : 1.0L;
  switch (rng() % 6) {
    case 0:
      return sign * static_cast<long double>(rng() % 100000000) / 100.0L;
    case 1: {
      const double per_gram =
          static_cast<double>(static_cast<long double>(rng() % 10000) / 100.0L / 100.0L);
      return sign * static_cast<double>(static_cast<long double>(per_gram) * (rng() % 5000));
    }
    case 2:
      return sign * static_cast<long double>(rng() % 1000) + sign * (rng() % 8) * 0.125L;
    case 3:
      return sign *
             std::ldexp(static_cast<long double>(unit(rng)), static_cast<int>(rng() % 140) - 70);
    case 4:
      return sign * std::ldexp(static_cast<long double>(rng()), -static_cast<int>(rng() % 80));
    default:
      return sign * static_cast<long double>(rng() % 1000000000000000000ULL) / 100.0L;
  }
}

TEST(DecimalAgainstReference, RoundingAndFormattingGiveTheSameBytes) {
  std::mt19937_64 rng(77);
  for (int i = 0; i < 100000; ++i) {
    const long double v = random_value(rng);
    SCOPED_TRACE(bits(v));
    ASSERT_EQ(outcome([&] { return format_decimal(v); }),
              outcome([&] { return reference::format_decimal(v); }));
    ASSERT_EQ(outcome([&] { return bits(round_hundredths(v)); }),
              outcome([&] { return bits(reference::round_hundredths(v)); }));
    ASSERT_EQ(outcome([&] { return format_hundredths(v); }),
              outcome([&] { return reference::format_decimal(reference::round_hundredths(v)); }));
    ASSERT_EQ(outcome([&] { return bits(fp_to_double(v)); }),
              outcome([&] { return bits(reference::fp_to_double(v)); }));
  }
}

TEST(DecimalAgainstReference, BoundariesOfTheQuickFormatting) {
  const long double cases[] = {0.0L,
                               -0.0L,
                               -0.001L,
                               0.005L,
                               -0.005L,
                               999999999999.995L,
                               -999999999999.995L,
                               1e12L,
                               std::nextafter(1e12L, 0.0L),
                               9999999999999.99L,
                               9999999999999.995L,
                               10000000000000.0L,
                               -9999999999999.99L,
                               92233720368547758.07L,
                               -92233720368547758.08L,
                               92233720368547758.08L,
                               1e300L,
                               std::numeric_limits<long double>::max(),
                               std::numeric_limits<long double>::denorm_min(),
                               std::numeric_limits<long double>::quiet_NaN(),
                               std::numeric_limits<long double>::infinity()};
  for (long double v : cases) {
    SCOPED_TRACE(bits(v));
    EXPECT_EQ(outcome([&] { return bits(round_hundredths(v)); }),
              outcome([&] { return bits(reference::round_hundredths(v)); }));
    EXPECT_EQ(outcome([&] { return format_hundredths(v); }),
              outcome([&] { return reference::format_decimal(reference::round_hundredths(v)); }));
    EXPECT_EQ(format_decimal(v), reference::format_decimal(v));
    EXPECT_EQ(outcome([&] { return bits(fp_to_double(v)); }),
              outcome([&] { return bits(reference::fp_to_double(v)); }));
  }
  // Around the largest double: what still rounds down to it, and what does not.
  const long double max = std::numeric_limits<double>::max();
  for (long double v : {max, std::nextafter(max, 0.0L), max * (1 + 0x1p-54L), max * (1 + 0x1p-53L),
                        -max * (1 + 0x1p-53L), max * 2}) {
    SCOPED_TRACE(bits(v));
    EXPECT_EQ(outcome([&] { return bits(fp_to_double(v)); }),
              outcome([&] { return bits(reference::fp_to_double(v)); }));
  }
}

}  // namespace
}  // namespace tarvela
