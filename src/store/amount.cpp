#include "store/amount.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "store/utf8.h"

namespace tarvela {
namespace {

struct Spelling {
  Unit unit;
  // Words in order; a dot or blanks (or both) stand between them, and a dot
  // may end the last one.
  std::vector<std::string_view> words;
};

// Lower-case forms; the text is folded to lower case before it is compared.
const std::vector<Spelling>& spellings() {
  static const std::vector<Spelling> list = [] {
    std::vector<Spelling> s;
    auto one = [&s](Unit unit, std::initializer_list<std::string_view> forms) {
      for (auto f : forms) s.push_back({unit, {f}});
    };
    one(Unit::Gram, {"г", "гр", "грамм", "грамма", "граммов", "граммы"});
    one(Unit::Kilogram, {"кг", "килограмм", "килограмма", "килограммов", "кило"});
    one(Unit::Millilitre, {"мл", "миллилитр", "миллилитра", "миллилитров"});
    one(Unit::Litre, {"л", "литр", "литра", "литров", "литры"});
    one(Unit::Glass, {"стакан", "стакана", "стаканов", "стаканы", "стакану", "стак"});
    one(Unit::Piece, {"шт", "штука", "штуки", "штук", "штуку"});
    one(Unit::Clove, {"зубчик", "зубчика", "зубчиков", "зубчики", "зуб"});
    one(Unit::Head,
        {"головка", "головки", "головок", "головку", "кочан", "кочана", "кочанов", "кочаны"});
    one(Unit::Bunch, {"пучок", "пучка", "пучков", "пучки"});
    one(Unit::Pinch, {"щепотка", "щепотки", "щепоток", "щепотку", "щеп"});
    one(Unit::Chunk, {"кусок", "куска", "кусков", "куски", "кусочек", "кусочка", "кусочков"});
    one(Unit::Slice, {"ломтик", "ломтика", "ломтиков", "ломтики", "ломоть", "ломтя"});
    const std::array<std::string_view, 7> spoon{"л",     "ложка", "ложки",  "ложек",
                                                "ложку", "лож",   "ложечки"};
    const std::array<std::string_view, 6> table{"ст",       "стол",     "столовая",
                                                "столовые", "столовых", "столовой"};
    const std::array<std::string_view, 7> tea{"ч",      "чайн",   "чайная", "чайные",
                                              "чайных", "чайной", "чайную"};
    for (auto a : table)
      for (auto b : spoon) s.push_back({Unit::Tablespoon, {a, b}});
    for (auto a : tea)
      for (auto b : spoon) s.push_back({Unit::Teaspoon, {a, b}});
    s.push_back({Unit::Tablespoon, {"столовую", "ложку"}});
    return s;
  }();
  return list;
}

constexpr std::array<std::string_view, kUnitCount> kNames{
    "г",   "кг",     "мл",      "л",     "ст. л.",  "ч. л.", "стакан",
    "шт.", "зубчик", "головка", "пучок", "щепотка", "кусок", "ломтик"};

// One code point at text[i], or 0 at the end or at a malformed byte.
char32_t peek(std::string_view text, size_t i, size_t* next = nullptr) {
  if (i >= text.size()) return 0;
  char32_t cp = 0;
  size_t j = i;
  if (!next_utf8(text, j, cp)) return 0;
  if (next) *next = j;
  return cp;
}

bool is_blank(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x202F;
}

size_t skip_blanks(std::string_view text, size_t i) {
  size_t next = i;
  while (is_blank(peek(text, i, &next))) i = next;
  return i;
}

bool is_word_char(char32_t cp) {
  return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
         (cp >= 0x400 && cp <= 0x4FF);
}

char32_t fold(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
  if (cp == 0x401) return 0x451;  // Ё
  return cp;
}

// Matches the lower-case word at text[i], any case in the text; the end of the
// match, or npos.
size_t match_word(std::string_view text, size_t i, std::string_view word) {
  size_t w = 0;
  while (w < word.size()) {
    char32_t want = 0;
    if (!next_utf8(word, w, want)) return std::string_view::npos;
    size_t next = i;
    const char32_t got = peek(text, i, &next);
    if (got == 0 || fold(got) != want) return std::string_view::npos;
    i = next;
  }
  return i;
}

// The end of the spelling at text[i], or npos; the word after it may not go on.
size_t match_spelling(std::string_view text, size_t i, const Spelling& s) {
  for (size_t k = 0; k < s.words.size(); ++k) {
    i = match_word(text, i, s.words[k]);
    if (i == std::string_view::npos) return i;
    const bool dot = i < text.size() && text[i] == '.';
    if (dot) ++i;
    if (k + 1 < s.words.size()) {
      const size_t after = skip_blanks(text, i);
      if (!dot && after == i) return std::string_view::npos;
      i = after;
    }
  }
  if (is_word_char(peek(text, i))) return std::string_view::npos;
  return i;
}

struct UnitMatch {
  Unit unit;
  size_t end;
};

std::optional<UnitMatch> read_unit(std::string_view text, size_t i) {
  std::optional<UnitMatch> best;
  for (const auto& s : spellings()) {
    const size_t end = match_spelling(text, i, s);
    if (end != std::string_view::npos && (!best || end > best->end)) best = UnitMatch{s.unit, end};
  }
  return best;
}

struct Vulgar {
  char32_t cp;
  int num, den;
};
constexpr std::array<Vulgar, 18> kVulgar{{{0xBC, 1, 4},
                                          {0xBD, 1, 2},
                                          {0xBE, 3, 4},
                                          {0x2150, 1, 7},
                                          {0x2151, 1, 9},
                                          {0x2152, 1, 10},
                                          {0x2153, 1, 3},
                                          {0x2154, 2, 3},
                                          {0x2155, 1, 5},
                                          {0x2156, 2, 5},
                                          {0x2157, 3, 5},
                                          {0x2158, 4, 5},
                                          {0x2159, 1, 6},
                                          {0x215A, 5, 6},
                                          {0x215B, 1, 8},
                                          {0x215C, 3, 8},
                                          {0x215D, 5, 8},
                                          {0x215E, 7, 8}}};

std::optional<long double> vulgar_at(std::string_view text, size_t i, size_t& end) {
  size_t next = i;
  const char32_t cp = peek(text, i, &next);
  for (const auto& v : kVulgar) {
    if (v.cp == cp) {
      end = next;
      return static_cast<long double>(v.num) / v.den;
    }
  }
  return std::nullopt;
}

bool is_digit_at(std::string_view text, size_t i) {
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// Digits with an optional separator and fraction; the separator is taken only
// when a digit follows it.
std::optional<long double> decimal_at(std::string_view text, size_t i, size_t& end) {
  if (!is_digit_at(text, i)) return std::nullopt;
  std::string plain;
  while (is_digit_at(text, i)) plain += text[i++];
  if (i + 1 < text.size() && (text[i] == ',' || text[i] == '.') && is_digit_at(text, i + 1)) {
    plain += '.';
    ++i;
    while (is_digit_at(text, i)) plain += text[i++];
  }
  long double v = 0;
  const auto [p, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (ec != std::errc() || p != plain.data() + plain.size() || !std::isfinite(v))
    return std::nullopt;
  end = i;
  return v;
}

// «/» or the fraction slash U+2044, then a whole number; the end, or npos.
size_t slash_denominator(std::string_view text, size_t i, long double& den) {
  size_t next = i;
  const char32_t cp = peek(text, i, &next);
  if (cp != '/' && cp != 0x2044) return std::string_view::npos;
  size_t end = next;
  if (!is_digit_at(text, next)) return std::string_view::npos;
  const auto d = decimal_at(text, next, end);
  if (!d || *d == 0 || std::floor(*d) != *d) return std::string_view::npos;
  den = *d;
  return end;
}

// One number: «1,5», «½», «1/2», «1 ½», «1½», «1 1/2».
std::optional<long double> number_at(std::string_view text, size_t i, size_t& end) {
  size_t e = i;
  if (auto v = vulgar_at(text, i, e)) {
    end = e;
    return v;
  }
  const auto whole = decimal_at(text, i, e);
  if (!whole) return std::nullopt;
  const bool integral = std::floor(*whole) == *whole &&
                        text.substr(i, e - i).find_first_of(",.") == std::string_view::npos;
  if (integral) {
    long double den = 0;
    if (const size_t f = slash_denominator(text, e, den); f != std::string_view::npos) {
      end = f;
      return *whole / den;
    }
    // A whole number and a fraction after it, with or without a blank.
    const size_t b = skip_blanks(text, e);
    size_t ve = b;
    if (auto v = vulgar_at(text, b, ve)) {
      end = ve;
      return *whole + *v;
    }
    if (b > e) {
      size_t ne = b;
      if (auto n = decimal_at(text, b, ne); n && std::floor(*n) == *n) {
        if (const size_t f = slash_denominator(text, ne, den);
            f != std::string_view::npos && *n < den) {
          end = f;
          return *whole + *n / den;
        }
      }
    }
  }
  end = e;
  return whole;
}

bool is_dash(char32_t cp) {
  return cp == '-' || cp == 0x2013 || cp == 0x2014 || cp == 0x2212;
}

}  // namespace

std::optional<Amount> read_amount(std::string_view text) {
  Amount a;
  size_t i = skip_blanks(text, 0);
  size_t e = i;
  const auto first = number_at(text, i, e);
  if (!first) {
    // A household unit alone is one of it.
    const auto u = read_unit(text, i);
    if (!u || is_mass_unit(u->unit) || u->unit == Unit::Millilitre || u->unit == Unit::Litre)
      return std::nullopt;
    a.value = a.low = a.high = 1;
    a.unit = u->unit;
    a.unit_given = true;
    a.number_given = false;
    a.length = u->end;
    return a;
  }
  a.low = a.high = *first;
  i = e;
  {
    const size_t d = skip_blanks(text, i);
    size_t after_dash = d;
    if (is_dash(peek(text, d, &after_dash))) {
      const size_t n = skip_blanks(text, after_dash);
      size_t ne = n;
      if (const auto second = number_at(text, n, ne)) {
        if (*second < *first) return std::nullopt;
        a.high = *second;
        i = ne;
      }
    }
  }
  a.value = a.low == a.high ? a.low : (a.low + a.high) / 2;
  a.length = i;
  if (const auto u = read_unit(text, skip_blanks(text, i))) {
    a.unit = u->unit;
    a.unit_given = true;
    a.length = u->end;
  } else if (is_word_char(peek(text, i))) {
    // «2груши»: a number glued to a word that is no unit is no amount.
    return std::nullopt;
  }
  return a;
}

std::optional<Amount> parse_amount(std::string_view text) {
  auto a = read_amount(text);
  if (!a || skip_blanks(text, a->length) != text.size()) return std::nullopt;
  return a;
}

std::string_view unit_name(Unit unit) {
  return kNames[static_cast<size_t>(unit)];
}

std::optional<Unit> unit_from_text(std::string_view text) {
  const size_t i = skip_blanks(text, 0);
  const auto u = read_unit(text, i);
  if (!u || skip_blanks(text, u->end) != text.size()) return std::nullopt;
  return u->unit;
}

bool is_mass_unit(Unit unit) {
  return unit == Unit::Gram || unit == Unit::Kilogram;
}

std::string format_amount_number(long double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3Lf", value);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  for (auto& c : s)
    if (c == '.') c = ',';
  return s;
}

std::string format_amount(const Amount& amount) {
  std::string s = format_amount_number(amount.low);
  if (amount.is_range()) s += "–" + format_amount_number(amount.high);
  s += ' ';
  s += unit_name(amount.unit);
  return s;
}

}  // namespace tarvela
