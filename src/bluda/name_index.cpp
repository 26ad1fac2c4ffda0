#include "bluda/name_index.h"

#include "store/text.h"

namespace tarvela {

size_t NameIndex::FoldedHash::operator()(std::string_view name) const {
  // FNV-1a over the bytes through ru_upper.
  uint64_t h = 14695981039346656037ULL;
  for (char c : name) h = (h ^ static_cast<unsigned char>(ru_upper_char(c))) * 1099511628211ULL;
  return static_cast<size_t>(h);
}

bool NameIndex::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  return same_ru_upper(a, b);
}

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
    const auto [it, added] = entries_.try_emplace(row[field], Entry{i, 0});
    ++it->second.count;
  }
  revision_ = table.revision();
}

const NameIndex::Entry* NameIndex::Find(std::string_view name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace tarvela
