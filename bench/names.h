#pragma once

// Names as the catalogues hold them: two to four Cyrillic words, 20 to 40
// bytes in Windows-1251, so that they do not fit a string's small buffer.

#include <array>
#include <string>
#include <string_view>

#include "store/literal.h"

namespace tarvela::bench {

inline constexpr std::array<std::string_view, 20> kFoods = {
    "говядина"_cp, "свинина"_cp, "курица"_cp,    "индейка"_cp, "картофель"_cp,
    "морковь"_cp,  "капуста"_cp, "свёкла"_cp,    "молоко"_cp,  "сметана"_cp,
    "творог"_cp,   "гречка"_cp,  "рис"_cp,       "пшено"_cp,   "горох"_cp,
    "фасоль"_cp,   "яблоко"_cp,  "смородина"_cp, "щука"_cp,    "треска"_cp};
inline constexpr std::array<std::string_view, 20> kKinds = {
    "отварная"_cp,  "тушёная"_cp,  "жареная"_cp,      "запечённая"_cp, "сушёная"_cp,
    "молодая"_cp,   "домашняя"_cp, "фермерская"_cp,   "мороженая"_cp,  "рубленая"_cp,
    "копчёная"_cp,  "солёная"_cp,  "свежая"_cp,       "очищенная"_cp,  "нарезанная"_cp,
    "протёртая"_cp, "вяленая"_cp,  "маринованная"_cp, "обжаренная"_cp, "пряная"_cp};
inline constexpr std::array<std::string_view, 25> kPlaces = {
    "по-деревенски"_cp, "по-домашнему"_cp, "высший сорт"_cp,
    "первый сорт"_cp,   "без кожи"_cp,     "с кожей"_cp,
    "на пару"_cp,       "в масле"_cp,      "в собственном соку"_cp,
    "крупная"_cp,       "мелкая"_cp,       "отборная"_cp,
    "северная"_cp,      "южная"_cp,        "весенняя"_cp,
    "осенняя"_cp,       "постная"_cp,      "жирная"_cp,
    "нежирная"_cp,      "диетическая"_cp,  "для супа"_cp,
    "для салата"_cp,    "для детей"_cp,    "к чаю"_cp,
    "с зеленью"_cp};

// The i-th of 10,000 different names (more repeat): food, kind and a third
// part, with a fourth word where the three are short.
inline std::string realistic_name(int i) {
  const auto n = static_cast<size_t>(i);
  std::string name(kFoods[n % kFoods.size()]);
  name += ' ';
  name += kKinds[n / kFoods.size() % kKinds.size()];
  name += ' ';
  name += kPlaces[n / (kFoods.size() * kKinds.size()) % kPlaces.size()];
  if (name.size() < 20) name += std::string(" ") + std::string("с луком"_cp);
  return name.substr(0, 40);
}

// Names for large catalogues: the numbered one of each, as a catalogue of
// many suppliers' goods names them ("говядина отварная высший сорт 12").
inline std::string realistic_name_numbered(int i) {
  std::string name = realistic_name(i);
  const std::string number = " " + std::to_string(i / 10'000);
  if (name.size() + number.size() > 40) name.resize(40 - number.size());
  return name + number;
}

}  // namespace tarvela::bench
