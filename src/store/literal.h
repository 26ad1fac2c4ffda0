#pragma once

// "Текст"_cp: a UTF-8 literal of the source, turned into Windows-1251 bytes at
// compile time. The model holds all its text in Windows-1251.

#include <cstddef>
#include <string>
#include <string_view>

#include "store/utf8.h"

namespace tarvela {
namespace literal_detail {

inline constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

template <size_t N>
struct Utf8 {
  char text[N]{};
  consteval Utf8(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <size_t N>
struct Bytes {
  char data[N]{};
  size_t size = 0;
};

constexpr int to_byte(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  for (int i = 0; i < 64; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

template <size_t N>
consteval Bytes<N> convert(const Utf8<N>& in) {
  Bytes<N> out;
  size_t i = 0;
  const std::string_view text(in.text, N - 1);  // without the terminating zero
  while (i < text.size()) {
    char32_t cp = 0;
    if (!next_utf8(text, i, cp)) throw "malformed UTF-8";  // fails the constant evaluation
    const int byte = to_byte(cp);
    if (byte < 0) throw "character outside Windows-1251";  // fails the constant evaluation
    out.data[out.size++] = static_cast<char>(byte);
  }
  return out;
}

template <Utf8 L>
struct Converted {
  static constexpr auto value = convert(L);
};

}  // namespace literal_detail

// s("Текст"_cp): the literal as an owned string, where a control or a
// message takes one.
inline std::string s(std::string_view text) {
  return std::string(text);
}

template <literal_detail::Utf8 L>
constexpr std::string_view operator""_cp() {
  return {literal_detail::Converted<L>::value.data, literal_detail::Converted<L>::value.size};
}

}  // namespace tarvela
