#include "store/measures.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "store/cp1251.h"
#include "store/errors.h"
#include "store/folder_lock.h"
#include "store/literal.h"
#include "store/rows.h"
#include "store/side_file.h"
#include "store/tables.h"
#include "store/text.h"

namespace tarvela {

Measures measures;
LoadState measures_load_state = LoadState::NotLoaded;  // a file not read is never written over

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::string_view kRuleMark = "…";  // ends a name rule in the file
constexpr const char* kNoteKey = "note";

const char* scope_key(MeasureScope scope) {
  switch (scope) {
    case MeasureScope::Food:
      return "foods";
    case MeasureScope::NameRule:
      return "name_rules";
    case MeasureScope::Category:
      return "categories";
  }
  return "foods";
}

[[noreturn]] void bad(const std::string& what) {
  throw MeasuresFormatError(utf8_to_cp1251_lossy(what));
}

std::string to_cp1251(const std::string& utf8, const std::string& where) {
  auto cp = utf8_to_cp1251(utf8);
  if (!cp) bad(where + ": «" + utf8 + "» — не Windows-1251");
  return *cp;
}

bool starts_with_ru_upper(std::string_view name, std::string_view start) {
  return start.size() <= name.size() && same_ru_upper(name.substr(0, start.size()), start);
}

// The grams of one unit in one set, the density's consequences included.
std::optional<FoundMeasure> in_set(const MeasureSet& set, Unit unit) {
  FoundMeasure f{unit, 0, set.scope, set.name, false};
  if (auto it = set.grams.find(unit); it != set.grams.end()) {
    f.grams = it->second;
    return f;
  }
  const auto ml = set.grams.find(Unit::Millilitre);
  if (ml == set.grams.end()) return std::nullopt;
  if (unit == Unit::Litre)
    f.grams = ml->second * 1000;
  else if (unit == Unit::Glass)
    f.grams = ml->second * kGlassMillilitres;
  else
    return std::nullopt;
  f.derived = true;
  return f;
}

}  // namespace

// --- the file ---------------------------------------------------------------

Measures Measures::from_json(std::string_view utf8) {
  Json doc;
  try {
    doc = Json::parse(utf8.begin(), utf8.end());
  } catch (const Json::exception& e) {  // out_of_range too: a number past a double
    bad(std::string("не JSON: ") + e.what());
  }
  if (!doc.is_object()) bad("не объект JSON");
  Measures m;
  for (const MeasureScope scope :
       {MeasureScope::Food, MeasureScope::NameRule, MeasureScope::Category}) {
    const char* key = scope_key(scope);
    if (!doc.contains(key)) continue;
    const Json& group = doc[key];
    if (!group.is_object()) bad(std::string(key) + ": не объект");
    for (const auto& [name, body] : group.items()) {
      const std::string where = std::string(key) + " / " + name;
      if (!body.is_object()) bad(where + ": не объект");
      MeasureSet set;
      set.scope = scope;
      std::string plain = name;
      if (scope == MeasureScope::NameRule && plain.ends_with(kRuleMark))
        plain.resize(plain.size() - kRuleMark.size());
      if (plain.empty()) bad(where + ": пустое имя");
      set.name = to_cp1251(plain, where);
      for (const auto& [unit_text, value] : body.items()) {
        if (unit_text == kNoteKey) {
          if (!value.is_string()) bad(where + ": note не строка");
          set.note = to_cp1251(value.get<std::string>(), where);
          continue;
        }
        const auto unit = unit_from_text(unit_text);
        if (!unit || is_mass_unit(*unit)) bad(where + ": неизвестная мера «" + unit_text + "»");
        if (!value.is_number()) bad(where + " / " + unit_text + ": не число");
        const long double grams = value.get<double>();
        if (!std::isfinite(grams) || grams <= 0)
          bad(where + " / " + unit_text + ": не больше нуля");
        set.grams[*unit] = grams;
      }
      m.sets_.push_back(std::move(set));
    }
  }
  return m;
}

