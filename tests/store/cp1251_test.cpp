#include "store/cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fakes.h"
#include "store/literal.h"

namespace tarvela {
namespace {

using testing::W;

std::string all_bytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

TEST(Cp1251, EveryByteRoundTripsThroughUnicode) {
  std::set<char16_t> seen;
  for (int b = 0; b < 256; ++b) {
    const char16_t cp = cp1251_to_unicode(static_cast<unsigned char>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " shares its code point";
    EXPECT_EQ(unicode_to_cp1251(cp), b);
  }
  const std::string bytes = all_bytes();
  const auto back = utf8_to_cp1251(cp1251_to_utf8(bytes));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, bytes);
}

TEST(Cp1251, KnownLettersAndSigns) {
  struct Known {
    unsigned char byte;
    char16_t cp;
  };
  const Known known[] = {{'A', u'A'},  {0xC0, u'А'}, {0xDF, u'Я'}, {0xE0, u'а'}, {0xFF, u'я'},
                         {0xA8, u'Ё'}, {0xB8, u'ё'}, {0xB2, u'І'}, {0xB3, u'і'}, {0xAF, u'Ї'},
                         {0xA5, u'Ґ'}, {0xB4, u'ґ'}, {0x88, u'€'}, {0xB9, u'№'}, {0x96, u'–'},
                         {0x97, u'—'}, {0xAB, u'«'}, {0xBB, u'»'}, {0xA0, 0xA0}, {0x80, u'Ђ'},
                         {0x98, 0x98}};
  for (const auto& k : known) {
    EXPECT_EQ(cp1251_to_unicode(k.byte), k.cp) << "byte " << int(k.byte);
    EXPECT_EQ(unicode_to_cp1251(k.cp), k.byte) << "byte " << int(k.byte);
  }
  EXPECT_EQ(cp1251_to_utf8(W("Борщ")), "Борщ");
  EXPECT_EQ(cp1251_to_utf8("\xB9 \x88"), "№ €");
}

TEST(Cp1251, CharactersTheCodePageLacksAreRefused) {
  for (char32_t cp : {U'ä', U'ß', U'Ω', U'日', U'😀', char32_t{0x0500}, char32_t{0x2115}})
    EXPECT_EQ(unicode_to_cp1251(cp), -1) << std::hex << static_cast<unsigned>(cp);

  EXPECT_EQ(utf8_to_cp1251("Суп с рисом"), W("Суп с рисом"));
  EXPECT_EQ(utf8_to_cp1251("Crème brûlée"), std::nullopt);
  EXPECT_EQ(utf8_to_cp1251("чай 🍵"), std::nullopt);
  EXPECT_EQ(utf8_to_cp1251_lossy("Crème 日本 🍵!"), "Cr?me ?? ?!");
  EXPECT_EQ(utf8_to_cp1251_lossy("Щи"), W("Щи"));
}

TEST(Cp1251, MalformedUtf8IsRefused) {
  const std::string malformed[] = {
      "\xD0",          // cut short at the end
      "\xD0x",         // continuation byte missing
      "\x80",          // lone continuation byte
      "\xFF",          // never valid
      "\xC0\xAF",      // overlong "/"
      "\xE0\x80\xAF",  // overlong "/"
      "\xE0\x90\x90",  // overlong "А"
      "\xED\xA0\x80",  // a surrogate
  };
  for (const auto& s : malformed) {
    EXPECT_EQ(utf8_to_cp1251(s), std::nullopt) << ::testing::PrintToString(s);
    const std::string lossy = utf8_to_cp1251_lossy(s);
    EXPECT_EQ(lossy.find('/'), std::string::npos);
    EXPECT_NE(lossy.find('?'), std::string::npos);
  }
  EXPECT_EQ(utf8_to_cp1251_lossy("a\xFF"
                                 "b"),
            "a?b");
}

TEST(NameToPath, DecodesTheNameAndEncodesUtf8) {
  EXPECT_EQ(name_to_path(W("Борщ.htm")).string(), "Борщ.htm");
  EXPECT_EQ(name_to_path(W("Сырники «домашние» №1.htm")).string(), "Сырники «домашние» №1.htm");
  EXPECT_EQ(name_to_path("").string(), "");
  // Back, with "?" for what the code page cannot hold.
  EXPECT_EQ(path_to_name(std::filesystem::path("/tmp/Борщ.htm")), W("/tmp/Борщ.htm"));
  EXPECT_EQ(path_to_name(std::filesystem::path("/tmp/日本/Щи é.htm")), W("/tmp/?"
                                                                         "?/Щи ?.htm"));
  EXPECT_EQ(path_to_name(std::filesystem::path("/tmp/raw\xFF")), "/tmp/raw?");
  // A name survives the round trip byte for byte.
  const std::string bytes = all_bytes().substr(1);  // a path cannot hold a zero byte
  EXPECT_EQ(path_to_name(name_to_path(bytes)), bytes);
}

TEST(CpLiteral, IsWindows1251AtCompileTime) {
  constexpr std::string_view milk = "Молоко"_cp;
  static_assert(milk.size() == 6);
  static_assert(static_cast<unsigned char>(milk[0]) == 0xCC);
  EXPECT_EQ(std::string(milk), W("Молоко"));
  EXPECT_EQ(std::string("ёЁ№€ abc"_cp), "\xB8\xA8\xB9\x88 abc");
  EXPECT_EQ(std::string("Ґ і ї є"_cp), W("Ґ і ї є"));
  EXPECT_TRUE(""_cp.empty());
}

}  // namespace
}  // namespace tarvela
