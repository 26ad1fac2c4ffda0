#include "bluda/recipe_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "store/utf8.h"

namespace tarvela {
namespace {

constexpr size_t npos = std::string_view::npos;

char32_t cp_at(std::string_view text, size_t i, size_t* next = nullptr) {
  if (i >= text.size()) return 0;
  size_t j = i;
  char32_t cp = 0;
  if (!next_utf8(text, j, cp)) {
    if (next) *next = i + 1;  // a stray byte is a mark like any other
    return 0xFFFD;
  }
  if (next) *next = j;
  return cp;
}

bool is_letter(char32_t cp) {
  return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= 0x400 && cp <= 0x4FF);
}
bool is_digit(char32_t cp) {
  return cp >= '0' && cp <= '9';
}
bool is_vulgar_fraction(char32_t cp) {
  return (cp >= 0xBC && cp <= 0xBE) || (cp >= 0x2150 && cp <= 0x215E);
}
bool is_space(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\r' || cp == 0xA0 || cp == 0x202F || cp == 0x2009;
}
bool has_letter(std::string_view text) {
  for (size_t i = 0; i < text.size();)
    if (is_letter(cp_at(text, i, &i))) return true;
  return false;
}

// Lower case of Russian and Latin letters, Ё as Е; every letter keeps its
// length in bytes, so that an offset in the folded text is one in the text.
std::string fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t cp = cp_at(text, i, &i);
    char32_t low = cp;
    if (cp >= 'A' && cp <= 'Z') low = cp + 32;
    if (cp >= 0x410 && cp <= 0x42F) low = cp + 32;
    if (cp == 0x401 || cp == 0x451) low = 0x435;
    if (low == cp) {
      out.append(text.substr(start, i - start));
    } else if (low < 0x80) {
      out += static_cast<char>(low);
    } else {
      out += static_cast<char>(0xC0 | (low >> 6));
      out += static_cast<char>(0x80 | (low & 0x3F));
    }
  }
  return out;
}

std::string_view trim(std::string_view text) {
  size_t b = 0;
  while (b < text.size()) {
    size_t n = b;
    if (!is_space(cp_at(text, b, &n))) break;
    b = n;
  }
  size_t e = text.size();
  while (e > b) {
    size_t s = e - 1;
    while (s > b && (static_cast<unsigned char>(text[s]) & 0xC0) == 0x80) --s;
    if (!is_space(cp_at(text, s))) break;
    e = s;
  }
  return text.substr(b, e - b);
}

// «1.», «2)» before the words of a numbered list.
size_t numbering_length(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_digit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == 0 || i > 2 || i + 1 >= text.size()) return 0;
  if (text[i] != '.' && text[i] != ')') return 0;
  return is_space(cp_at(text, i + 1)) ? i + 1 : 0;
}

// Bullets, dashes, stars, ticks and numbering before the words.
std::string_view strip_decorations(std::string_view text) {
  for (;;) {
    text = trim(text);
    if (text.empty()) return text;
    if (const size_t n = numbering_length(text)) {
      text.remove_prefix(n);
      continue;
    }
    size_t next = 0;
    const char32_t cp = cp_at(text, 0, &next);
    if (is_letter(cp) || is_digit(cp) || is_vulgar_fraction(cp) || cp == '(' || cp == '[')
      return text;
    text.remove_prefix(next);
  }
}

std::string_view strip_trailing_marks(std::string_view text) {
  for (;;) {
    text = trim(text);
    // A full stop stays: it may end «шт.».
    if (text.empty() || std::string_view(";,!").find(text.back()) == npos) return text;
    text.remove_suffix(1);
  }
}

// The amount at the start of text, unless it is a fat level («20%»).
std::optional<Amount> amount_at(std::string_view text) {
  auto a = read_amount(text);
  if (!a) return a;
  size_t i = a->length;
  while (i < text.size() && is_space(cp_at(text, i))) ++i;
  if (!a->unit_given && i < text.size() && text[i] == '%') return std::nullopt;
  return a;
}

// The byte offsets where words start.
std::vector<size_t> word_starts(std::string_view text) {
  std::vector<size_t> starts;
  bool after_space = true;
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    const bool space = is_space(cp_at(text, i, &i));
    if (!space && after_space) starts.push_back(at);
    after_space = space;
  }
  return starts;
}

