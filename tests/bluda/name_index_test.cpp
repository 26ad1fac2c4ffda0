#include "bluda/name_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fakes.h"
#include "store/text.h"

namespace tarvela {
namespace {

using testing::W;

// What the index stands for: the first row of the name in table order, and
// how many rows bear it, names compared through ru_upper.
struct Walked {
  bool found = false;
  size_t first = 0;
  size_t count = 0;
};
Walked walk(const TSprav& table, size_t field, size_t min_fields, std::string_view name) {
  Walked w;
  const std::string key = ru_upper(name);
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].size() < min_fields || table[i][field].size() != key.size() ||
        ru_upper(table[i][field]) != key)
      continue;
    if (!w.found) w.first = i;
    w.found = true;
    ++w.count;
  }
  return w;
}

void expect_as_walked(const TSprav& table, const NameIndex::Entry* entry, std::string_view name) {
  const Walked w = walk(table, 1, 2, name);
  ASSERT_EQ(entry != nullptr, w.found) << testing::U(std::string(name));
  if (!entry) return;
  EXPECT_EQ(entry->first, w.first) << testing::U(std::string(name));
  EXPECT_EQ(entry->count, w.count) << testing::U(std::string(name));
}

// Names that differ only in case, long names, repeats and short rows.
TSprav random_table(std::mt19937_64& rng, std::vector<std::string>& queries) {
  const std::vector<std::string> stems = {
      W("молоко"), W("МОЛОКО"), W("Ёлка"), W("ёлка"), "Milk", "MILK", W("сыр твёрдый выдержанный"),
      W("і"),      W("І"),      ""};
  std::vector<TSpravRow> rows;
  for (int i = 0; i < 3000; ++i) {
    std::string name = stems[rng() % stems.size()];
    if (rng() % 4 != 0) name += " " + std::to_string(rng() % 700);
    if (rng() % 10 == 0) {
      rows.push_back({"x"});  // too short to be listed
      continue;
    }
    rows.push_back({W("Категория"), name, "0"});
    queries.push_back(name);
    if (rng() % 3 == 0) queries.push_back(ru_upper(name));
    if (rng() % 5 == 0) queries.push_back(name + "?");
  }
  for (const auto& stem : stems) queries.push_back(stem);
  TSprav table;
  table.assign(rows);
  return table;
}

TEST(NameIndex, AnswersAsTheWalk) {
  std::mt19937_64 rng(5);
  std::vector<std::string> queries;
  TSprav table = random_table(rng, queries);
  NameIndex index;
  index.update(table, 1, 2);
  for (const std::string& name : queries) expect_as_walked(table, index.find(name), name);
}

TEST(NameIndex, FollowsTheTableWhenItsRevisionMoves) {
  TSprav table;
  table.assign({{"a", W("суп")}, {"b", W("Суп")}, {"c", W("каша")}});
  NameIndex index;
  index.update(table, 1, 2);
  const std::string names[] = {W("СУП"), W("каша"), W("чай")};
  for (const auto& name : names) expect_as_walked(table, index.find(name), name);
  ASSERT_NE(index.find(names[0]), nullptr);
  EXPECT_EQ(index.find(names[0])->count, 2u);
  EXPECT_EQ(index.find(names[2]), nullptr);

  table.set_field(0, 1, W("чай"));
  table.erase(2);
  index.update(table, 1, 2);
  for (const auto& name : names) expect_as_walked(table, index.find(name), name);
  EXPECT_EQ(index.find(names[1]), nullptr);
  ASSERT_NE(index.find(names[2]), nullptr);
  EXPECT_EQ(index.find(names[2])->first, 0u);

  TSprav empty;
  index.update(empty, 1, 2);
  for (const auto& name : names) EXPECT_EQ(index.find(name), nullptr);
}

}  // namespace
}  // namespace tarvela
