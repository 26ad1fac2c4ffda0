#include "bluda/name_index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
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

// Of the folded name, eight bytes at a time; the last steps spread the high
// bits into the low ones that pick the slot.
uint64_t hash_of(std::string_view name) {
  const auto& f = fold();
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ name.size();
  size_t i = 0;
  auto word = [&](size_t n) {
    uint64_t w = 0;
    for (size_t b = 0; b < n; ++b)
      w |= static_cast<uint64_t>(f[static_cast<unsigned char>(name[i + b])]) << (8 * b);
    i += n;
    return w;
  };
  while (name.size() - i >= 8) h = (h ^ word(8)) * 0xFF51AFD7ED558CCDULL;
  h = (h ^ word(name.size() - i)) * 0xC4CEB9FE1A85EC53ULL;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  return h ^ (h >> 33);
}

// folded: a name as the index keeps it, already through ru_upper.
bool same_name(std::string_view folded, std::string_view name) {
  if (folded.size() != name.size()) return false;
  const auto& f = fold();
  for (size_t i = 0; i < name.size(); ++i)
    if (static_cast<unsigned char>(folded[i]) != f[static_cast<unsigned char>(name[i])])
      return false;
  return true;
}

void append_text(std::string& bytes, std::string_view text) {
  const auto length = static_cast<uint32_t>(text.size());
  bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
  bytes.append(text);
}

void append_folded(std::string& bytes, std::string_view name) {
  const size_t at = bytes.size() + sizeof(uint32_t);
  append_text(bytes, name);
  const auto& f = fold();
  for (size_t i = 0; i < name.size(); ++i)
    bytes[at + i] = static_cast<char>(f[static_cast<unsigned char>(name[i])]);
}

}  // namespace

std::string_view NameIndex::Text(uint32_t offset) const {
  uint32_t length;
  std::memcpy(&length, bytes_.data() + offset, sizeof length);
  return {bytes_.data() + offset + sizeof length, length};
}

void NameIndex::Update(const TSprav& table, size_t field, size_t min_fields,
                       const std::vector<size_t>& carried) {
  if (table_ == &table && revision_ == table.revision() && field_ == field &&
      min_fields_ == min_fields && carried_ == carried)
    return;
  table_ = &table;
  field_ = field;
  min_fields_ = min_fields;
  carried_ = carried;
  entries_.clear();
  bytes_.clear();
  // About what the names and the fields carried take, so that the bytes are
  // seldom moved while they are gathered.
  bytes_.reserve(table.size() * (1 + carried_.size()) * (sizeof(uint32_t) + 8));
  size_t capacity = 16;
  while (capacity < 2 * table.size()) capacity <<= 1;
  slots_.assign(capacity, Slot{0, 0, 0});
  const size_t mask = capacity - 1;
  static const std::string none;

  // The slots are written in no order: each row's slot is asked for a few
  // rows ahead, so that the waits for memory overlap.
  constexpr size_t kAhead = 16;
  uint64_t ahead[kAhead];
  auto hash_row = [&](size_t i) {
    const TSpravRow& row = table[i];
    const uint64_t h = row.size() < min_fields ? 0 : hash_of(row[field]);
    __builtin_prefetch(&slots_[h & mask]);
    if (!carried_.empty()) {
      const char* fields = reinterpret_cast<const char*>(row.data());
      for (size_t at = 0; at < row.size() * sizeof row[0]; at += 64)
        __builtin_prefetch(fields + at);
    }
    return h;
  };
  for (size_t i = 0; i < std::min(kAhead, table.size()); ++i) ahead[i] = hash_row(i);
  for (size_t i = 0; i < table.size(); ++i) {
    const uint64_t h = ahead[i % kAhead];
    if (i + kAhead < table.size()) ahead[i % kAhead] = hash_row(i + kAhead);
    const TSpravRow& row = table[i];
    if (row.size() < min_fields) continue;
    const std::string_view name = row[field];
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      Slot& slot = slots_[s];
      if (slot.entry == 0) {
        if (bytes_.size() > UINT32_MAX / 2) throw std::length_error("catalogue too large to index");
        const auto offset = static_cast<uint32_t>(bytes_.size());
        append_folded(bytes_, name);
        for (size_t f : carried_) append_text(bytes_, f < row.size() ? row[f] : none);
        entries_.push_back({i, 1, offset});
        slot = {h, static_cast<uint32_t>(entries_.size()), offset};
        break;
      }
      if (slot.hash == h && same_name(Text(slot.offset), name)) {
        ++entries_[slot.entry - 1].count;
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
  for (size_t s = hash & mask; slots_[s].entry != 0; s = (s + 1) & mask) {
    const Slot& slot = slots_[s];
    if (slot.hash == hash && same_name(Text(slot.offset), name)) return &entries_[slot.entry - 1];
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
  for (size_t start = 0; start < n; start += kBatch) {
    const size_t count = std::min(kBatch, n - start);
    const std::string_view* batch = names + start;
    // Every name's slot is asked for before any is read, then every name's
    // bytes; the answers come from the usual walk.
    for (size_t j = 0; j < count; ++j) {
      hash[j] = hash_of(batch[j]);
      __builtin_prefetch(&slots_[hash[j] & mask]);
    }
    for (size_t j = 0; j < count; ++j) {
      const Slot& slot = slots_[hash[j] & mask];
      if (slot.entry == 0) continue;
      __builtin_prefetch(bytes_.data() + slot.offset);
      __builtin_prefetch(bytes_.data() + slot.offset + 64);
      __builtin_prefetch(&entries_[slot.entry - 1]);
    }
    for (size_t j = 0; j < count; ++j) found[start + j] = FindHashed(batch[j], hash[j]);
  }
}

void NameIndex::CarriedAll(const Entry& entry, std::string_view* out) const {
  auto offset = static_cast<uint32_t>(entry.offset);
  offset += sizeof(uint32_t) + static_cast<uint32_t>(Text(offset).size());  // past the name
  for (size_t k = 0; k < carried_.size(); ++k) {
    out[k] = Text(offset);
    offset += sizeof(uint32_t) + static_cast<uint32_t>(out[k].size());
  }
}

}  // namespace tarvela
