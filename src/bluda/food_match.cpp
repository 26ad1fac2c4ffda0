#include "bluda/food_match.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "store/literal.h"
#include "store/rows.h"
#include "store/text.h"

namespace tarvela {
namespace {

// How well a word of the text (its stem a) stands for a word of a name (b).
double word_weight(std::string_view a, std::string_view b) {
  if (a == b) return 1.0;
  size_t common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
  const size_t shorter = std::min(a.size(), b.size());
  // «луковицы», «картофелины»: a word made from the name's.
  if (common == b.size() && b.size() >= 3) return 0.9;
  // A vowel that comes and goes: «огурец», «огурцы»; «перец», «перца».
  if (common >= 3 && a.size() != b.size() && std::max(a.size(), b.size()) == shorter + 1) {
    const std::string_view longer = a.size() > b.size() ? a : b;
    const std::string_view other = a.size() > b.size() ? b : a;
    if (longer.substr(common + 1) == other.substr(common)) return 0.85;
  }
  // «сахар» for «сахарная».
  if (common == a.size() && a.size() >= 4) return 0.7;
  // Kin: «гречневая» and «гречка», «говяжий» and «говядина».
  if (common >= 4 && common + 1 >= shorter) return 0.6;
  return 0;
}

// A word this close stands for the name's word by itself.
constexpr double kSureWeight = 0.85;

}  // namespace

FoodMatcher::FoodMatcher(const TSprav& ingredients)
    : table_(&ingredients), revision_(ingredients.revision()) {
  // Words cooks write for what the catalogue names otherwise.
  const std::pair<std::string_view, std::string_view> synonyms[] = {
      {"отварной"_cp, "варёный"_cp},   {"томаты"_cp, "помидоры"_cp},    {"томат"_cp, "помидоры"_cp},
      {"картошка"_cp, "картофель"_cp}, {"болгарский"_cp, "сладкий"_cp}, {"яиц"_cp, "яйцо"_cp},
      {"кипяток"_cp, "вода"_cp},       {"желтки"_cp, "желток"_cp},      {"белки"_cp, "белок"_cp}};
  for (const auto& [word, meant] : synonyms)
    synonyms_.emplace_back(stemmer_.Stem(lower_1251(word)), stemmer_.Stem(lower_1251(meant)));
  // What a recipe says of a food's size, state or package.
  const std::string_view filler[] = {
      "свежий"_cp,    "крупный"_cp,     "средний"_cp,        "мелкий"_cp,
      "небольшой"_cp, "большой"_cp,     "спелый"_cp,         "охлаждённый"_cp,
      "холодный"_cp,  "тёплый"_cp,      "горячий"_cp,        "кипячёный"_cp,
      "комнатной"_cp, "температуры"_cp, "рафинированное"_cp, "нерафинированное"_cp,
      "высшего"_cp,   "сорта"_cp,       "любой"_cp,          "головка"_cp,
      "пачка"_cp,     "банка"_cp,       "упаковка"_cp,       "пакетик"_cp,
      "пакет"_cp,     "бутылка"_cp,     "долька"_cp,         "веточка"_cp,
      "горкой"_cp,    "горки"_cp,       "кочан"_cp,          "тёртый"_cp,
      "натёртый"_cp,  "нарезанный"_cp,  "измельчённый"_cp,   "жирностью"_cp,
      "жирности"_cp,  "примерно"_cp,    "около"_cp};
  for (std::string_view w : filler) filler_.push_back(stemmer_.Stem(lower_1251(w)));
  std::sort(filler_.begin(), filler_.end());

  std::vector<std::pair<std::string, Posting>> words;
  const std::string fat_free_stems[] = {stemmer_.Stem("обезжиренный"_cp),
                                        stemmer_.Stem("нежирная"_cp)};
  for (size_t r = 0; r < ingredients.size(); ++r) {
    const std::string_view name = ingred_field(ingredients[r], IngredField::Name);
    if (name.empty()) continue;
    NameWords w = name_words(name, stemmer_);
    Food food{r, 0, w.percent, false};
    const auto index = static_cast<uint32_t>(foods_.size());
    for (std::string& s : w.stems) {
      s = Canonical(std::move(s));
      if (s == fat_free_stems[0] || s == fat_free_stems[1]) food.fat_free = true;
      words.push_back({s, Posting{index, food.words++}});
    }
    foods_.push_back(food);
  }
  std::sort(words.begin(), words.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second.food < y.second.food;
  });
  for (auto& [stem, posting] : words) {
    if (stems_.empty() || stems_.back() != stem) {
      stems_.push_back(stem);
      postings_.emplace_back();
    }
    postings_.back().push_back(posting);
  }
  AddAliases();
}

std::string FoodMatcher::Canonical(std::string stem) const {
  for (const auto& [from, to] : synonyms_)
    if (stem == from) return to;
  return stem;
}

