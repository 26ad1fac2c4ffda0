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
// bear it, with copies of some fields of that first row. Rebuilt only when the
// table's revision has moved, in one pass over the table.
//
// A lookup reads one slot, then one run of bytes holding the name and the
// fields carried, so that a large catalogue costs two waits for memory per
// name, and those of several names overlap in FindAll.
class NameIndex {
 public:
  struct Entry {
    size_t first;
    size_t count;
    size_t offset;  // of the entry's bytes
  };

  // Rows with fewer than min_fields fields are left out. carried: the fields
  // of the first row to keep with each name (a field the row lacks is empty).
  void Update(const TSprav& table, size_t field, size_t min_fields,
              const std::vector<size_t>& carried = {});
  // Only valid right after Update on the same table.
  const Entry* Find(std::string_view name) const;
  // Find for each of n names, into found: the same answers, with the memory
  // reads of the different names overlapped.
  void FindAll(const std::string_view* names, size_t n, const Entry** found) const;
  // The fields carried of the first row of an entry that Find gave, in the
  // order given to Update, into out[0 .. carried.size()).
  void CarriedAll(const Entry& entry, std::string_view* out) const;

 private:
  struct Slot {
    uint64_t hash;
    uint32_t entry;   // entry number + 1, 0 when the slot is free
    uint32_t offset;  // of the entry's bytes: the name through ru_upper, then the carried
                      // fields, each after its length
  };

  const Entry* FindHashed(std::string_view name, uint64_t hash) const;
  std::string_view Text(uint32_t offset) const;

  const TSprav* table_ = nullptr;
  uint64_t revision_ = 0;  // table revisions start at 1
  size_t field_ = 0;
  size_t min_fields_ = 0;
  std::vector<size_t> carried_;
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // open addressing
  std::string bytes_;
};

}  // namespace tarvela
