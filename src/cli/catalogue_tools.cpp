#include "cli/catalogue_tools.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <boost/unordered/unordered_flat_map.hpp>

#include "bluda/dish.h"
#include "cli/csv.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/rows.h"
#include "store/text.h"

namespace tarvela::cli {

const std::vector<std::string> kIngredientColumns = {
    "category", "name", "reserved", "fat", "protein", "carbohydrates", "kcal", "water"};
const std::vector<std::string> kDishColumns = {"dish",   "ingredient", "mass",
                                               "method", "time",       "type"};
const std::vector<std::string> kIngredientColumnsRu = {
    "Категория", "Наименование", "Жиры", "Вода", "Углеводы", "Белки", "ККал", "Резерв"};
// The file's field of each Russian column.
constexpr IngredField kRuColumnField[] = {
    IngredField::Category,      IngredField::Name,    IngredField::Fat,  IngredField::Water,
    IngredField::Carbohydrates, IngredField::Protein, IngredField::Kcal, IngredField::Reserved};

namespace {

// 1000000 as "1 000 000", as the windows' messages write their limits.
std::string grouped(long double whole) {
  std::string digits = std::to_string(static_cast<unsigned long long>(whole));
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, " ");
  return digits;
}

}  // namespace
const std::vector<std::string> kDishColumnsRu = {"Блюдо",  "Ингредиент", "Масса",
                                                 "Способ", "Время",      "Тип"};

std::string number_problem(std::string_view text, long double most) {
  if (text.empty()) return {};
  if (text.front() == '-' && text.size() > 1 &&
      number_problem(text.substr(1), most) != "is not a number")
    return "is negative";
  const size_t digits = static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
  const auto marks = static_cast<size_t>(std::count(text.begin(), text.end(), ','));
  if (digits == 0 || digits + marks != text.size() || marks > 1) return "is not a number";
  try {
    if (parse_decimal(text) > most) return "is above " + grouped(most);
  } catch (const EConvertError&) {
    return "is not a number";
  }
  return {};
}

namespace {

constexpr size_t kIngredientFields = kIngredFieldCount;
// The fields from the reserved one on are numbers.
constexpr size_t kFirstNumber = field_index(IngredField::Reserved);
constexpr size_t kName = field_index(IngredField::Name);

// Names by their capitals, as the windows compare names, each with the first
// record that used it. A flat map: at 100,000 ingredients import-csv took
// 0.45 s over std::unordered_map, 0.39 s so (goal 0.5 s).
class FoldedNames {
 public:
  explicit FoldedNames(size_t expected) { records_.reserve(expected); }

  // The record the name already belongs to, or record when it is new.
  size_t emplace(std::string_view name, size_t record) {
    return records_.try_emplace(ru_upper(name), record).first->second;
  }
  const size_t* find(std::string_view name) const {
    const auto it = records_.find(ru_upper(name));
    return it == records_.end() ? nullptr : &it->second;
  }

 private:
  boost::unordered_flat_map<std::string, size_t> records_;
};

// A numeric field as the ingredient loader leaves it.
std::string loaded_number(std::string_view field) {
  std::vector<TSpravRow> one = {{"", "", std::string(field)}};
  normalise_ingredients(one);
  return one[0][2];
}

std::string shown_name(std::string_view cp1251) {
  return "'" + u8(cp1251) + "'";
}

// The columns a header may name, English or as the windows name them; the
// Russian words compared in capitals.
const std::string* column_of(const std::string& header_word) {
  for (const auto& k : kIngredientColumns)
    if (header_word == k) return &k;
  const auto word = utf8_to_cp1251(header_word);
  for (size_t i = 0; word && i < kIngredientColumnsRu.size(); ++i)
    if (same_ru_upper(*word, *utf8_to_cp1251(kIngredientColumnsRu[i])))
      return &kIngredientColumns[field_index(kRuColumnField[i])];
  return nullptr;
}

}  // namespace