std::string Measures::to_json() const {
  Json doc = Json::object();
  doc["format"] = 1;
  for (const MeasureScope scope :
       {MeasureScope::Food, MeasureScope::NameRule, MeasureScope::Category}) {
    Json group = Json::object();
    for (const auto& set : sets_) {
      if (set.scope != scope) continue;
      Json body = Json::object();
      for (const auto& [unit, grams] : set.grams)
        body[std::string(unit_name(unit))] = static_cast<double>(grams);
      if (!set.note.empty()) body[kNoteKey] = cp1251_to_utf8(set.note);
      std::string name = cp1251_to_utf8(set.name);
      if (scope == MeasureScope::NameRule) name += kRuleMark;
      group[name] = std::move(body);
    }
    doc[scope_key(scope)] = std::move(group);
  }
  return doc.dump(2) + "\n";
}

// --- lookups ----------------------------------------------------------------

std::vector<const MeasureSet*> Measures::sets_for(std::string_view name,
                                                  std::string_view category) const {
  std::vector<const MeasureSet*> food, rules, cat;
  for (const auto& set : sets_) {
    switch (set.scope) {
      case MeasureScope::Food:
        if (food.empty() && same_ru_upper(set.name, name)) food.push_back(&set);
        break;
      case MeasureScope::NameRule:
        if (starts_with_ru_upper(name, set.name)) rules.push_back(&set);
        break;
      case MeasureScope::Category:
        if (cat.empty() && same_ru_upper(set.name, category)) cat.push_back(&set);
        break;
    }
  }
  // The longer a rule's start, the more particular it is.
  std::stable_sort(rules.begin(), rules.end(), [](const MeasureSet* a, const MeasureSet* b) {
    return a->name.size() > b->name.size();
  });
  food.insert(food.end(), rules.begin(), rules.end());
  food.insert(food.end(), cat.begin(), cat.end());
  return food;
}

std::optional<FoundMeasure> Measures::find(std::string_view name, std::string_view category,
                                           Unit unit) const {
  if (is_mass_unit(unit)) return std::nullopt;
  for (const MeasureSet* set : sets_for(name, category))
    if (auto f = in_set(*set, unit)) return f;
  return std::nullopt;
}

std::vector<FoundMeasure> Measures::measures_of(std::string_view name,
                                                std::string_view category) const {
  std::vector<FoundMeasure> out;
  for (int k = 0; k < kUnitCount; ++k) {
    if (auto f = find(name, category, static_cast<Unit>(k))) out.push_back(*f);
  }
  return out;
}

std::string Measures::note_of(std::string_view name) const {
  for (const auto& set : sets_)
    if (set.scope == MeasureScope::Food && same_ru_upper(set.name, name)) return set.note;
  return {};
}

// --- changes ----------------------------------------------------------------

MeasureSet* Measures::food_set(std::string_view name) {
  for (auto& set : sets_)
    if (set.scope == MeasureScope::Food && same_ru_upper(set.name, name)) return &set;
  return nullptr;
}

void Measures::set_food_measure(std::string_view name, Unit unit, long double grams) {
  if (!std::isfinite(grams) || grams <= 0 || is_mass_unit(unit)) return;
  MeasureSet* set = food_set(name);
  if (!set) {
    sets_.push_back(MeasureSet{MeasureScope::Food, std::string(name), {}, {}});
    set = &sets_.back();
  }
  set->grams[unit] = grams;
  touch();
}

bool Measures::remove_food_measure(std::string_view name, Unit unit) {
  MeasureSet* set = food_set(name);
  if (!set || set->grams.erase(unit) == 0) return false;
  if (set->grams.empty() && set->note.empty())
    std::erase_if(sets_, [](const MeasureSet& m) {
      return m.scope == MeasureScope::Food && m.grams.empty() && m.note.empty();
    });
  touch();
  return true;
}

void Measures::rename_food(std::string_view old_name, std::string_view new_name) {
  if (same_ru_upper(old_name, new_name)) {
    if (MeasureSet* set = food_set(old_name); set && set->name != new_name) {
      set->name = std::string(new_name);
      touch();
    }
    return;
  }
  // A food the new name already had keeps its own measures.
  if (food_set(new_name)) return;
  if (MeasureSet* set = food_set(old_name)) {
    set->name = std::string(new_name);
    touch();
  }
}

