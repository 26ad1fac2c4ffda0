#pragma once

// The words of a food's name as the recipe matcher compares them: lower case,
// Ё as Е, each reduced to its stem by Snowball's Russian stemmer, so that
// «творога» and «Творог», «яйца» and «Яйцо» meet.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

// One stemmer; not to be shared between threads.
class RussianStemmer {
 public:
  RussianStemmer();
  ~RussianStemmer();
  RussianStemmer(const RussianStemmer&) = delete;
  RussianStemmer& operator=(const RussianStemmer&) = delete;

  // The stem of one word, given and returned as lower-case Windows-1251.
  std::string Stem(std::string_view lower_word);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct NameWords {
  // The stems of the words that say what the food is, in the order written,
  // each once; short function words («с», «в», «для») are left out.
  std::vector<std::string> stems;
  // A fat level written with it («3,2%», «20 %»).
  std::optional<long double> percent;
};

// The words of a Windows-1251 name. Words are runs of letters; a hyphen or any
// other mark parts them («Лук-порей» is «лук», «порей»).
NameWords name_words(std::string_view cp1251_name, RussianStemmer& stemmer);

// Lower case for Windows-1251 letters, ё and Ё as е.
std::string lower_1251(std::string_view text);

}  // namespace tarvela
