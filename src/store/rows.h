#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// The field of an ingredient row (a TSpravRow or a table's RowView), empty
// when the row lacks it.
template <typename Row>
std::string_view ingred_field(const Row& row, IngredField field) {
  const size_t at = field_index(field);
  return at < row.size() ? std::string_view(row[at]) : std::string_view();
}

// A dish row: its name, a name and a mass for each ingredient line, then the
// cooking method, the time and the type. A row of fewer fields than that
// frame is no dish; the accessors below are for dishes only. The lines are
// the pairs at 1, 3, 5, ... that start before the method, so that in a row of
// an odd number of fields the last line's mass is the method.
inline constexpr size_t kDishFrameFields = 4;

template <typename Row>
bool is_dish(const Row& row) {
  return row.size() >= kDishFrameFields;
}
template <typename Row>
size_t dish_line_count(const Row& row) {
  return is_dish(row) ? (row.size() - 3) / 2 : 0;
}

// Row is TSpravRow, const TSpravRow or RowView; the field comes back as the
// row allows (a reference into a TSpravRow, a view of a table's text).
template <typename Row>
decltype(auto) dish_name(Row&& row) {
  return (row[0]);
}
template <typename Row>
decltype(auto) dish_line_name(Row&& row, size_t line) {
  return (row[1 + 2 * line]);
}
template <typename Row>
decltype(auto) dish_line_mass(Row&& row, size_t line) {
  return (row[2 + 2 * line]);
}
template <typename Row>
decltype(auto) dish_method(Row&& row) {
  return (row[row.size() - 3]);
}
template <typename Row>
decltype(auto) dish_time(Row&& row) {
  return (row[row.size() - 2]);
}
template <typename Row>
decltype(auto) dish_type(Row&& row) {
  return (row[row.size() - 1]);
}

// A line after the last one of a dish.
inline void append_dish_line(TSpravRow& row, std::string name, std::string mass) {
  const auto at = row.end() - 3;  // before the method
  row.insert(at, {std::move(name), std::move(mass)});
}

}  // namespace tarvela