void Measures::remove_food(std::string_view name) {
  const auto n = std::erase_if(sets_, [name](const MeasureSet& m) {
    return m.scope == MeasureScope::Food && same_ru_upper(m.name, name);
  });
  if (n) touch();
}

std::optional<MeasureSet> Measures::take_food(std::string_view name) {
  for (auto it = sets_.begin(); it != sets_.end(); ++it) {
    if (it->scope == MeasureScope::Food && same_ru_upper(it->name, name)) {
      MeasureSet set = std::move(*it);
      sets_.erase(it);
      touch();
      return set;
    }
  }
  return std::nullopt;
}

void Measures::add_set(MeasureSet set) {
  sets_.push_back(std::move(set));
  touch();
}

// --- amounts ----------------------------------------------------------------

std::string missing_measure_message(std::string_view name, Unit unit) {
  return s("Для «"_cp) + std::string(name) + s("» нет меры «"_cp) +
         utf8_to_cp1251_lossy(unit_name(unit)) + s("»."_cp);
}

AmountGrams amount_grams(const Measures& table, std::string_view name, std::string_view category,
                         const Amount& amount) {
  if (amount.unit == Unit::Gram) return {amount.value, {}};
  if (amount.unit == Unit::Kilogram) return {amount.value * 1000, {}};
  if (const auto f = table.find(name, category, amount.unit)) return {amount.value * f->grams, {}};
  return {std::nullopt, missing_measure_message(name, amount.unit)};
}

// --- check ------------------------------------------------------------------

std::vector<std::string> measures_problems(const Measures& table, const TSprav& ingred) {
  std::vector<std::string> out;
  for (const auto& set : table.sets()) {
    bool found = false;
    for (const auto row : ingred) {
      switch (set.scope) {
        case MeasureScope::Food:
          found = same_ru_upper(ingred_field(row, IngredField::Name), set.name);
          break;
        case MeasureScope::NameRule:
          found = starts_with_ru_upper(ingred_field(row, IngredField::Name), set.name);
          break;
        case MeasureScope::Category:
          found = same_ru_upper(ingred_field(row, IngredField::Category), set.name);
          break;
      }
      if (found) break;
    }
    if (found) continue;
    switch (set.scope) {
      case MeasureScope::Food:
        out.push_back(s("меры для «"_cp) + set.name + s("»: такого ингредиента нет"_cp));
        break;
      case MeasureScope::NameRule:
        out.push_back(s("меры для «"_cp) + set.name +
                      s("…»: ни одно название так не начинается"_cp));
        break;
      case MeasureScope::Category:
        out.push_back(s("меры для категории «"_cp) + set.name + s("»: такой категории нет"_cp));
        break;
    }
  }
  return out;
}

// --- the run's file -----------------------------------------------------------

namespace {
SideFile& measures_file() {
  static SideFile file(kMeasuresFile);
  return file;
}
}  // namespace

void LoadMeasures() {
  measures = Measures();
  measures_load_state = LoadState::Failed;
  SideFile& file = measures_file();
  std::string problem = file.load();
  remember_file(prog_path, kMeasuresFile);
  if (problem.empty()) {
    try {
      measures = Measures::from_json(file.content().dump());
    } catch (const MeasuresFormatError& e) {
      problem = file.note_damage(e.what());
    }
  }
  // A damaged file is no table to keep: the next save keeps it as .bak.
  measures_load_state = LoadState::Loaded;
  if (!problem.empty()) throw EInOutError(problem);
}

void SaveMeasures() {
  SideFile& file = measures_file();
  FolderLock lock(prog_path);
  if (!may_replace(prog_path, kMeasuresFile)) return;  // the user keeps the other program's file
  if (measures_load_state != LoadState::Loaded) {
    std::error_code ec;
    if (fs::exists(file.path(), ec))
      throw EInOutError(s("Файл мер не был прочитан и не перезаписан: "_cp) +
                        path_to_name(file.path()));
  }
  file.save(nlohmann::json::parse(measures.to_json()));
  remember_file(prog_path, kMeasuresFile);
  measures.mark_saved();
  measures_load_state = LoadState::Loaded;
}

}  // namespace tarvela
