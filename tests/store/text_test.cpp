#include "store/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>
#include <vector>

#include "fakes.h"
#include "store/cp1251.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;

TEST(DotToComma, ReplacesEveryPointAndNothingElse) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1.2.3", "1,2,3"}, {"12,5", "12,5"}, {"abc", "abc"},
      {"", ""},           {"...", ",,,"},   {W("Молоко 2.5%"), W("Молоко 2,5%")},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(U(in));
    EXPECT_EQ(dot_to_comma(in), out);
  }
}

struct CaseCase {
  const char* in;
  const char* ru_upper;
  const char* upper_case_1251;
};

TEST(UpperCase, NameComparisonRuleAndEditFieldRule) {
  const std::vector<CaseCase> cases = {
      {"Молоко 2.5%", "МОЛОКО 2.5%", "МОЛОКО 2.5%"},
      {"ёлка", "ЁЛКА", "ЁЛКА"},
      {"Milk", "MILK", "MILK"},
      {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
       "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      // Other Cyrillic letters: the comparison rule leaves them, an upper-case
      // edit field does not.
      {"і", "і", "І"},
      {"їжак", "їЖАК", "ЇЖАК"},
      {"ґєўѓђљњќћџјѕ", "ґєўѓђљњќћџјѕ", "ҐЄЎЃЂЉЊЌЋЏЈЅ"},
      {"µ№€0-9 ,.%", "µ№€0-9 ,.%", "µ№€0-9 ,.%"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(U(ru_upper(W(c.in))), c.ru_upper);
    EXPECT_EQ(U(upper_case_1251(W(c.in))), c.upper_case_1251);
  }
}

// The two 59-letter alphabets of the comparison rule, checked over every byte.
TEST(RuUpper, MapsExactlyTheTwoAlphabetsOverAllBytes) {
  const std::string lower = W("qwertyuiopasdfghjklzxcvbnmёйцукенгшщзхъфывапролджэячсмитьбю");
  const std::string upper = W("QWERTYUIOPASDFGHJKLZXCVBNMЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ");
  ASSERT_EQ(lower.size(), 59u);
  ASSERT_EQ(upper.size(), 59u);
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string result = ru_upper(all);
  ASSERT_EQ(result.size(), 256u);
  for (int b = 0; b < 256; ++b) {
    const size_t at = lower.find(static_cast<char>(b));
    const char expected = at == std::string::npos ? static_cast<char>(b) : upper[at];
    EXPECT_EQ(result[b], expected) << "byte " << b;
  }
}

// An upper-case edit field shows the Unicode upper case wherever the code
// page holds it.
TEST(UpperCase1251, AgreesWithUnicodeUpperCaseOverAllBytes) {
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string result = upper_case_1251(all);
  ASSERT_EQ(result.size(), 256u);
  for (int b = 0; b < 256; ++b) {
    const auto upper =
        static_cast<char32_t>(std::towupper(cp1251_to_unicode(static_cast<unsigned char>(b))));
    const int mapped = unicode_to_cp1251(upper);
    const char expected = mapped < 0 ? static_cast<char>(b) : static_cast<char>(mapped);
    EXPECT_EQ(result[b], expected) << "byte " << b;
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(CatalogueSeparators, AreTheFiveBytesTheFormatCannotHold) {
  const std::string separators = {'|', '#', '\r', '\n', '\x1A'};
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(is_catalogue_separator(static_cast<unsigned char>(b)),
              separators.find(static_cast<char>(b)) != std::string::npos)
        << "byte " << b;
  EXPECT_FALSE(has_catalogue_separator(""));
  EXPECT_FALSE(has_catalogue_separator(W("Сыр 45% (твёрдый), 1/2")));
  for (char c : separators) EXPECT_TRUE(has_catalogue_separator(std::string("ab") + c + "cd"));
}

}  // namespace
}  // namespace tarvela
