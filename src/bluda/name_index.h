#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/tables.h"

namespace tarvela {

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
  void Update(const TSprav& table, size_t field, size_t min_fields);
  // Only valid right after Update on the same table.
  const Entry* Find(std::string_view name) const;
  // Whether Update would leave the index as it is.
  bool Current(const TSprav& table) const;

 private:
  const TSprav* table_ = nullptr;
  uint64_t revision_ = 0;  // table revisions start at 1
  size_t field_ = 0;
  size_t min_fields_ = 0;
  std::unordered_map<std::string, Entry> entries_;  // by the name through ru_upper
};

}  // namespace tarvela
