#pragma once

#include <string>
#include <string_view>

namespace tarvela {

// Every "." becomes ",". Same length.
std::string dot_to_comma(std::string_view text);

// Upper-cases the 26 Latin letters, ё and а..я (Windows-1251); nothing else.
// All name comparisons of the program go through it.
std::string ru_upper(std::string_view text);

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
