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

// Names that differ only in case, long names (kept outside the string),
// repeats, short rows, and enough of them that lookups run into each other.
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
  table.assign(std::move(rows));
  return table;
}

TEST(NameIndex, FindingManyAtOnceAnswersAsFindingEachAndAsTheWalk) {
  std::mt19937_64 rng(5);
  std::vector<std::string> queries;
  TSprav table = random_table(rng, queries);
  NameIndex index;
  const std::vector<size_t> carried = {0, 2, 9};  // no row has a field 9
  index.Update(table, 1, 2, carried);

  // Batches of every size around the index's own batch of 16.
  size_t start = 0;
  for (size_t size = 0; start < queries.size(); size = (size + 1) % 40) {
    const size_t n = std::min(size, queries.size() - start);
    std::vector<std::string_view> names(queries.begin() + static_cast<long>(start),
                                        queries.begin() + static_cast<long>(start + n));
    std::vector<const NameIndex::Entry*> found(n, nullptr);
    index.FindAll(names.data(), n, found.data());
    for (size_t j = 0; j < n; ++j) {
      EXPECT_EQ(found[j], index.Find(names[j]));
      expect_as_walked(table, found[j], names[j]);
      if (!found[j]) continue;
      const TSpravRow& first = table[found[j]->first];
      std::string_view fields[3];
      index.CarriedAll(*found[j], fields);
      EXPECT_EQ(fields[0], first[0]);
      EXPECT_EQ(fields[1], first[2]);
      EXPECT_EQ(fields[2], "");
    }
    start += n;
  }
}

TEST(NameIndex, FollowsTheTableWhenItsRevisionMoves) {
  TSprav table;
  table.assign({{"a", W("суп")}, {"b", W("Суп")}, {"c", W("каша")}});
  NameIndex index;
  index.Update(table, 1, 2);
  const std::string texts[] = {W("СУП"), W("каша"), W("чай")};
  const std::string_view names[] = {texts[0], texts[1], texts[2]};
  const NameIndex::Entry* found[3];
  index.FindAll(names, 3, found);
  expect_as_walked(table, found[0], names[0]);
  ASSERT_NE(found[0], nullptr);
  EXPECT_EQ(found[0]->count, 2u);
  EXPECT_EQ(found[2], nullptr);

  table.set_field(0, 1, W("чай"));
  table.erase(2);
  index.Update(table, 1, 2);
  EXPECT_EQ(index.Find(W("чай"))->first, 0u);
  // The fields carried follow the table as the names do.
  std::string_view category;
  index.Update(table, 1, 2, {0});
  index.CarriedAll(*index.Find(W("суп")), &category);
  EXPECT_EQ(category, "b");
  table.set_field(1, 0, "z");
  index.Update(table, 1, 2, {0});
  index.CarriedAll(*index.Find(W("суп")), &category);
  EXPECT_EQ(category, "z");
  index.Update(table, 1, 2);
  index.FindAll(names, 3, found);
  for (int j = 0; j < 3; ++j) expect_as_walked(table, found[j], names[j]);
  EXPECT_EQ(found[1], nullptr);
  ASSERT_NE(found[2], nullptr);
  EXPECT_EQ(found[2]->first, 0u);

  TSprav empty;
  index.Update(empty, 1, 2);
  index.FindAll(names, 3, found);
  for (const auto* f : found) EXPECT_EQ(f, nullptr);
}

}  // namespace
}  // namespace tarvela
