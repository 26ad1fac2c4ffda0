#pragma once

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "store/tables.h"

namespace tarvela {

// Hashing and comparing names already through ru_upper, as keys of a map of
// std::string looked up by std::string_view.
struct FoldedNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
struct FoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// The rows of a catalogue by one name field, names compared as ru_upper
// compares them: the first row of each name in table order and how many rows
// bear it. Rebuilt when the table's revision has moved.
class NameIndex {
 public:
  struct Entry {
    size_t first;
    size_t count;
  };

  // Rows with fewer than min_fields fields are left out.
  void update(const TSprav& table, size_t field, size_t min_fields);
  // Only valid right after update on the same table.
  const Entry* find(std::string_view name) const;
  // find for a name already as ru_upper leaves it.
  const Entry* find_folded(std::string_view key) const;
  // Whether update would leave the index as it is.
  bool current(const TSprav& table) const;

 private:
  const TSprav* table_ = nullptr;
  uint64_t revision_ = 0;  // table revisions start at 1
  size_t field_ = 0;
  size_t min_fields_ = 0;
  boost::unordered_flat_map<std::string, Entry, FoldedNameHash, FoldedNameEqual>
      entries_;  // by ru_upper of the name
};

}  // namespace tarvela
