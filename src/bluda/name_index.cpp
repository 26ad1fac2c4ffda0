#include "bluda/name_index.h"

#include "store/text.h"

namespace tarvela {

bool NameIndex::Current(const TSprav& table) const {
  return table_ == &table && revision_ == table.revision();
}

void NameIndex::Update(const TSprav& table, size_t field, size_t min_fields) {
  if (Current(table) && field_ == field && min_fields_ == min_fields) return;
  table_ = &table;
  field_ = field;
  min_fields_ = min_fields;
  entries_.clear();
  entries_.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const TSpravRow& row = table[i];
    if (row.size() < min_fields) continue;
    const auto [it, added] = entries_.try_emplace(ru_upper(row[field]), Entry{i, 0});
    ++it->second.count;
  }
  revision_ = table.revision();
}

const NameIndex::Entry* NameIndex::Find(std::string_view name) const {
  const auto it = entries_.find(ru_upper(name));
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace tarvela
