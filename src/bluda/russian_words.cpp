#include "bluda/russian_words.h"

#include <libstemmer.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <new>

#include "store/cp1251.h"
#include "store/literal.h"

namespace tarvela {

struct RussianStemmer::Impl {
  sb_stemmer* stemmer = nullptr;
};

RussianStemmer::RussianStemmer() : impl_(std::make_unique<Impl>()) {
  impl_->stemmer = sb_stemmer_new("russian", "UTF_8");
  if (!impl_->stemmer) throw std::bad_alloc();
}

RussianStemmer::~RussianStemmer() {
  sb_stemmer_delete(impl_->stemmer);
}

std::string RussianStemmer::Stem(std::string_view lower_word) {
  const std::string utf8 = cp1251_to_utf8(lower_word);
  const sb_symbol* stem =
      sb_stemmer_stem(impl_->stemmer, reinterpret_cast<const sb_symbol*>(utf8.data()),
                      static_cast<int>(utf8.size()));
  if (!stem) throw std::bad_alloc();
  const std::string_view out(reinterpret_cast<const char*>(stem),
                             static_cast<size_t>(sb_stemmer_length(impl_->stemmer)));
  // The stem of a Russian or Latin word has only letters Windows-1251 holds.
  return utf8_to_cp1251_lossy(out);
}

namespace {

bool is_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_function_word(std::string_view w) {
  static constexpr std::array<std::string_view, 20> kWords{
      "с"_cp,   "со"_cp, "в"_cp, "во"_cp, "и"_cp,  "из"_cp,  "без"_cp, "на"_cp, "для"_cp, "по"_cp,
      "или"_cp, "от"_cp, "к"_cp, "а"_cp,  "до"_cp, "при"_cp, "об"_cp,  "о"_cp,  "у"_cp,   "за"_cp};
  return std::find(kWords.begin(), kWords.end(), w) != kWords.end();
}

}  // namespace

std::string lower_1251(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF))
      ch = static_cast<char>(c + 32);
    else if (c == 0xA8 || c == 0xB8)
      ch = static_cast<char>(0xE5);  // ё as е
  }
  return out;
}

NameWords name_words(std::string_view cp1251_name, RussianStemmer& stemmer) {
  NameWords words;
  const std::string text = lower_1251(cp1251_name);
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (is_digit(text[i])) {
      std::string number;
      while (i < text.size() && is_digit(text[i])) number += text[i++];
      if (i + 1 < text.size() && (text[i] == ',' || text[i] == '.') && is_digit(text[i + 1])) {
        number += '.';
        ++i;
        while (i < text.size() && is_digit(text[i])) number += text[i++];
      }
      size_t j = i;
      while (j < text.size() && text[j] == ' ') ++j;
      if (j < text.size() && text[j] == '%') {
        long double v = 0;
        std::from_chars(number.data(), number.data() + number.size(), v);
        if (!words.percent) words.percent = v;
        i = j + 1;
      }
      continue;
    }
    if (!is_letter(c)) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && is_letter(static_cast<unsigned char>(text[i]))) ++i;
    const std::string_view word(text.data() + start, i - start);
    if (is_function_word(word)) continue;
    std::string stem = stemmer.Stem(word);
    if (stem.empty()) continue;
    if (std::find(words.stems.begin(), words.stems.end(), stem) == words.stems.end())
      words.stems.push_back(std::move(stem));
  }
  return words;
}

}  // namespace tarvela
