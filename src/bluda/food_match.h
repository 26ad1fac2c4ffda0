#pragma once

// Which food of the ingredient catalogue a recipe's words name. Names are
// compared as the windows compare them (letter case, Ё as Е) and word by word
// through their stems, so that «пшеничной муки» finds «Мука пшеничная».

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bluda/russian_words.h"
#include "store/tables.h"

namespace tarvela {

struct FoodMatch {
  // The ingredient rows that fit, best first; at most kMaxFoodChoices.
  std::vector<size_t> rows;
  // Whether the best one is plainly meant; otherwise the user is asked.
  bool sure = false;

  bool found() const { return !rows.empty(); }
};

inline constexpr size_t kMaxFoodChoices = 10;

class FoodMatcher {
 public:
  // Indexes the names of the table's ingredient rows.
  explicit FoodMatcher(const TSprav& ingredients);

  // The foods a Windows-1251 text names. The best shares the most words with
  // it; of equals, the one whose name says least besides (the plainer food),
  // then one whose name starts with a word of the text, then the one first in
  // the catalogue. A fat level in the text prefers the
  // food of that level, or of the nearest one.
  FoodMatch Match(std::string_view cp1251_text);

  // Whether the index still stands for the table.
  bool Current(const TSprav& ingredients) const;

 private:
  struct Posting {
    uint32_t food;
    uint32_t word;  // its place among the food's words
  };
  struct Food {
    size_t row;
    uint32_t words;
    std::optional<long double> percent;
    bool fat_free;
  };
  struct Alias {
    std::vector<std::string> stems;
    size_t food;
  };

  std::string Canonical(std::string stem) const;
  void AddAliases();

  RussianStemmer stemmer_;
  const TSprav* table_;
  uint64_t revision_;
  std::vector<Food> foods_;
  // Every stem of the names, sorted, and the words of foods that bear it.
  std::vector<std::string> stems_;
  std::vector<std::vector<Posting>> postings_;
  std::vector<std::pair<std::string, std::string>> synonyms_;  // stem, the stem it stands for
  std::vector<std::string> filler_;  // stems of words that describe no food («свежий»)
  std::vector<Alias> aliases_;
};

}  // namespace tarvela