// Names a cook uses for a food the catalogue lists under another: the food
// they mean in a Russian kitchen.
void FoodMatcher::AddAliases() {
  const std::pair<std::string_view, std::string_view> aliases[] = {
      {"растительное масло"_cp, "Масло подсолнечное"_cp},
      {"твёрдый сыр"_cp, "Сыр гауда"_cp},
      {"докторская колбаса"_cp, "Колбаса варёная"_cp},
      {"сахарный песок"_cp, "Сахар"_cp},
      {"сгущёнка"_cp, "Молоко сгущённое с сахаром"_cp},
      {"сгущённое молоко"_cp, "Молоко сгущённое с сахаром"_cp}};
  for (const auto& [words, food] : aliases) {
    for (size_t f = 0; f < foods_.size(); ++f) {
      if (!same_ru_upper(ingred_field((*table_)[foods_[f].row], IngredField::Name), food)) continue;
      Alias a{name_words(words, stemmer_).stems, f};
      for (auto& s : a.stems) s = Canonical(std::move(s));
      aliases_.push_back(std::move(a));
      break;
    }
  }
}

bool FoodMatcher::Current(const TSprav& ingredients) const {
  return table_ == &ingredients && revision_ == ingredients.revision();
}

FoodMatch FoodMatcher::Match(std::string_view cp1251_text) {
  const NameWords words = name_words(cp1251_text, stemmer_);
  std::vector<std::string> stems;
  for (const std::string& s : words.stems) {
    if (std::binary_search(filler_.begin(), filler_.end(), s)) continue;
    std::string c = Canonical(s);
    if (std::find(stems.begin(), stems.end(), c) == stems.end()) stems.push_back(std::move(c));
  }
  constexpr size_t kMaxWords = 16;
  if (stems.size() > kMaxWords) stems.resize(kMaxWords);
  if (stems.empty()) return {};

  struct Tally {
    double best[kMaxWords] = {};
    uint64_t matched = 0;  // the food's words met, by place
    bool alias = false;
  };
  std::unordered_map<uint32_t, Tally> tallies;
  for (size_t li = 0; li < stems.size(); ++li) {
    const std::string& a = stems[li];
    const std::string_view head = std::string_view(a).substr(0, std::min<size_t>(a.size(), 3));
    auto it = std::lower_bound(stems_.begin(), stems_.end(), head);
    for (; it != stems_.end() && std::string_view(*it).substr(0, head.size()) == head; ++it) {
      if (a.size() < 3 && *it != a) continue;
      const double w = word_weight(a, *it);
      if (w == 0) continue;
      for (const Posting& p : postings_[static_cast<size_t>(it - stems_.begin())]) {
        Tally& t = tallies[p.food];
        t.best[li] = std::max(t.best[li], w);
        t.matched |= uint64_t{1} << std::min<uint32_t>(p.word, 63);
      }
    }
  }
  for (const Alias& alias : aliases_) {
    const bool all = std::all_of(alias.stems.begin(), alias.stems.end(), [&](const std::string& s) {
      return std::find(stems.begin(), stems.end(), s) != stems.end();
    });
    if (all) tallies[static_cast<uint32_t>(alias.food)].alias = true;
  }

  struct Scored {
    uint32_t food;
    double score;
    uint32_t extra;  // words of the name the text does not say
    bool head;       // the name's first word is one the text says
    bool strong;
    size_t covered;  // words of the text the name says
  };
  std::vector<Scored> scored;
  scored.reserve(tallies.size());
  for (const auto& [f, t] : tallies) {
    Scored s{f, 0, 0, (t.matched & 1) != 0, t.alias, 0};
    for (size_t li = 0; li < stems.size(); ++li) {
      s.score += t.best[li];
      if (t.best[li] > 0) ++s.covered;
      if (t.best[li] >= kSureWeight) s.strong = true;
    }
    if (t.alias) s.score += 10;
    const Food& food = foods_[f];
    if (words.percent) {
      if (food.percent) {
        const long double gap = std::fabs(*words.percent - *food.percent);
        s.score +=
            gap < 1e-6 ? 1.0 : 0.5 - static_cast<double>(std::min<long double>(gap, 50)) / 200;
      } else if (food.fat_free && *words.percent <= 0.5) {
        s.score += 1.0;
      }
    }
    const auto met = static_cast<uint32_t>(std::popcount(t.matched));
    s.extra = food.words > met ? food.words - met : 0;
    scored.push_back(s);
  }
  auto better = [&](const Scored& x, const Scored& y) {
    if (std::fabs(x.score - y.score) > 1e-9) return x.score > y.score;
    if (x.extra != y.extra) return x.extra < y.extra;
    // «масло» is «Масло сливочное» before «Тунец в масле».
    if (x.head != y.head) return x.head;
    return foods_[x.food].row < foods_[y.food].row;
  };
  const size_t keep = std::min(scored.size(), kMaxFoodChoices);
  std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(keep),
                    scored.end(), better);

  FoodMatch m;
  for (size_t k = 0; k < keep; ++k) m.rows.push_back(foods_[scored[k].food].row);
  if (m.rows.empty()) return m;
  const Scored& top = scored[0];
  const bool said_all = top.covered == stems.size();
  const bool tie = keep > 1 && std::fabs(scored[1].score - top.score) <= 1e-9 &&
                   scored[1].extra == top.extra && scored[1].head == top.head;
  m.sure = top.strong && top.covered * 2 >= stems.size() && !(tie && !said_all);
  return m;
}

}  // namespace tarvela