std::vector<Finding> check_catalogues(const TSprav& raw_ingredients, const TSprav& raw_dishes) {
  std::vector<Finding> found;
  const std::string ifile = kIngredFile, dfile = kBludaFile;

  // Names are looked up by their capitals, as the windows compare them.
  FoldedNames ingredient_names(raw_ingredients.size());
  for (size_t i = 0; i < raw_ingredients.size(); ++i) {
    const RowView row = raw_ingredients[i];
    const size_t rec = i + 1;
    if (row.size() != kIngredientFields)
      found.push_back({ifile, rec,
                       (row.size() < kIngredientFields ? "short ingredient record: "
                                                       : "ingredient record of ") +
                           std::to_string(row.size()) + " fields, 8 expected"});
    for (size_t f = kFirstNumber; f < row.size() && f < kIngredientFields; ++f) {
      // The windows see the field as the loader leaves it.
      const bool as_stored = !row[f].empty() && row[f].find('.') == std::string::npos;
      const std::string loaded = as_stored ? std::string() : loaded_number(row[f]);
      const std::string_view shown = as_stored ? row[f] : std::string_view(loaded);
      if (const std::string why = number_problem(shown, kMostValue); !why.empty())
        found.push_back({ifile, rec, kIngredientColumns[f] + " " + shown_name(shown) + " " + why});
    }
    for (size_t f = 0; f < kFirstNumber && f < row.size(); ++f)
      if (row[f].size() > kMaxNameBytes)
        found.push_back({ifile, rec,
                         kIngredientColumns[f] + " is longer than " +
                             std::to_string(kMaxNameBytes) + " bytes"});
    if (row.size() > kName) {
      const size_t first = ingredient_names.emplace(row[kName], rec);
      if (first != rec)
        found.push_back({ifile, rec,
                         "name " + shown_name(row[kName]) + " is already used by record " +
                             std::to_string(first)});
    }
  }

  FoldedNames dish_names(raw_dishes.size());
  for (size_t i = 0; i < raw_dishes.size(); ++i) {
    const RowView row = raw_dishes[i];
    const size_t rec = i + 1;
    const std::optional<Dish> dish = dish_from_row(row);
    if (!dish) {
      found.push_back(
          {dfile, rec,
           "dish record of " + std::to_string(row.size()) + " fields, at least 4 expected"});
      continue;
    }
    if (dish->name.size() > kMaxNameBytes)
      found.push_back(
          {dfile, rec, "dish name is longer than " + std::to_string(kMaxNameBytes) + " bytes"});
    const size_t first = dish_names.emplace(dish->name, rec);
    if (first != rec)
      found.push_back({dfile, rec,
                       "dish " + shown_name(dish->name) + " is already used by record " +
                           std::to_string(first)});
    for (size_t k = 0; k < dish->lines.size(); ++k) {
      const std::string at = "line " + std::to_string(k + 1) + ": ";
      const std::string_view name = dish->lines[k].ingredient;
      const std::string_view mass = dish->lines[k].mass;
      if (!ingredient_names.find(name))
        found.push_back(
            {dfile, rec, at + "ingredient " + shown_name(name) + " is not in the catalogue"});
      if (const std::string why = number_problem(mass, kMostGrams); !why.empty())
        found.push_back({dfile, rec, at + "mass " + shown_name(mass) + " " + why});
    }
  }
  return found;
}

std::string export_ingredients_csv(const TSprav& rows, char separator) {
  const bool russian = separator == ';';
  std::string out = csv_line(russian ? kIngredientColumnsRu : kIngredientColumns, separator);
  std::vector<std::string> fields;
  for (const RowView row : rows) {
    fields.clear();
    for (size_t k = 0; k < kIngredientFields; ++k) {
      const size_t f = russian ? field_index(kRuColumnField[k]) : k;
      std::string v = f < row.size() ? u8(row[f]) : std::string(f >= kFirstNumber ? "0" : "");
      if (f >= kFirstNumber && !russian)
        for (char& c : v)
          if (c == ',') c = '.';  // a decimal point for scripts and spreadsheets
      fields.push_back(std::move(v));
    }
    out += csv_line(fields, separator);
  }
  return out;
}

std::string export_dishes_csv(const TSprav& rows, size_t* skipped, char separator) {
  const bool russian = separator == ';';
  std::string out = csv_line(russian ? kDishColumnsRu : kDishColumns, separator);
  size_t skip = 0;
  for (const RowView row : rows) {
    const std::optional<Dish> dish = dish_from_row(row);
    if (!dish) {
      ++skip;
      continue;
    }
    const std::string name = u8(dish->name), method = u8(dish->method), time = u8(dish->time),
                      type = u8(dish->type);
    for (const DishLine& line : dish->lines) {
      std::string mass = u8(line.mass);
      if (!russian) std::replace(mass.begin(), mass.end(), ',', '.');
      out += csv_line({name, u8(line.ingredient), mass, method, time, type}, separator);
    }
    if (dish->lines.empty()) out += csv_line({name, "", "", method, time, type}, separator);
  }
  if (skipped) *skipped = skip;
  return out;
}

