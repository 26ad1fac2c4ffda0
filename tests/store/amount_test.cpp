#include "store/amount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvela {
namespace {

struct AmountCase {
  std::string text;
  long double value;
  Unit unit;
  bool unit_given;
};

TEST(ParseAmount, ReadsEveryFormACookWrites) {
  const std::vector<AmountCase> cases = {
      // Bare numbers are grams, as the mass dialog always took them.
      {"150", 150, Unit::Gram, false},
      {"1,5", 1.5, Unit::Gram, false},
      {"0.25", 0.25, Unit::Gram, false},
      {"  80 ", 80, Unit::Gram, false},
      // Fractions, alone and after a whole number.
      {"½", 0.5, Unit::Gram, false},
      {"1/2 стакана", 0.5, Unit::Glass, true},
      {"1 ½ стакана", 1.5, Unit::Glass, true},
      {"1½ ст. л.", 1.5, Unit::Tablespoon, true},
      {"2 1/4 ч. л.", 2.25, Unit::Teaspoon, true},
      {"¾ стакана", 0.75, Unit::Glass, true},
      {"⅓ ст.л.", 1.0L / 3, Unit::Tablespoon, true},
      {"1⁄2 л", 0.5, Unit::Litre, true},
      // Mass and volume units in their spellings and cases.
      {"200 г", 200, Unit::Gram, true},
      {"200г", 200, Unit::Gram, true},
      {"200 гр.", 200, Unit::Gram, true},
      {"5 граммов", 5, Unit::Gram, true},
      {"1 грамм", 1, Unit::Gram, true},
      {"1,2 кг", 1.2, Unit::Kilogram, true},
      {"2 килограмма", 2, Unit::Kilogram, true},
      {"250 мл", 250, Unit::Millilitre, true},
      {"1 л", 1, Unit::Litre, true},
      {"1.5 литра", 1.5, Unit::Litre, true},
      // Spoons, written every way.
      {"2 ст. л.", 2, Unit::Tablespoon, true},
      {"2 ст.л.", 2, Unit::Tablespoon, true},
      {"2 ст л", 2, Unit::Tablespoon, true},
      {"2ст.л", 2, Unit::Tablespoon, true},
      {"2 СТ. Л.", 2, Unit::Tablespoon, true},
      {"3 столовые ложки", 3, Unit::Tablespoon, true},
      {"5 столовых ложек", 5, Unit::Tablespoon, true},
      {"1 столовая ложка", 1, Unit::Tablespoon, true},
      {"2 ст. ложки", 2, Unit::Tablespoon, true},
      {"1 ч. л.", 1, Unit::Teaspoon, true},
      {"1 ч.л.", 1, Unit::Teaspoon, true},
      {"1 чайная ложка", 1, Unit::Teaspoon, true},
      {"2 чайные ложки", 2, Unit::Teaspoon, true},
      // Household units.
      {"1 стакан", 1, Unit::Glass, true},
      {"2 стакана", 2, Unit::Glass, true},
      {"5 стаканов", 5, Unit::Glass, true},
      {"3 шт", 3, Unit::Piece, true},
      {"3 шт.", 3, Unit::Piece, true},
      {"1 штука", 1, Unit::Piece, true},
      {"2 штуки", 2, Unit::Piece, true},
      {"10 штук", 10, Unit::Piece, true},
      {"2 зубчика", 2, Unit::Clove, true},
      {"1 зубчик", 1, Unit::Clove, true},
      {"6 зубчиков", 6, Unit::Clove, true},
      {"1 головка", 1, Unit::Head, true},
      {"2 головки", 2, Unit::Head, true},
      {"5 головок", 5, Unit::Head, true},
      {"½ головки", 0.5, Unit::Head, true},
      {"1 кочан", 1, Unit::Head, true},
      {"2 кочана", 2, Unit::Head, true},
      {"1 пучок", 1, Unit::Bunch, true},
      {"½ пучка", 0.5, Unit::Bunch, true},
      {"1 щепотка", 1, Unit::Pinch, true},
      {"2 щепотки", 2, Unit::Pinch, true},
      {"1 кусок", 1, Unit::Chunk, true},
      {"2 куска", 2, Unit::Chunk, true},
      {"3 ломтика", 3, Unit::Slice, true},
      {"1 ломтик", 1, Unit::Slice, true},
      // A household unit alone is one of it.
      {"щепотка", 1, Unit::Pinch, true},
      {"Стакан", 1, Unit::Glass, true},
      {"Головка", 1, Unit::Head, true},
      // A no-break space between number and unit, as pasted text has it.
      {"2\u00a0ст.\u00a0л.", 2, Unit::Tablespoon, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto a = parse_amount(c.text);
    ASSERT_TRUE(a.has_value());
    EXPECT_NEAR(static_cast<double>(a->value), static_cast<double>(c.value), 1e-12);
    EXPECT_EQ(a->unit, c.unit);
    EXPECT_EQ(a->unit_given, c.unit_given);
    EXPECT_FALSE(a->is_range());
  }
}

TEST(ParseAmount, RangeIsItsMiddleAndKeepsItsEnds) {
  struct RangeCase {
    std::string text;
    long double low, high, value;
    Unit unit;
  };
  const std::vector<RangeCase> cases = {
      {"2-3 ст. л.", 2, 3, 2.5, Unit::Tablespoon},
      {"2–3 зубчика", 2, 3, 2.5, Unit::Clove},
      {"2 — 4", 2, 4, 3, Unit::Gram},
      {"1/2-1 стакана", 0.5, 1, 0.75, Unit::Glass},
      {"100-150 г", 100, 150, 125, Unit::Gram},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto a = parse_amount(c.text);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->is_range());
    EXPECT_EQ(a->low, c.low);
    EXPECT_EQ(a->high, c.high);
    EXPECT_EQ(a->value, c.value);
    EXPECT_EQ(a->unit, c.unit);
  }
  // Equal ends are no range.
  EXPECT_FALSE(parse_amount("2-2 шт")->is_range());
}

TEST(ParseAmount, RefusesWhatIsNoAmount) {
  for (const std::string text : {
           "",       "   ",        "мука",       "-2",      "2,",  ",5",      "2 груши",
           "2груши", "3-2 ст. л.", "2 ст",       "1/0",     "1/",  "2 ложки", "1,5.3",
           "г",      "мл",         "2 л молока", "2 шт шт", "1e5", "½2",
       }) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_amount(text).has_value());
  }
}