struct Found {
  Amount amount;
  size_t at;  // where its text starts
};

// Grams and millilitres say more than spoons and glasses, and those more
// than a count.
int precision(const Amount& a) {
  if (!a.unit_given) return 0;
  if (is_mass_unit(a.unit)) return 3;
  if (a.unit == Unit::Millilitre || a.unit == Unit::Litre) return 2;
  return 1;
}

struct Separator {
  size_t at = npos;
  size_t length = 0;
};

Separator find_separator(std::string_view text) {
  static constexpr std::array<std::string_view, 10> kSeparators{" — ", " – ", " - ", "—",   "–",
                                                                ":",   "\t",  "…",   "...", " = "};
  Separator best;
  for (std::string_view s : kSeparators) {
    const size_t at = text.find(s);
    if (at != npos && (at < best.at || (at == best.at && s.size() > best.length)))
      best = {at, s.size()};
  }
  return best;
}

// What stands after the food in its name: remarks, alternatives, a second food.
std::string_view cut_remarks(std::string_view name) {
  const std::string folded = fold(name);
  size_t cut = name.size();
  static constexpr std::array<std::string_view, 11> kCuts{
      " или ", "+", ",", ";", " для ", " по вкусу", " по желанию", " на ", " (", " / ", "/"};
  for (std::string_view c : kCuts) cut = std::min(cut, folded.find(c));
  if (folded.rfind("по вкусу", 0) == 0 || folded.rfind("для ", 0) == 0) cut = 0;
  return name.substr(0, cut);
}

std::string clean_name(std::string_view name) {
  for (;;) {
    name = trim(name);
    size_t next = 0;
    const char32_t first = cp_at(name, 0, &next);
    if (!name.empty() && !is_letter(first) && !is_digit(first)) {
      name.remove_prefix(next);
      continue;
    }
    break;
  }
  name = trim(cut_remarks(name));
  for (bool cut = true; cut;) {
    cut = false;
    for (std::string_view mark : {"—", "–", "-", ":", ".", ","}) {
      if (name.size() >= mark.size() && name.substr(name.size() - mark.size()) == mark) {
        name = trim(name.substr(0, name.size() - mark.size()));
        cut = true;
      }
    }
  }
  return has_letter(name) ? std::string(name) : std::string();
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The millilitres of a glass the text says («стакан 250 мл», «(стакан — 200 мл)»).
std::optional<long double> glass_size(std::string_view text) {
  const std::string folded = fold(text);
  size_t at = folded.find("стакан");
  if (at == npos) return std::nullopt;
  std::string_view rest = std::string_view(text).substr(at);
  const size_t close = rest.find(')');
  if (close != npos) rest = rest.substr(0, close);
  for (size_t s : word_starts(rest)) {
    if (s == 0) continue;
    const auto a = amount_at(rest.substr(s));
    if (!a || !a->number_given) continue;
    if (a->unit_given && a->unit == Unit::Millilitre) return a->value;
    return std::nullopt;
  }
  return std::nullopt;
}

// Whether the words of a name only say what a glass is («Стакан», «Объём стакана»).
bool names_a_glass(std::string_view name) {
  const std::string folded = fold(name);
  bool glass = false;
  std::string_view rest = folded;
  for (size_t s : word_starts(rest)) {
    std::string_view w = rest.substr(s);
    w = w.substr(0, w.find(' '));
    if (!has_letter(w)) continue;
    if (starts_with(w, "стакан"))
      glass = true;
    else if (!starts_with(w, "объем") && !starts_with(w, "емкост") && !starts_with(w, "мерн") &&
             !unit_from_text(w))
      return false;
  }
  return glass;
}

bool is_steps_header(std::string_view folded) {
  static constexpr std::array<std::string_view, 5> kHeads{"приготовление", "способ приготовления",
                                                          "как приготовить", "как готовить",
                                                          "рецепт приготовления"};
  return std::any_of(kHeads.begin(), kHeads.end(),
                     [&](std::string_view h) { return starts_with(folded, h); });
}

}  // namespace

