#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/tables.h"

namespace tarvela {

// The rows of a catalogue by one name field, names compared as ru_upper
// compares them: the first row of each name in table order and how many rows
// bear it. Built in one pass over the table without copying a name; rebuilt
// only when the table's revision has moved.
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
  // Find for each of n names, into found: the same answers, with the memory
  // reads of the different names overlapped. A large catalogue is mostly not
  // in the cache, and one name alone waits for each read in turn.
  void FindAll(const std::string_view* names, size_t n, const Entry** found) const;

 private:
  const TSprav* table_ = nullptr;
  uint64_t revision_ = 0;  // table revisions start at 1
  size_t field_ = 0;
  size_t min_fields_ = 0;
  std::vector<Entry> entries_;
  std::vector<uint64_t> hashes_;  // one per entry
  std::vector<uint32_t> slots_;   // open addressing: entry number + 1, 0 when free

  const Entry* FindHashed(std::string_view name, uint64_t hash) const;
};

}  // namespace tarvela