ImportResult import_ingredients_csv(const TSprav& current, std::string_view csv, bool replace) {
  ImportResult result;
  const size_t malformed = first_malformed_utf8(csv);
  if (malformed != std::string_view::npos) {
    const auto line = 1 + std::count(csv.begin(), csv.begin() + static_cast<long>(malformed), '\n');
    result.refused.push_back("line " + std::to_string(line) + ": not UTF-8");
    return result;
  }
  auto malformed_csv = [](const CsvError& error) {
    ImportResult refused;
    refused.refused.push_back("line " + std::to_string(error.line) + ": " + error.message);
    return refused;
  };
  CsvReader reader(csv, detect_separator(csv));
  CsvRecord header;
  if (!reader.next(header)) {
    if (reader.error()) return malformed_csv(*reader.error());
    result.refused.push_back("line 1: no header row");
    return result;
  }

  // The header names the columns; "reserved" may be left out.
  std::map<std::string, size_t> column;
  for (size_t c = 0; c < header.fields.size(); ++c) {
    const std::string& name = header.fields[c];
    const std::string* known = column_of(name);
    if (!known || !column.emplace(*known, c).second) {
      result.refused.push_back("line 1: unknown or repeated column '" + name + "'");
      return result;
    }
  }
  for (const auto& k : kIngredientColumns)
    if (k != "reserved" && !column.count(k)) {
      result.refused.push_back("line 1: the column '" + k + "' is missing");
      return result;
    }

  const auto lines = static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n'));
  std::vector<TSpravRow> incoming;
  FoldedNames seen(lines);
  incoming.reserve(lines);
  // The CSV column of each catalogue field; npos for one the file leaves out.
  std::vector<size_t> source(kIngredientFields, std::string::npos);
  for (size_t f = 0; f < kIngredientFields; ++f)
    if (const auto it = column.find(kIngredientColumns[f]); it != column.end())
      source[f] = it->second;
  const std::string none;

  CsvRecord rec;
  while (reader.next(rec)) {
    const std::string at = "line " + std::to_string(rec.line) + ": ";
    if (rec.fields.size() == 1 && rec.fields[0].empty()) continue;  // a blank line
    if (rec.fields.size() != header.fields.size()) {
      result.refused.push_back(at + std::to_string(rec.fields.size()) + " fields, " +
                               std::to_string(header.fields.size()) + " expected");
      continue;
    }
    TSpravRow row(kIngredientFields);
    bool ok = true;
    for (size_t f = 0; f < kIngredientFields && ok; ++f) {
      const std::string& value = source[f] == std::string::npos ? none : rec.fields[source[f]];
      auto bytes = utf8_to_cp1251(value);
      if (!bytes) {
        result.refused.push_back(at + kIngredientColumns[f] +
                                 " holds a character that Windows-1251 cannot hold");
        ok = false;
        break;
      }
      if (has_catalogue_separator(*bytes)) {
        result.refused.push_back(
            at + kIngredientColumns[f] +
            " holds a character the catalogue cannot store (|, #, a line break or Ctrl-Z)");
        ok = false;
        break;
      }
      std::string field = std::move(*bytes);
      const auto control = std::find_if(field.begin(), field.end(),
                                        [](unsigned char c) { return c < 0x20 || c == 0x7F; });
      if (f < kFirstNumber && control != field.end()) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(*control));
        result.refused.push_back(at + kIngredientColumns[f] + " holds a control character (byte " +
                                 code + ")");
        ok = false;
        break;
      }
      if (f >= kFirstNumber) {
        std::replace(field.begin(), field.end(), '.', ',');
        if (field.empty()) field = "0";
        // The ingredient window's rules, or the dishes using it could not be computed.
        if (const std::string why = number_problem(field, kMostValue); !why.empty()) {
          result.refused.push_back(at + kIngredientColumns[f] + " '" + value + "' " + why);
          ok = false;
          break;
        }
      } else if (field.size() > kMaxNameBytes) {
        result.refused.push_back(at + kIngredientColumns[f] + " is longer than " +
                                 std::to_string(kMaxNameBytes) + " bytes");
        ok = false;
        break;
      }
      row[f] = std::move(field);
    }
    if (!ok) continue;
    if (row[kName].size() < 3) {
      result.refused.push_back(at + "the name must have at least 3 characters");
      continue;
    }
    if (seen.emplace(row[kName], incoming.size()) != incoming.size()) {
      result.refused.push_back(at + "the name '" + u8(row[kName]) + "' appears twice in the file");
      continue;
    }
    incoming.push_back(std::move(row));
  }

  if (reader.error()) return malformed_csv(*reader.error());

  // The current catalogue's names by their capitals; the first row of a name
  // is the one an import updates, as the windows find the first.
  FoldedNames existing(current.size());
  for (size_t i = 0; i < current.size(); ++i)
    if (current[i].size() > kName) existing.emplace(current[i][kName], i);

  result.replace = replace;
  for (TSpravRow& row : incoming) {
    const size_t* at = existing.find(row[kName]);
    const bool changed = at && current[*at] != row;
    if (!at) result.added.push_back(u8(row[kName]));
    if (changed) result.changed.push_back(u8(row[kName]));
    if (replace || !at)
      result.rows.push_back(std::move(row));
    else if (changed)
      result.updates.emplace_back(*at, std::move(row));
  }
  if (replace)
    for (const RowView row : current)
      if (row.size() > kName && !seen.find(row[kName])) result.removed.push_back(u8(row[kName]));
  return result;
}

void apply_import(ImportResult& result, TSprav& table) {
  if (result.replace) {
    table.assign(result.rows);
    return;
  }
  for (auto& [index, row] : result.updates) table.set_row(index, row);
  for (const auto& row : result.rows) table.push_back(row);
}

}  // namespace tarvela::cli
