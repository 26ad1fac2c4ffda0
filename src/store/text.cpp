/*
 * Works on Windows-1251 text one byte at a time, which is enough because each character is a
 * single byte. Case mapping looks bytes up in one of two 256-entry tables: a narrow one for
 * comparing names and a wider one, built from it, for display. Neither mapping changes the length
 * of the text. The rest finds bytes that would break a catalogue field and escapes text for HTML.
 */
#include "text.h"

#include <array>

namespace tarvela {
namespace {

using Table = std::array<unsigned char, 256>;

const Table& ru_upper_table() {
  return kRuUpperBytes;
}

// Built on the first call and kept. It starts as a copy of the narrow table, so 0xB3 becomes 0xB2
// here but stays 0xB3 in ru_upper.
const Table& full_upper_table() {
  static const Table t = [] {
    Table u = ru_upper_table();
    // The other Cyrillic letters of the code page: ѓ ђ љ њ ќ ћ џ ў і ґ є ј ѕ ї.
    constexpr std::pair<unsigned char, unsigned char> pairs[] = {
        {0x83, 0x81}, {0x90, 0x80}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
        {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xB3, 0xB2}, {0xB4, 0xA5},
        {0xBA, 0xAA}, {0xBC, 0xA3}, {0xBE, 0xBD}, {0xBF, 0xAF}};
    for (auto [lower, upper] : pairs) u[lower] = upper;
    return u;
  }();
  return t;
}

std::string map_bytes(std::string_view text, const Table& table) {
  std::string out(text);
  // The cast matters where char is signed: 0xE0 would otherwise be a negative index.
  for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace

std::string dot_to_comma(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '.') c = ',';
  return out;
}

std::string ru_upper(std::string_view text) {
  return map_bytes(text, ru_upper_table());
}

void assign_ru_upper(std::string& out, std::string_view text) {
  out.assign(text);
  for (char& c : out) c = ru_upper_char(c);
}

bool same_ru_upper(std::string_view a, std::string_view b) {
  // Also keeps b[i] in range below.
  if (a.size() != b.size()) return false;
  const Table& upper = ru_upper_table();
  for (size_t i = 0; i < a.size(); ++i)
    if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])])
      return false;
  return true;
}

std::string upper_case_1251(std::string_view text) {
  return map_bytes(text, full_upper_table());
}

bool is_catalogue_separator(unsigned char byte) {
  return byte == '|' || byte == '#' || byte == '\r' || byte == '\n' || byte == 26;
}

bool has_catalogue_separator(std::string_view text) {
  for (char c : text)
    if (is_catalogue_separator(static_cast<unsigned char>(c))) return true;
  return false;
}

// A single pass over the source, so "<" gives "&lt;" and its ampersand is not escaped again.
// Single quotes pass unchanged.
void html_escape_into(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace tarvela