RecipeLineText read_recipe_line(std::string_view utf8_line) {
  RecipeLineText line;
  std::string_view text = strip_trailing_marks(strip_decorations(utf8_line));
  if (text.empty() || (!has_letter(text) && text.find_first_of("0123456789") == npos)) return line;

  // What stands in parentheses is a remark, or an amount that says more.
  std::string main;
  std::vector<std::string_view> remarks;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '(' || text[i] == '[') {
      const char close = text[i] == '(' ? ')' : ']';
      const size_t end = text.find(close, i + 1);
      remarks.push_back(text.substr(i + 1, end == npos ? npos : end - i - 1));
      main += ' ';
      i = end == npos ? text.size() : end + 1;
      continue;
    }
    main += text[i++];
  }
  std::string_view body = strip_trailing_marks(main);
  line.glass_ml = glass_size(text);

  const std::string folded = fold(body);
  if (is_steps_header(folded)) {
    line.kind = RecipeLineKind::Header;
    line.steps_follow = true;
    return line;
  }
  if (!body.empty() && body.back() == ':') {
    line.kind = RecipeLineKind::Header;
    return line;
  }

  std::optional<Found> found;
  std::string_view name;
  auto take = [&](size_t at, const Amount& a) {
    found = Found{a, at};
    line.amount_text = std::string(trim(body.substr(at, a.length)));
  };
  if (auto a = amount_at(body); a && has_letter(body.substr(a->length))) {
    // «500 г творога», «2 яйца», «щепотка соли».
    take(0, *a);
    name = body.substr(a->length);
  } else if (const Separator sep = find_separator(body); sep.at != npos && sep.at > 0) {
    // «Творог — 500 г», «Соль: по вкусу».
    name = body.substr(0, sep.at);
    const std::string_view right = trim(body.substr(sep.at + sep.length));
    if (auto r = amount_at(right); r && (r->number_given || r->unit_given))
      take(static_cast<size_t>(right.data() - body.data()), *r);
  } else {
    name = body;
    const std::vector<size_t> starts = word_starts(body);
    // «Творог 500 г»: an amount that ends the line.
    for (size_t s : starts) {
      if (s == 0) continue;
      if (auto a = amount_at(body.substr(s)); a && trim(body.substr(s + a->length)).empty()) {
        take(s, *a);
        name = body.substr(0, s);
        break;
      }
    }
    // «Лук 1 шт. крупный»: a number with its unit anywhere.
    if (!found) {
      for (size_t s : starts) {
        if (s == 0) continue;
        if (auto a = amount_at(body.substr(s)); a && a->unit_given && a->number_given) {
          take(s, *a);
          name = body.substr(0, s);
          break;
        }
      }
    }
  }
  for (std::string_view r : remarks) {
    std::string_view t = trim(r);
    for (std::string_view about : {"около", "примерно", "приблизительно", "~", "≈", "ок."})
      if (starts_with(fold(t), about)) t = trim(t.substr(about.size()));
    auto a = amount_at(t);
    if (!a || !a->unit_given || !a->number_given || has_letter(trim(t.substr(a->length)))) continue;
    // «2 стакана (500 мл)»: the millilitres say how big the glass is.
    if (found && found->amount.unit_given && found->amount.unit == Unit::Glass &&
        a->unit == Unit::Millilitre && found->amount.value > 0) {
      line.glass_ml = a->value / found->amount.value;
      continue;
    }
    if (!found || precision(*a) > precision(found->amount)) {
      found = Found{*a, 0};
      line.amount_text = std::string(trim(t.substr(0, a->length)));
    }
  }
  if (found) line.amount = found->amount;
  line.name = clean_name(name);

  if (line.glass_ml && names_a_glass(body)) {
    line.kind = RecipeLineKind::Header;
    line.name.clear();
    line.amount.reset();
    line.amount_text.clear();
    return line;
  }
  if (line.name.empty()) {
    // A bare number, or words that name nothing («Для теста»).
    line.kind = found ? RecipeLineKind::Ingredient : RecipeLineKind::Header;
    return line;
  }
  if (!found && starts_with(fold(body), "для ")) {
    line.kind = RecipeLineKind::Header;
    line.name.clear();
    return line;
  }
  line.kind = RecipeLineKind::Ingredient;
  return line;
}

}  // namespace tarvela
