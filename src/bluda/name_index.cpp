#include "bluda/name_index.h"

#include <functional>

#include "store/text.h"

namespace tarvela {

bool NameIndex::Current(const TSprav& table) const {
  return table_ == &table && revision_ == table.revision();
}

size_t NameIndex::Hash(std::string_view name, std::string& key) {
  assign_ru_upper(key, name);
  return std::hash<std::string_view>{}(key);
}

size_t NameIndex::SlotOf(size_t hash, std::string_view key) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.entry.count == 0) return i;
    if (slot.hash == hash && same_ru_upper(slot.name, key)) return i;
  }
}

void NameIndex::Update(const TSprav& table, size_t field, size_t min_fields) {
  if (Current(table) && field_ == field && min_fields_ == min_fields) return;
  table_ = &table;
  field_ = field;
  min_fields_ = min_fields;
  size_t size = 2;
  while (size < 2 * table.size()) size *= 2;
  slots_.assign(size, Slot{});
  std::string key;
  for (size_t i = 0; i < table.size(); ++i) {
    const RowView row = table[i];
    if (row.size() < min_fields) continue;
    const size_t hash = Hash(row[field], key);
    Slot& slot = slots_[SlotOf(hash, key)];
    if (slot.entry.count == 0) slot = {hash, row[field], {i, 0}};
    ++slot.entry.count;
  }
  revision_ = table.revision();
}

const NameIndex::Entry* NameIndex::Find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  std::string key;
  const size_t hash = Hash(name, key);  // folds the name into key
  const Slot& slot = slots_[SlotOf(hash, key)];
  return slot.entry.count != 0 ? &slot.entry : nullptr;
}

// Each step is taken for all the names before the next, so that the reads of
// their slots, and then of the names those hold, overlap: one lookup waits
// for both from memory, and a dish's lines were 17 % of the calculator's
// first showing one after another.
std::vector<const NameIndex::Entry*> NameIndex::FindAllFolded(
    const std::vector<std::string_view>& keys) const {
  std::vector<const Entry*> found(keys.size(), nullptr);
  if (slots_.empty()) return found;
  std::vector<size_t> hashes(keys.size());
  const size_t mask = slots_.size() - 1;
  for (size_t j = 0; j < keys.size(); ++j) {
    hashes[j] = std::hash<std::string_view>{}(keys[j]);
    __builtin_prefetch(&slots_[hashes[j] & mask]);
  }
  for (size_t j = 0; j < keys.size(); ++j) {
    const Slot& first = slots_[hashes[j] & mask];
    if (first.entry.count != 0) __builtin_prefetch(first.name.data());
  }
  for (size_t j = 0; j < keys.size(); ++j) {
    const Slot& slot = slots_[SlotOf(hashes[j], keys[j])];
    if (slot.entry.count != 0) found[j] = &slot.entry;
  }
  return found;
}

}  // namespace tarvela
