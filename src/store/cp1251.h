#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvela {

// Windows-1251 <-> Unicode. Every byte has a code point (0x98, unassigned in
// the code page, maps to U+0098 so that all 256 bytes survive a round trip).
char16_t cp1251_to_unicode(unsigned char byte);
// The byte for a code point, or -1 when Windows-1251 cannot hold it.
int unicode_to_cp1251(char32_t code_point);

std::string cp1251_to_utf8(std::string_view text);
// nullopt when the UTF-8 text holds a character Windows-1251 lacks (or is malformed).
std::optional<std::string> utf8_to_cp1251(std::string_view text);
// The offset of the first byte that starts no well-formed UTF-8 sequence, or
// npos when the whole text is UTF-8.
size_t first_malformed_utf8(std::string_view text);
// Same, with "?" for every character Windows-1251 lacks.
std::string utf8_to_cp1251_lossy(std::string_view text);

// The one rule between the model's Windows-1251 names and file-system paths,
// whose names are UTF-8.
std::filesystem::path name_to_path(std::string_view cp1251_name);
std::string path_to_name(const std::filesystem::path& path);

}  // namespace tarvela
