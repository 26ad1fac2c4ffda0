#pragma once

#include <cstddef>
#include <string>

#include "store/tables.h"

namespace tarvela {

// The fields of an ingredient row, in file order. A loaded row holds all
// eight; a row added by code may be shorter.
enum class IngredField : size_t {
  Category,
  Name,
  Reserved,
  Fat,
  Protein,
  Carbohydrates,
  Kcal,
  Water,
};
inline constexpr size_t kIngredFieldCount = 8;

constexpr size_t field_index(IngredField field) {
  return static_cast<size_t>(field);
}

// The field of an ingredient row, empty when the row lacks it.
inline const std::string& ingred_field(const TSpravRow& row, IngredField field) {
  static const std::string none;
  const size_t at = field_index(field);
  return at < row.size() ? row[at] : none;
}

// A dish row: its name, a name and a mass for each ingredient line, then the
// cooking method, the time and the type. A row of fewer fields than that
// frame is no dish; the accessors below are for dishes only. The lines are
// the pairs at 1, 3, 5, ... that start before the method, so that in a row of
// an odd number of fields the last line's mass is the method.
inline constexpr size_t kDishFrameFields = 4;

inline bool is_dish(const TSpravRow& row) {
  return row.size() >= kDishFrameFields;
}
inline size_t dish_line_count(const TSpravRow& row) {
  return is_dish(row) ? (row.size() - 3) / 2 : 0;
}

// Row is TSpravRow or const TSpravRow; the field comes back as the row allows.
template <typename Row>
auto& dish_name(Row& row) {
  return row[0];
}
template <typename Row>
auto& dish_line_name(Row& row, size_t line) {
  return row[1 + 2 * line];
}
template <typename Row>
auto& dish_line_mass(Row& row, size_t line) {
  return row[2 + 2 * line];
}
template <typename Row>
auto& dish_method(Row& row) {
  return row[row.size() - 3];
}
template <typename Row>
auto& dish_time(Row& row) {
  return row[row.size() - 2];
}
template <typename Row>
auto& dish_type(Row& row) {
  return row[row.size() - 1];
}

// A line after the last one of a dish.
inline void append_dish_line(TSpravRow& row, std::string name, std::string mass) {
  const auto at = row.end() - 3;  // before the method
  row.insert(at, {std::move(name), std::move(mass)});
}

}  // namespace tarvela
