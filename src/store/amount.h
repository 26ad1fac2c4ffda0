#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvela {

// Amounts as cooks write them: «200 г», «2 ст. л.», «1 ½ стакана», «2–3 зубчика»,
// «щепотка», or a bare number, which means grams. The one reader of such text
// for the mass dialog, the calculator, tarvela-cli and recipe lines.
//
// Input is UTF-8 (the model's Windows-1251 text goes through cp1251_to_utf8
// first). What is read:
//   - a number: digits with an optional "," or "." and fraction («1,5», «0.25»),
//     a vulgar fraction character («½», «¼», «¾», «⅓», ... U+00BC..BE,
//     U+2150..215E), a fraction «1/2» (or with U+2044), or a whole number and a
//     fraction («1 ½», «1½», «1 1/2»);
//   - or a range of two such numbers joined by "-", «–» or «—» («2-3», «2 – 3»):
//     its value is the middle, and both ends are kept so that it can be shown;
//   - then, after optional blanks, a unit in its usual spellings and cases,
//     upper or lower case: «г», «гр», «граммов», «кг», «мл», «л», «литра»,
//     «ст. л.», «ст.л.», «ст л», «столовые ложки», «ч. л.», «чайная ложка»,
//     «стакана», «шт», «шт.», «штуки», «зубчика», «головки», «кочан», «пучок»,
//     «щепотки», «куска», «ломтика», ...; a unit word stands alone only when no
//     letter or digit follows it («2 груши» has no unit);
//   - a household unit with no number before it («щепотка», «стакан») is one of it.
// Blanks are spaces, tabs and no-break spaces.

// The units an amount can be in, each under one canonical name (unit_name).
enum class Unit {
  Gram,        // г
  Kilogram,    // кг
  Millilitre,  // мл
  Litre,       // л
  Tablespoon,  // ст. л.
  Teaspoon,    // ч. л.
  Glass,       // стакан
  Piece,       // шт.
  Clove,       // зубчик
  Head,        // головка: of garlic, an onion, a cabbage (кочан)
  Bunch,       // пучок
  Pinch,       // щепотка
  Chunk,       // кусок
  Slice,       // ломтик
};
inline constexpr int kUnitCount = 14;

struct Amount {
  long double value = 0;  // the middle of a range
  long double low = 0;    // the ends of a range; both equal value otherwise
  long double high = 0;
  Unit unit = Unit::Gram;
  bool unit_given = false;   // false: a bare number, grams
  bool number_given = true;  // false: a unit alone («щепотка»), value 1
  size_t length = 0;         // bytes of the text taken, leading blanks included

  bool is_range() const { return low != high; }
};

// Reads an amount at the start of text (after leading blanks) and says in
// length how many bytes it took; what follows is left to the caller («2 ст. л.
// муки» takes «2 ст. л.»). nullopt when the text does not start with one, or
// when a range runs downwards («3-2»).
std::optional<Amount> read_amount(std::string_view text);

// The whole text as one amount, blanks around it allowed; nullopt otherwise.
std::optional<Amount> parse_amount(std::string_view text);

// The canonical UTF-8 name of a unit: «г», «ст. л.», «шт.», «стакан».
std::string_view unit_name(Unit unit);
// A unit by any of its spellings, alone in the text («ст.л.», «Стакана»).
std::optional<Unit> unit_from_text(std::string_view text);

// Grams, kilograms, millilitres and litres need no measure of the food.
bool is_mass_unit(Unit unit);  // г, кг

// How the amount is shown: «2 ст. л.», «2–3 зубчик», «1,5 г», the number with a
// decimal comma and at most three decimals.
std::string format_amount(const Amount& amount);
// A number as format_amount shows it: «1,5», «0,333», «2».
std::string format_amount_number(long double value);

}  // namespace tarvela
