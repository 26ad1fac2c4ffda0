#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvela {

// Every "." becomes ",". Same length.
std::string dot_to_comma(std::string_view text);

// Upper-cases the 26 Latin letters, ё and а..я (Windows-1251); nothing else.
// All name comparisons of the program go through it.
std::string ru_upper(std::string_view text);
// ru_upper(text) into out, reusing out's storage.
void assign_ru_upper(std::string& out, std::string_view text);
// ru_upper byte by byte: the table the function applies.
inline constexpr std::array<unsigned char, 256> kRuUpperBytes = [] {
  std::array<unsigned char, 256> u{};
  for (int i = 0; i < 256; ++i) u[i] = static_cast<unsigned char>(i);
  for (int c = 'a'; c <= 'z'; ++c) u[c] = static_cast<unsigned char>(c - 32);
  u[0xB8] = 0xA8;  // ё
  for (int c = 0xE0; c <= 0xFF; ++c) u[c] = static_cast<unsigned char>(c - 32);
  return u;
}();
inline char ru_upper_char(char c) {
  return static_cast<char>(kRuUpperBytes[static_cast<unsigned char>(c)]);
}
// ru_upper(a) == ru_upper(b), without the copies.
bool same_ru_upper(std::string_view a, std::string_view b);

// The full Windows-1251 upper case, as an edit field with upper character
// case shows its text (Ukrainian and other Cyrillic letters included).
std::string upper_case_1251(std::string_view text);

// The bytes that the catalogue text format cannot hold inside a field.
bool is_catalogue_separator(unsigned char byte);
bool has_catalogue_separator(std::string_view text);

// Appends text to an HTML page as text, never as markup: "&", "<", ">" and
// the double quote become entities.
void html_escape_into(std::string& out, std::string_view text);

}  // namespace tarvela
