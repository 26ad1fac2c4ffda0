#include "bluda/name_index.h"

#include <algorithm>
#include <array>
#include <string>

#include "store/text.h"

namespace tarvela {
namespace {

// ru_upper byte by byte, so that names are folded as they are compared
// instead of being copied.
const std::array<unsigned char, 256>& fold() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
      t[b] = static_cast<unsigned char>(ru_upper(std::string(1, static_cast<char>(b)))[0]);
    return t;
  }();
  return table;
}

uint64_t hash_of(std::string_view name) {
  const auto& f = fold();
  uint64_t h = 14695981039346656037ULL;  // FNV-1a
  for (char c : name) {
    h ^= f[static_cast<unsigned char>(c)];
    h *= 1099511628211ULL;
  }
  return h;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto& f = fold();
  for (size_t i = 0; i < a.size(); ++i)
    if (f[static_cast<unsigned char>(a[i])] != f[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

}  // namespace

void NameIndex::Update(const TSprav& table, size_t field, size_t min_fields) {
  if (table_ == &table && revision_ == table.revision() && field_ == field &&
      min_fields_ == min_fields)
    return;
  table_ = &table;
  field_ = field;
  min_fields_ = min_fields;
  entries_.clear();
  hashes_.clear();
  size_t capacity = 16;
  while (capacity < 2 * table.size()) capacity <<= 1;
  slots_.assign(capacity, 0);
  const size_t mask = capacity - 1;

  for (size_t i = 0; i < table.size(); ++i) {
    const TSpravRow& row = table[i];
    if (row.size() < min_fields) continue;
    const std::string_view name = row[field];
    const uint64_t h = hash_of(name);
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      if (slots_[s] == 0) {
        entries_.push_back({i, 1});
        hashes_.push_back(h);
        slots_[s] = static_cast<uint32_t>(entries_.size());
        break;
      }
      const size_t e = slots_[s] - 1;
      if (hashes_[e] == h && same_name(table[entries_[e].first][field], name)) {
        ++entries_[e].count;
        break;
      }
    }
  }
  revision_ = table.revision();
}

const NameIndex::Entry* NameIndex::Find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  return FindHashed(name, hash_of(name));
}

const NameIndex::Entry* NameIndex::FindHashed(std::string_view name, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t s = hash & mask; slots_[s] != 0; s = (s + 1) & mask) {
    const size_t e = slots_[s] - 1;
    if (hashes_[e] == hash && same_name((*table_)[entries_[e].first][field_], name))
      return &entries_[e];
  }
  return nullptr;
}

void NameIndex::FindAll(const std::string_view* names, size_t n, const Entry** found) const {
  if (slots_.empty()) {
    for (size_t j = 0; j < n; ++j) found[j] = nullptr;
    return;
  }
  const size_t mask = slots_.size() - 1;
  constexpr size_t kBatch = 16;
  uint64_t hash[kBatch];
  uint32_t slot[kBatch];
  for (size_t start = 0; start < n; start += kBatch) {
    const size_t count = std::min(kBatch, n - start);
    const std::string_view* batch = names + start;
    // Each step asks for what the next one reads, for all the names of the
    // batch, before reading any of it; the answers come from the usual walk.
    for (size_t j = 0; j < count; ++j) {
      hash[j] = hash_of(batch[j]);
      __builtin_prefetch(&slots_[hash[j] & mask]);
    }
    for (size_t j = 0; j < count; ++j) {
      slot[j] = slots_[hash[j] & mask];
      if (slot[j] == 0) continue;
      __builtin_prefetch(&hashes_[slot[j] - 1]);
      __builtin_prefetch(&entries_[slot[j] - 1]);
    }
    for (size_t j = 0; j < count; ++j)
      if (slot[j] != 0) __builtin_prefetch(&(*table_)[entries_[slot[j] - 1].first]);
    for (size_t j = 0; j < count; ++j) {
      if (slot[j] == 0) continue;
      const TSpravRow& row = (*table_)[entries_[slot[j] - 1].first];
      if (row.size() > field_) __builtin_prefetch(&row[field_]);
    }
    for (size_t j = 0; j < count; ++j) {
      if (slot[j] == 0) continue;
      const TSpravRow& row = (*table_)[entries_[slot[j] - 1].first];
      if (row.size() > field_) __builtin_prefetch(row[field_].data());  // a long name's bytes
    }
    for (size_t j = 0; j < count; ++j) found[start + j] = FindHashed(batch[j], hash[j]);
  }
}

}  // namespace tarvela
