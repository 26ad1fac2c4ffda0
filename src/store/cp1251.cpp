#include "cp1251.h"

#include "literal.h"
#include "utf8.h"

#include <array>
#include <unordered_map>

namespace tarvela {
namespace {

// The code points of bytes 0x80..0xBF; the compile-time literals use the same table.
constexpr const char16_t (&kHigh)[64] = literal_detail::kHigh;

const std::unordered_map<char32_t, unsigned char>& reverse_high() {
  static const auto table = [] {
    std::unordered_map<char32_t, unsigned char> t;
    for (unsigned i = 0; i < 64; ++i) t.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
    return t;
  }();
  return table;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

template <typename OnMissing>
bool to_cp1251(std::string_view text, std::string& out, OnMissing on_missing) {
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp;
    if (!next_utf8(text, i, cp)) {
      if (!on_missing(out)) return false;
      ++i;
      continue;
    }
    const int b = unicode_to_cp1251(cp);
    if (b < 0) {
      if (!on_missing(out)) return false;
    } else {
      out += static_cast<char>(b);
    }
  }
  return true;
}

}  // namespace

char16_t cp1251_to_unicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
  return kHigh[byte - 0x80];
}

int unicode_to_cp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  const auto& rev = reverse_high();
  const auto it = rev.find(cp);
  return it == rev.end() ? -1 : it->second;
}

std::string cp1251_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) append_utf8(out, cp1251_to_unicode(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> utf8_to_cp1251(std::string_view text) {
  std::string out;
  if (!to_cp1251(text, out, [](std::string&) { return false; })) return std::nullopt;
  return out;
}

size_t first_malformed_utf8(std::string_view text) {
  size_t i = 0;
  char32_t cp;
  while (i < text.size())
    if (!next_utf8(text, i, cp)) return i;
  return std::string_view::npos;
}

std::string utf8_to_cp1251_lossy(std::string_view text) {
  std::string out;
  to_cp1251(text, out, [](std::string& o) {
    o += '?';
    return true;
  });
  return out;
}

std::filesystem::path name_to_path(std::string_view cp1251_name) {
  return std::filesystem::path(cp1251_to_utf8(cp1251_name));
}

std::string path_to_name(const std::filesystem::path& path) {
  return utf8_to_cp1251_lossy(path.string());
}

}  // namespace tarvela