TEST(ReadAmount, TakesTheAmountAtTheStartAndSaysHowMuch) {
  struct PrefixCase {
    std::string text;
    size_t length;
    long double value;
    Unit unit;
  };
  const std::vector<PrefixCase> cases = {
      {"2 ст. л. муки", std::string("2 ст. л.").size(), 2, Unit::Tablespoon},
      {"3 яйца", 1, 3, Unit::Gram},
      {"2 лимона", 1, 2, Unit::Gram},
      {"  200 г сахара", std::string("  200 г").size(), 200, Unit::Gram},
      {"2-3 зубчика чеснока", std::string("2-3 зубчика").size(), 2.5, Unit::Clove},
      {"1 л молока", std::string("1 л").size(), 1, Unit::Litre},
      {"щепотка соли", std::string("щепотка").size(), 1, Unit::Pinch},
      {"2 - мука", 1, 2, Unit::Gram},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto a = read_amount(c.text);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->length, c.length);
    EXPECT_NEAR(static_cast<double>(a->value), static_cast<double>(c.value), 1e-12);
    EXPECT_EQ(a->unit, c.unit);
  }
  EXPECT_FALSE(read_amount("соль по вкусу").has_value());
  EXPECT_FALSE(read_amount("2груши").has_value());
}

TEST(UnitNames, EveryCanonicalNameReadsBackAsItsUnit) {
  for (int k = 0; k < kUnitCount; ++k) {
    const auto unit = static_cast<Unit>(k);
    SCOPED_TRACE(std::string(unit_name(unit)));
    EXPECT_EQ(unit_from_text(unit_name(unit)), unit);
  }
  EXPECT_EQ(unit_from_text("ст.л."), Unit::Tablespoon);
  EXPECT_FALSE(unit_from_text("банка").has_value());
  EXPECT_FALSE(unit_from_text("2 ст. л.").has_value());
}

TEST(FormatAmount, ShowsARangeAndTheUnitWithADecimalComma) {
  EXPECT_EQ(format_amount(*parse_amount("2-3 ст.л.")), "2–3 ст. л.");
  EXPECT_EQ(format_amount(*parse_amount("1,5 шт")), "1,5 шт.");
  EXPECT_EQ(format_amount(*parse_amount("1/3 стакана")), "0,333 стакан");
  EXPECT_EQ(format_amount(*parse_amount("150")), "150 г");
}

}  // namespace
}  // namespace tarvela
