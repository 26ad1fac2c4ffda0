#pragma once

// The key rule of a number field, which the mass dialog and the ingredient
// window's five numbers share: digits and one comma, a point typed as the
// comma, Backspace; every other key is refused.

#include "ui/controls.h"

namespace tarvela::testing {

struct NumberKeyCase {
  const char* text;  // the field's text before the key
  char key;
  char result;  // what the filter lets through, 0 for refused
};
inline constexpr NumberKeyCase kNumberKeyCases[] = {
    {"", '0', '0'},
    {"", '5', '5'},
    {"", '9', '9'},
    {"1", ',', ','},
    {"12", ',', ','},
    {"1", '.', ','},
    {"", '.', ','},
    {"1,5", ',', 0},
    {"1,5", '.', 0},
    {",", '.', 0},
    {"", 'a', 0},
    {"", 'e', 0},
    {"", '-', 0},
    {"", '+', 0},
    {"", ' ', 0},
    {"", '\xE0', 0},
    {"15", ui::kBackspace, ui::kBackspace},
};

struct NumberTypingCase {
  const char* keys;  // typed into an empty field
  const char* text;  // what the field then holds
};
inline constexpr NumberTypingCase kNumberTypingCases[] = {
    {"1.5", "1,5"},  {"16.7", "16,7"},  {".5", ",5"},         {"1.5.5", "1,55"}, {"1.5.3", "1,53"},
    {"1,5,", "1,5"}, {"1,,5", "1,5"},   {"1,5.", "1,5"},      {"ab-1x", "1"},    {"125\b", "12"},
    {"12\b3", "13"}, {"1,\b.5", "1,5"}, {"2,5\b\b,7", "2,7"},
};

}  // namespace tarvela::testing
