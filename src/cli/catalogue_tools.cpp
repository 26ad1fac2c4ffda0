#include "cli/catalogue_tools.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "cli/csv.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/text.h"

namespace tarvela::cli {

const std::vector<std::string> kIngredientColumns = {
    "category", "name", "reserved", "fat", "protein", "carbohydrates", "kcal", "water"};
const std::vector<std::string> kDishColumns = {"dish",   "ingredient", "mass",
                                               "method", "time",       "type"};

namespace {

constexpr size_t kIngredientFields = 8;

bool parses(const std::string& text) {
  try {
    parse_decimal(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

std::string shown_name(std::string_view cp1251) {
  return "'" + u8(cp1251) + "'";
}

}  // namespace

std::vector<Finding> check_catalogues(const std::vector<TSpravRow>& raw_ingredients,
                                      const std::vector<TSpravRow>& raw_dishes) {
  std::vector<Finding> found;
  const std::string ifile = kIngredFile, dfile = kBludaFile;

  // The windows see the rows after the loader's normalisation.
  std::vector<TSpravRow> ingredients = raw_ingredients;
  normalise_ingredients(ingredients);
  std::map<std::string, size_t> ingredient_names;
  for (size_t i = 0; i < ingredients.size(); ++i) {
    const TSpravRow& row = ingredients[i];
    const size_t rec = i + 1;
    if (row.size() != kIngredientFields)
      found.push_back({ifile, rec,
                       (row.size() < kIngredientFields ? "short ingredient record: "
                                                       : "ingredient record of ") +
                           std::to_string(row.size()) + " fields, 8 expected"});
    for (size_t f = 2; f < row.size() && f < kIngredientFields; ++f)
      if (!parses(row[f]))
        found.push_back(
            {ifile, rec, kIngredientColumns[f] + " " + shown_name(row[f]) + " is not a number"});
    if (row.size() >= 2) {
      const auto [it, fresh] = ingredient_names.emplace(ru_upper(row[1]), rec);
      if (!fresh)
        found.push_back({ifile, rec,
                         "name " + shown_name(row[1]) + " is already used by record " +
                             std::to_string(it->second)});
    }
  }

  std::map<std::string, size_t> dish_names;
  for (size_t i = 0; i < raw_dishes.size(); ++i) {
    const TSpravRow& row = raw_dishes[i];
    const size_t rec = i + 1;
    if (row.size() < 4) {
      found.push_back(
          {dfile, rec,
           "dish record of " + std::to_string(row.size()) + " fields, at least 4 expected"});
      continue;
    }
    const auto [it, fresh] = dish_names.emplace(ru_upper(row[0]), rec);
    if (!fresh)
      found.push_back({dfile, rec,
                       "dish " + shown_name(row[0]) + " is already used by record " +
                           std::to_string(it->second)});
    size_t line = 1;
    for (size_t p = 1; p + 3 < row.size(); p += 2, ++line) {
      if (ingredient_names.find(ru_upper(row[p])) == ingredient_names.end())
        found.push_back({dfile, rec,
                         "line " + std::to_string(line) + ": ingredient " + shown_name(row[p]) +
                             " is not in the catalogue"});
      if (!row[p + 1].empty() && !parses(row[p + 1]))
        found.push_back({dfile, rec,
                         "line " + std::to_string(line) + ": mass " + shown_name(row[p + 1]) +
                             " is not a number"});
    }
  }
  return found;
}

std::string export_ingredients_csv(const std::vector<TSpravRow>& rows) {
  std::string out = csv_line(kIngredientColumns);
  for (const auto& row : rows) {
    std::vector<std::string> fields;
    for (size_t f = 0; f < kIngredientFields; ++f) {
      std::string v = f < row.size() ? u8(row[f]) : std::string(f >= 2 ? "0" : "");
      if (f >= 2)
        for (char& c : v)
          if (c == ',') c = '.';  // a decimal point for scripts and spreadsheets
      fields.push_back(std::move(v));
    }
    out += csv_line(fields);
  }
  return out;
}

std::string export_dishes_csv(const std::vector<TSpravRow>& rows, size_t* skipped) {
  std::string out = csv_line(kDishColumns);
  size_t skip = 0;
  for (const auto& row : rows) {
    if (row.size() < 4) {
      ++skip;
      continue;
    }
    const size_t n = row.size();
    const std::string name = u8(row[0]), method = u8(row[n - 3]), time = u8(row[n - 2]),
                      type = u8(row[n - 1]);
    bool any = false;
    for (size_t p = 1; p + 3 < n; p += 2) {
      std::string mass = u8(row[p + 1]);
      for (char& c : mass)
        if (c == ',') c = '.';
      out += csv_line({name, u8(row[p]), mass, method, time, type});
      any = true;
    }
    if (!any) out += csv_line({name, "", "", method, time, type});
  }
  if (skipped) *skipped = skip;
  return out;
}

ImportResult import_ingredients_csv(const std::vector<TSpravRow>& current, std::string_view csv,
                                    bool replace) {
  ImportResult result;
  const size_t malformed = first_malformed_utf8(csv);
  if (malformed != std::string_view::npos) {
    const auto line = 1 + std::count(csv.begin(), csv.begin() + static_cast<long>(malformed), '\n');
    result.refused.push_back("line " + std::to_string(line) + ": not UTF-8");
    return result;
  }
  CsvError error{0, ""};
  const auto records = read_csv(csv, &error);
  if (!error.message.empty()) {
    result.refused.push_back("line " + std::to_string(error.line) + ": " + error.message);
    return result;
  }
  if (records.empty()) {
    result.refused.push_back("line 1: no header row");
    return result;
  }

  // The header names the columns; "reserved" may be left out.
  std::map<std::string, size_t> column;
  for (size_t c = 0; c < records[0].fields.size(); ++c) {
    const std::string& name = records[0].fields[c];
    bool known = false;
    for (const auto& k : kIngredientColumns) known = known || k == name;
    if (!known || !column.emplace(name, c).second) {
      result.refused.push_back("line 1: unknown or repeated column '" + name + "'");
      return result;
    }
  }
  for (const auto& k : kIngredientColumns)
    if (k != "reserved" && !column.count(k)) {
      result.refused.push_back("line 1: the column '" + k + "' is missing");
      return result;
    }

  std::vector<TSpravRow> incoming;
  std::vector<size_t> incoming_line;
  std::set<std::string> seen;
  for (size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& rec = records[r];
    const std::string at = "line " + std::to_string(rec.line) + ": ";
    if (rec.fields.size() == 1 && rec.fields[0].empty()) continue;  // a blank line
    if (rec.fields.size() != records[0].fields.size()) {
      result.refused.push_back(at + std::to_string(rec.fields.size()) + " fields, " +
                               std::to_string(records[0].fields.size()) + " expected");
      continue;
    }
    TSpravRow row(kIngredientFields);
    bool ok = true;
    for (size_t f = 0; f < kIngredientFields && ok; ++f) {
      const auto it = column.find(kIngredientColumns[f]);
      std::string value = it == column.end() ? "" : rec.fields[it->second];
      const auto bytes = utf8_to_cp1251(value);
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
      std::string field = *bytes;
      const auto control = std::find_if(field.begin(), field.end(),
                                        [](unsigned char c) { return c < 0x20 || c == 0x7F; });
      if (f < 2 && control != field.end()) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(*control));
        result.refused.push_back(at + kIngredientColumns[f] + " holds a control character (byte " +
                                 code + ")");
        ok = false;
        break;
      }
      if (f >= 2) {
        field = dot_to_comma(field);
        if (field.empty()) field = "0";
        if (!parses(field)) {
          result.refused.push_back(at + kIngredientColumns[f] + " '" + value + "' is not a number");
          ok = false;
          break;
        }
      }
      row[f] = std::move(field);
    }
    if (!ok) continue;
    if (row[1].size() < 3) {
      result.refused.push_back(at + "the name must have at least 3 characters");
      continue;
    }
    if (!seen.insert(ru_upper(row[1])).second) {
      result.refused.push_back(at + "the name '" + u8(row[1]) + "' appears twice in the file");
      continue;
    }
    incoming.push_back(std::move(row));
    incoming_line.push_back(rec.line);
  }

  std::map<std::string, size_t> existing;
  for (size_t i = 0; i < current.size(); ++i)
    if (current[i].size() >= 2) existing.emplace(ru_upper(current[i][1]), i);

  if (replace) {
    for (const auto& row : incoming) {
      const auto it = existing.find(ru_upper(row[1]));
      if (it == existing.end())
        result.added.push_back(u8(row[1]));
      else if (current[it->second] != row)
        result.changed.push_back(u8(row[1]));
    }
    for (const auto& row : current)
      if (row.size() >= 2 && !seen.count(ru_upper(row[1]))) result.removed.push_back(u8(row[1]));
    result.rows = std::move(incoming);
    return result;
  }

  result.rows = current;
  for (auto& row : incoming) {
    const auto it = existing.find(ru_upper(row[1]));
    if (it == existing.end()) {
      result.added.push_back(u8(row[1]));
      result.rows.push_back(std::move(row));
    } else if (result.rows[it->second] != row) {
      result.changed.push_back(u8(row[1]));
      result.rows[it->second] = std::move(row);
    }
  }
  return result;
}

}  // namespace tarvela::cli
