#include "bluda/name_index.h"

#include "store/text.h"

namespace tarvela {

bool NameIndex::current(const TSprav& table) const {
  return table_ == &table && revision_ == table.revision();
}

void NameIndex::update(const TSprav& table, size_t field, size_t min_fields) {
  if (current(table) && field_ == field && min_fields_ == min_fields) return;
  table_ = &table;
  field_ = field;
  min_fields_ = min_fields;
  entries_.clear();
  entries_.reserve(table.size());
  std::string key;
  for (size_t i = 0; i < table.size(); ++i) {
    const RowView row = table[i];
    if (row.size() < min_fields) continue;
    assign_ru_upper(key, row[field]);
    const auto [it, added] = entries_.try_emplace(key, Entry{i, 0});
    ++it->second.count;
  }
  revision_ = table.revision();
}

const NameIndex::Entry* NameIndex::find(std::string_view name) const {
  return find_folded(ru_upper(name));
}

const NameIndex::Entry* NameIndex::find_folded(std::string_view key) const {
  const auto it = entries_.find(key);
  return it != entries_.end() ? &it->second : nullptr;
}

}  // namespace tarvela
