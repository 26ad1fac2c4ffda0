#include "store/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fakes.h"
#include "store/errors.h"

namespace tarvela {
namespace {

using testing::W;

// The text of the error that f raises, or a failure when it raises none.
template <typename E, typename F>
std::string error_text(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  ADD_FAILURE() << "no error raised";
  return {};
}

struct Accepted {
  std::string text;
  long double value;
};

TEST(ParseDecimal, ReadsDecimalCommaText) {
  const std::vector<Accepted> cases = {
      {" 12,5 ", 12.5L},
      {"12,5", 12.5L},
      {"12,", 12.0L},
      {",5", 0.5L},
      {",", 0.0L},
      {"-,", -0.0L},
      {"+5", 5.0L},
      {"-5", -5.0L},
      {"1e3", 1000.0L},
      {"1E3", 1000.0L},
      {"1E", 1.0L},
      {"1e+2", 100.0L},
      {"1e-2", 0.01L},
      {"1,5E2", 150.0L},
      {",E5", 0.0L},
      {"007", 7.0L},
      {"   7", 7.0L},
      {"0,38", 0.38L},
      {"-3,25", -3.25L},
      {"0,1", 0.1L},
      {"100", 100.0L},
      {"1234567,89", 1234567.89L},
      {"1E-0001", 0.1L},
      {"-0", -0.0L},
      {"1,2345", 1.2345L},
      {"1E0027", 1e27L},
      {"  -2,5E1  ", -25.0L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    EXPECT_EQ(parse_decimal(c.text), c.value);
    EXPECT_EQ(std::signbit(parse_decimal(c.text)), std::signbit(c.value));
  }
}

TEST(ParseDecimal, RefusesAnythingElseWithTheWholeTextInTheMessage) {
  const std::vector<std::string> cases = {
      "",     " ",    "-",    "+",    "12.5",   "1,2,3", "1 000", "1.000", "abc",     "12a",
      "\t12", "12\t", "--5",  "+-5",  "- 5",    "5-",    "E5",    "e",     "1e5e",    "1E+-2",
      "1,5.", "0x10", "1e 5", "1E.5", "12,5 a", "1'000", "inf",   "nan",   W("пять"),
  };
  for (const auto& text : cases) {
    SCOPED_TRACE("text '" + testing::U(text) + "'");
    EXPECT_EQ(error_text<EConvertError>([&] { parse_decimal(text); }),
              "'" + text + "' is not a valid floating point value");
  }
  EXPECT_EQ(error_text<EConvertError>([] { parse_decimal(""); }),
            "'' is not a valid floating point value");
}

// Every exponent digit is read: a text whose value is in range reads as it,
// however large its exponent or its run of digits.
TEST(ParseDecimal, ReadsAValueInRangeWhateverTheExponentsSize) {
  const std::string ones_and_zeros = "1" + std::string(5000, '0');
  const std::vector<Accepted> cases = {
      {"0e5000", 0.0L},
      {"0e-5000", 0.0L},
      {"0e100000", 0.0L},
      {"-0,0e99999999999999999999", -0.0L},
      {"1e-5000", 0.0L},  // below the least subnormal: 0, as no underflow is an error
      {"1e-99999999999999999999", 0.0L},
      {ones_and_zeros + "e-5000", 1.0L},
      {ones_and_zeros + ",5e-5000", 1.0L},
      {"," + std::string(5000, '0') + "25e5001", 2.5L},
      {"1E0000000001", 10.0L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 30));
    EXPECT_EQ(parse_decimal(c.text), c.value);
    EXPECT_EQ(std::signbit(parse_decimal(c.text)), std::signbit(c.value));
  }
  // 10^5001 + 1 times 10^-5000: about 10, its last digit far below the precision.
  EXPECT_EQ(parse_decimal(ones_and_zeros + "1e-5000"), 10.0L);
  EXPECT_GT(parse_decimal(ones_and_zeros + "e-68"), 9.99e4931L);  // 10^4932, just in range
  EXPECT_GT(parse_decimal("1E0500"), 1e499L);

  for (const std::string& text :
       std::vector<std::string>{"1E5000", "1E5001", "1E50000", "-1e99999999999999999999",
                                ones_and_zeros, ones_and_zeros + "e-67"}) {
    SCOPED_TRACE(text.substr(0, 30));
    EXPECT_EQ(error_text<EConvertError>([&] { parse_decimal(text); }),
              "'" + text + "' is not a valid floating point value");
  }
}

TEST(ParseDecimal, OverflowOfTheExtendedRangeIsInvalid) {
  for (const std::string& text :
       std::vector<std::string>{"1E4933", "-1,2E4932", "12E4931", std::string(5000, '9')}) {
    SCOPED_TRACE(text.substr(0, 20));
    EXPECT_EQ(error_text<EConvertError>([&] { parse_decimal(text); }),
              "'" + text + "' is not a valid floating point value");
  }
  // Still inside the range: the extended type reaches about 1.19E4932.
  EXPECT_TRUE(std::isfinite(parse_decimal("1,1E4932")));
  EXPECT_TRUE(std::isfinite(parse_decimal("-1E4932")));
}

// The ends of the extended range, and texts whose digits or scale go beyond
// what 64 bits or one exact power of ten hold.
TEST(ParseDecimal, ReadsEveryValueInsideTheExtendedRange) {
  const long double least = std::numeric_limits<long double>::denorm_min();
  const std::vector<Accepted> exact = {
      {"0e4999", 0.0L},
      {"-0e4999", -0.0L},
      {",0E-4999", 0.0L},
      {"1e-4933", 1e-4933L},  // a subnormal
      {"4e-4951", least},     // the least subnormal, 3,645E-4951
      {"1e-4951", 0.0L},      // below half of it: no error, as no underflow is one
      {"9999999999999999999", 9999999999999999999.0L},  // 19 digits, below 2^64
      {"18446744073709551615", 18446744073709551615.0L},
      // 20 digits: 99999999999999999990 rounds to 1e20 - 8, plus 9 to 1e20.
      {"99999999999999999999", 1e20L},
      {",0000000000000000001", 1e-19L},                 // one division by 10^19
      {"1234567890,123456789", 1234567890.123456789L},  // one division by 10^9
      {"-0,000000000000000000000000001", -1e-27L},      // the largest exact power
      {"1E27", 1e27L},
  };
  for (const auto& c : exact) {
    SCOPED_TRACE("text '" + c.text + "'");
    EXPECT_EQ(parse_decimal(c.text), c.value);
    EXPECT_EQ(std::signbit(parse_decimal(c.text)), std::signbit(c.value));
  }
  EXPECT_EQ(std::fpclassify(parse_decimal("1e-4933")), FP_SUBNORMAL);

  // Far scales go in several exact steps; what the fifteen shown digits say.
  struct Shown {
    const char* text;
    const char* shown;
  };
  const Shown far[] = {
      {"420228992718127268335e-4938", "4,20228992718127E-4918"},
      {"3,3621031431120935E-4932", "3,36210314311209E-4932"},  // the least normal value
      {"1,18973149535723E4932", "1,18973149535723E4932"},      // just below the largest
      {"0,1e4933", "1E4932"},
      {"12345678901234567890123e-4950", "1,23456789012346E-4928"},
      {"1e28", "1E28"},
      {"1,5e-30", "1,5E-30"},
  };
  for (const auto& c : far) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_decimal(parse_decimal(c.text)), c.shown);
  }
  EXPECT_EQ(std::fpclassify(parse_decimal("420228992718127268335e-4938")), FP_NORMAL);
  // Beyond the largest value, whatever the split between digits and exponent.
  for (const std::string text : {"1,2E4932", "10000e4929", "-0,00012e4937"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(error_text<EConvertError>([&] { parse_decimal(text); }),
              "'" + text + "' is not a valid floating point value");
  }
  // A fraction of 5000 digits reads as its value: the scale is the fraction's length.
  EXPECT_EQ(parse_decimal("," + std::string(4999, '0') + "1"), 0.0L);
  EXPECT_EQ(parse_decimal(std::string(4000, '0') + ",5"), 0.5L);
}

struct Formatted {
  long double value;
  const char* text;
};

TEST(FormatDecimal, GeneralFormatWithFifteenDigitsAndComma) {
  const double sum = 0.1 + 0.2;
  const std::vector<Formatted> cases = {
      {12.5L, "12,5"},
      {100.0L, "100"},
      {0.1, "0,1"},
      {-3.25L, "-3,25"},
      {1234567.89, "1234567,89"},
      {0.0L, "0"},
      {-0.0L, "0"},
      {1.0L, "1"},
      {10.0L, "10"},
      {0.38L, "0,38"},
      {12.35L, "12,35"},
      {-0.001L, "-0,001"},
      {sum, "0,3"},
      {1.0L / 3.0L, "0,333333333333333"},
      {2.0L / 3.0L, "0,666666666666667"},
      {-2.0L / 3.0L, "-0,666666666666667"},
      {123456789012.345678L, "123456789012,346"},
      {1e14L, "100000000000000"},
      {999999999999999.0L, "999999999999999"},
      {999999999999999.4L, "999999999999999"},
      {0.999999999999999999L, "1"},
      {0.00001L, "0,00001"},
      {0.000012345L, "0,000012345"},
      {0.0000099999999999999999L, "0,00001"},  // rounds up into fixed notation
      // Scientific notation: more than 15 integer digits, or below 0.00001.
      {999999999999999.5L, "1E15"},
      {1e15L, "1E15"},
      {-1e15L, "-1E15"},
      {1234567890123456.0L, "1,23456789012346E15"},
      {1e100L, "1E100"},
      {0.0000099L, "9,9E-6"},
      {-1.5e-7L, "-1,5E-7"},
      {1e-20L, "1E-20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_decimal(c.value), c.text);
  }
}

struct Rounded {
  long double y;
  long long hundredths;
  const char* text;
};

TEST(RoundHundredths, ExtendedProductAndTiesToEven) {
  const double sum = 0.1 + 0.2;  // held in a double: 0.30000000000000004
  const std::vector<Rounded> cases = {
      // The doubles nearest to these decimals; a 53-bit product would give
      // 2,68 and 12,34, and ties away from zero 0,13 and 1,13.
      {0.125, 12, "0,12"},
      {0.375, 38, "0,38"},
      {1.125, 112, "1,12"},
      {2.675, 267, "2,67"},
      {12.345, 1235, "12,35"},
      {0.0, 0, "0"},
      {sum, 30, "0,3"},
      {-0.125, -12, "-0,12"},
      {0.625, 62, "0,62"},
      {0.875, 88, "0,88"},
      {-2.675, -267, "-2,67"},
      {-0.004, 0, "0"},
      {0.005L, 0, "0"},  // exactly half a hundredth in extended goes to the even 0
      {0.015L, 2, "0,02"},
      {100.0 / 3.0, 3333, "33,33"},
      {92233720368547758.0L, 9223372036854775800LL, "9,22337203685478E16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(round_hundredths(c.y), static_cast<long double>(c.hundredths) / 100.0L);
    EXPECT_EQ(format_hundredths(c.y), c.text);
  }
}

// Hundredths shown with all their digits up to fifteen of them; beyond, the
// general format's fifteen significant digits.
TEST(RoundHundredths, ShownDigitsAroundFifteen) {
  const std::vector<Formatted> cases = {
      {-0.0L, "0"},
      {-0.005L, "0"},
      {1e12L, "1000000000000"},
      {9999999999999.99L, "9999999999999,99"},  // fifteen digits
      {-9999999999999.99L, "-9999999999999,99"},
      {10000000000000.0L, "10000000000000"},
      {123456789012345.67L, "123456789012346"},  // seventeen digits cut to fifteen
      {92233720368547758.07L, "9,22337203685478E16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_hundredths(c.value), c.text);
  }
  EXPECT_FALSE(std::signbit(round_hundredths(-0.001L)));  // the 64-bit integer has no -0
}

// format_hundredths writes the digits of the hundredths itself where all of
// them show; it must say what the general format says of the rounded value.
TEST(RoundHundredths, ShownAsTheGeneralFormatShowsTheRoundedValue) {
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     0.005L,
                                     -0.005L,
                                     0.015L,
                                     -0.1L,
                                     1.1L,
                                     10.5L,
                                     99.99L,
                                     9999999999999.99L,  // 10^15 - 1 hundredths
                                     -9999999999999.99L,
                                     9999999999999.995L,
                                     10000000000000.0L,  // 10^15 hundredths: the general way
                                     -10000000000000.0L,
                                     92233720368547758.07L};
  // Products of the windows' kind: a value per 100 g times a mass, held as a double.
  for (int v = 0; v < 4000; v += 7)
    for (int m = 1; m < 2000; m += 131)
      values.push_back(static_cast<double>(v / 100.0L / 100.0L * m));
  for (long double v : values) {
    SCOPED_TRACE(static_cast<double>(v));
    EXPECT_EQ(format_hundredths(v), format_decimal(round_hundredths(v)));
    // What the text reads as, given beside it, is what reading it gives.
    long double reads_as = -1;
    const std::string text = format_hundredths(v, reads_as);
    const long double read = parse_decimal(text);
    EXPECT_EQ(std::memcmp(&reads_as, &read, 10), 0) << text;
  }
}

TEST(RoundHundredths, ProductOutsideSixtyFourBitsIsAnInvalidOperation) {
  // y * 100 rounds to -2^63 at extended precision, which the 64-bit integer holds ...
  EXPECT_EQ(round_hundredths(-92233720368547758.08L),
            static_cast<long double>(std::numeric_limits<long long>::min()) / 100.0L);
  EXPECT_EQ(round_hundredths(92233720368547758.07L), 9223372036854775807.0L / 100.0L);
  // ... while +2^63 and beyond do not fit.
  const long double invalid[] = {92233720368547758.08L,
                                 1e17L,
                                 -1e17L,
                                 -92233720368547758.1L,
                                 1e300L,
                                 std::numeric_limits<long double>::quiet_NaN(),
                                 std::numeric_limits<long double>::infinity(),
                                 -std::numeric_limits<long double>::infinity()};
  for (long double y : invalid) {
    SCOPED_TRACE(static_cast<double>(y));
    EXPECT_EQ(error_text<EInvalidOp>([&] { round_hundredths(y); }),
              "Invalid floating point operation");
  }
  // A product beyond the extended range is an overflow first.
  EXPECT_EQ(
      error_text<EOverflow>([] { round_hundredths(std::numeric_limits<long double>::max()); }),
      "Floating point overflow");
}

TEST(CheckedArithmetic, RaisesTheThreeFloatingPointErrors) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double big = std::numeric_limits<long double>::max();
  EXPECT_EQ(fp_div(1.0L, 4.0L), 0.25L);
  EXPECT_EQ(fp_to_double(0.1L), 0.1);  // rounded to the nearest double
  EXPECT_EQ(fp_check(-2.5L), -2.5L);
  EXPECT_EQ(error_text<EZeroDivide>([] { fp_div(1.0L, 0.0L); }), "Floating point division by zero");
  EXPECT_EQ(error_text<EZeroDivide>([] { fp_div(-5.0L, -0.0L); }),
            "Floating point division by zero");
  EXPECT_EQ(error_text<EInvalidOp>([] { fp_div(0.0L, 0.0L); }), "Invalid floating point operation");
  EXPECT_EQ(error_text<EOverflow>([&] { fp_div(big, 0.5L); }), "Floating point overflow");
  EXPECT_EQ(error_text<EInvalidOp>([&] { fp_check(nan); }), "Invalid floating point operation");
  EXPECT_EQ(error_text<EOverflow>([&] { fp_check(-inf); }), "Floating point overflow");
  // Finite in extended, infinite as a double.
  EXPECT_EQ(error_text<EOverflow>([] { fp_to_double(1e400L); }), "Floating point overflow");
  EXPECT_EQ(error_text<EInvalidOp>([&] { fp_to_double(nan); }), "Invalid floating point operation");
}

}  // namespace
}  // namespace tarvela
