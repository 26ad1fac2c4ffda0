#include "bluda/dish.h"

#include "store/rows.h"

namespace tarvela {
namespace {

template <typename Row>
std::optional<Dish> from_row(const Row& row) {
  if (!is_dish(row)) return std::nullopt;
  Dish dish;
  dish.name = dish_name(row);
  const size_t count = dish_line_count(row);
  dish.lines.reserve(count);
  for (size_t line = 0; line < count; ++line)
    dish.lines.push_back(
        {std::string(dish_line_name(row, line)), std::string(dish_line_mass(row, line))});
  dish.method = dish_method(row);
  dish.time = dish_time(row);
  dish.type = dish_type(row);
  return dish;
}

}  // namespace

std::optional<Dish> dish_from_row(const RowView& row) {
  return from_row(row);
}

std::optional<Dish> dish_from_row(const TSpravRow& row) {
  return from_row(row);
}

TSpravRow dish_to_row(const Dish& dish) {
  TSpravRow row;
  row.reserve(kDishFrameFields + 2 * dish.lines.size());
  row.push_back(dish.name);
  for (const DishLine& line : dish.lines) {
    row.push_back(line.ingredient);
    row.push_back(line.mass);
  }
  row.push_back(dish.method);
  row.push_back(dish.time);
  row.push_back(dish.type);
  return row;
}

}  // namespace tarvela
