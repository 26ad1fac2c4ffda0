#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/tables.h"

namespace tarvela {

// The rows of a catalogue by one name field, names compared as ru_upper
// compares them: the first row of each name in table order and how many rows
// bear it. Rebuilt when the table's revision has moved.
//
// An open-addressed table of row numbers beside the names the rows hold,
// rather than a std::unordered_map of folded copies: the calculator's first
// showing looks up 200,000 lines among 100,000 ingredients, and the map's
// chain of nodes and copied keys cost some 4 cache misses a lookup, a fifth
// of a showing whose goal it missed by half.
class NameIndex {
 public:
  struct Entry {
    size_t first;
    size_t count;
  };

  // Rows with fewer than min_fields fields are left out.
  void Update(const TSprav& table, size_t field, size_t min_fields);
  // Only valid right after Update on the same table.
  const Entry* Find(std::string_view name) const;
  // Find for each of the names, already as ru_upper leaves them; null where
  // there is none.
  std::vector<const Entry*> FindAllFolded(const std::vector<std::string_view>& keys) const;
  // Whether Update would leave the index as it is.
  bool Current(const TSprav& table) const;

 private:
  struct Slot {
    size_t hash = 0;
    std::string_view name;  // the first row's own
    Entry entry{0, 0};      // a count of 0: the slot is free
  };

  // The hash of the name through ru_upper, which it leaves in key.
  static size_t Hash(std::string_view name, std::string& key);
  // The slot of the folded key with that hash: its own, or the free one
  // where it would go.
  size_t SlotOf(size_t hash, std::string_view key) const;

  const TSprav* table_ = nullptr;
  uint64_t revision_ = 0;  // table revisions start at 1
  size_t field_ = 0;
  size_t min_fields_ = 0;
  std::vector<Slot> slots_;  // a power of two of them, at most half in use
};

}  // namespace tarvela
