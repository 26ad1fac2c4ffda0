// The catalogue text format, and the loads and saves of the two catalogues.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fakes.h"
#include "store/errors.h"
#include "store/tables.h"
#include "store/text.h"

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using testing::ProgramDir;
using testing::U;
using testing::W;
using Rows = std::vector<TSpravRow>;

struct ParseCase {
  const char* what;
  std::string bytes;
  Rows rows;
  std::vector<IgnoredText> ignored = {};  // what the reading skips
};

TEST(CatalogueFormat, ReadsRecordsByHashAndBarAlone) {
  const std::vector<ParseCase> cases = {
      {"two records on one line", "A|B#C|D#", {{"A", "B"}, {"C", "D"}}},
      {"the same bytes split across lines", "A|\r\nB#C|D#\r\n", {{"A", "B"}, {"C", "D"}}},
      {"a record over three lines", "A|\r\nB|\r\nC#\r\n", {{"A", "B", "C"}}},
      {"a line break inside a field joins the texts", "Mil\r\nk#", {{"Milk"}}},
      {"LF line ends", "A#\nB#\n", {{"A"}, {"B"}}},
      {"CR LF line ends", "A#\r\nB#\r\n", {{"A"}, {"B"}}},
      {"a lone CR is dropped and the line goes on", "A\rB|C\r#\r\r\n", {{"AB", "C"}}},
      {"text after the last hash is dropped", "A|B#C|D", {{"A", "B"}}, {{4, 3}}},
      {"no hash at all", "A|B\r\nC\r\n", {}, {{0, 6}}},
      {"empty file", "", {}},
      {"hash alone", "#", {{""}}},
      {"bar and hash", "|#", {{"", ""}}},
      {"two hashes", "##\r\n", {{""}, {""}}},
      {"empty middle field", "A||B#", {{"A", "", "B"}}},
      {"Ctrl-Z mid-line skips the rest of its line",
       "A|B\x1A"
       "C|D#\r\nE#\r\n",
       {{"A", "BE"}},
       {{4, 4}}},
      {"Ctrl-Z after a record",
       "A#\x1A"
       "B#\r\nC#\r\n",
       {{"A"}, {"C"}},
       {{3, 2}}},
      {"Ctrl-Z mid-line in the last line",
       "A#B\x1A"
       "C#",
       {{"A"}},
       {{2, 4}}},
      {"Ctrl-Z at line start ends the reading",  // every byte after it, the last CR LF too
       "A#\r\n\x1A"
       "B#\r\nC#\r\n",
       {{"A"}},
       {{5, 8}}},
      {"Ctrl-Z at line start after LF",
       "A|\n\x1A"
       "B#",
       {},
       {{0, 6}}},
      {"Ctrl-Z as the first byte",
       "\x1A"
       "A#",
       {},
       {{1, 2}}},
      {"Windows-1251 bytes pass through",
       W("Молочные|Молоко|3,2#"),
       {{W("Молочные"), W("Молоко"), "3,2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<IgnoredText> ignored;
    EXPECT_EQ(parse_catalogue(c.bytes, &ignored), c.rows);
    EXPECT_EQ(ignored, c.ignored);
  }
}

// The reading rules step by step: lines without their breaks (lone CRs
// dropped, Ctrl-Z ending the line or, first in a line, the file) joined into
// one text, then split at "|" and "#".
Rows read_by_the_rules(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size();) {
    const size_t lf = bytes.find('\n', i);
    std::string line(
        bytes.substr(i, lf == std::string_view::npos ? std::string_view::npos : lf - i));
    i = lf == std::string_view::npos ? bytes.size() : lf + 1;
    std::erase(line, '\r');
    const size_t eof = line.find('\x1A');
    if (eof == 0) break;
    text += line.substr(0, eof);
  }
  Rows rows;
  TSpravRow record;
  std::string field;
  for (char c : text) {
    if (c == '#' || c == '|') {
      record.push_back(field);
      field.clear();
      if (c == '#') {
        rows.push_back(record);
        record.clear();
      }
    } else {
      field += c;
    }
  }
  return rows;
}

TEST(CatalogueFormat, AgreesWithTheReadingRulesOnRandomText) {
  std::mt19937 rng(7);
  // Long runs of field bytes as well as dense separators.
  const std::string alphabet = "ab\xE0\xFF|#\r\n\x1A";
  for (int round = 0; round < 20000; ++round) {
    const size_t length = std::uniform_int_distribution<size_t>(0, round % 10 == 0 ? 400 : 40)(rng);
    const int plain_weight = std::uniform_int_distribution<int>(0, 60)(rng);
    std::string bytes;
    for (size_t i = 0; i < length; ++i) {
      const int r = std::uniform_int_distribution<int>(0, plain_weight + 8)(rng);
      bytes += r < plain_weight ? static_cast<char>('c' + r % 20) : alphabet[r % alphabet.size()];
    }
    ASSERT_EQ(parse_catalogue(bytes), read_by_the_rules(bytes)) << ::testing::PrintToString(bytes);
  }
}

TEST(CatalogueFiles, LoadIngredIsTheFormatThenNormalisingThenPadding) {
  ProgramDir dir;
  std::mt19937 rng(5);
  const std::string alphabet = "a.\xE0|||##\r\n";
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (size_t n = std::uniform_int_distribution<size_t>(0, 200)(rng); n > 0; --n)
      bytes += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
    dir.WriteBytes("sprav/ingred.dat", bytes);
    LoadIngred();
    Rows expected = parse_catalogue(bytes);
    normalise_ingredients(expected);
    pad_ingredients(expected);
    ASSERT_EQ(ingred_sprav.copy_rows(), expected) << ::testing::PrintToString(bytes);
  }
}

TEST(CatalogueFormat, RowsWithoutSeparatorsSurviveWritingAndReading) {
  std::mt19937 rng(11);
  for (int round = 0; round < 2000; ++round) {
    Rows rows(std::uniform_int_distribution<size_t>(0, 6)(rng));
    for (auto& row : rows) {
      row.resize(std::uniform_int_distribution<size_t>(1, 12)(rng));
      for (auto& f : row)
        for (size_t n = std::uniform_int_distribution<size_t>(0, 40)(rng); n > 0; --n)
          f += static_cast<char>(std::uniform_int_distribution<int>(27, 255)(rng));
      std::erase_if(row, [](const std::string& f) { return has_catalogue_separator(f); });
      if (row.empty()) row.push_back("x");
    }
    ASSERT_EQ(parse_catalogue(serialize_catalogue(rows)), rows);
  }
}

TEST(CatalogueFormat, WritesOneLinePerRowWithFields) {
  EXPECT_EQ(serialize_catalogue({{"a", "b", "c", "d", "e", "f", "g", "h"}, {"x"}, {}}),
            "a|b|c|d|e|f|g|h#\r\nx#\r\n");
  EXPECT_EQ(serialize_catalogue({{""}, {"", ""}, {}, {"A", "", "B"}}), "#\r\n|#\r\nA||B#\r\n");
  EXPECT_EQ(serialize_catalogue(Rows{}), "");
  EXPECT_EQ(serialize_catalogue(Rows{{}, {}}), "");
}

TEST(CatalogueFiles, SaveAndLoadRowsOfEightOneAndNoFields) {
  ProgramDir dir;
  bluda_sprav.assign({{"a", "b", "c", "d", "e", "f", "g", "h"}, {"x"}, {}});
  SaveBluda();
  EXPECT_EQ(dir.Read("sprav/bluda.dat"), "a|b|c|d|e|f|g|h#\r\nx#\r\n");
  bluda_sprav.clear();
  LoadBluda();
  EXPECT_EQ(bluda_sprav.copy_rows(), (Rows{{"a", "b", "c", "d", "e", "f", "g", "h"}, {"x"}}));
  EXPECT_EQ(bluda_sprav.load_state(), LoadState::Loaded);
}

TEST(CatalogueFiles, LoadReadsTheWholeFileThroughTheFormat) {
  ProgramDir dir;
  dir.WriteUtf8("sprav/bluda.dat",
                "Борщ|Свекла|80|Капуста|\r\n100|Варка|60|Первое#Щи|Ка\rпуста|200|"
                "Варка|40|Первое#\r\nНедописано|1");
  LoadBluda();
  ASSERT_EQ(bluda_sprav.size(), 2u);
  EXPECT_EQ(bluda_sprav[0], (TSpravRow{W("Борщ"), W("Свекла"), "80", W("Капуста"), "100",
                                       W("Варка"), "60", W("Первое")}));
  EXPECT_EQ(bluda_sprav[1],
            (TSpravRow{W("Щи"), W("Капуста"), "200", W("Варка"), "40", W("Первое")}));
}

TEST(CatalogueFiles, AFieldWithABarGainsAFieldAtTheNextLoad) {
  ProgramDir dir;
  bluda_sprav.assign({{"A|B", "C"}});
  SaveBluda();
  LoadBluda();
  EXPECT_EQ(bluda_sprav.copy_rows(), (Rows{{"A", "B", "C"}}));
}

TEST(CatalogueFiles, LoadBludaChangesNoField) {
  ProgramDir dir;
  dir.WriteBytes("sprav/bluda.dat", "A.1|2.5||x#\r\n");
  LoadBluda();
  EXPECT_EQ(bluda_sprav.copy_rows(), (Rows{{"A.1", "2.5", "", "x"}}));
}

TEST(CatalogueFiles, LoadIngredNormalisesNumbersAndPadsShortRows) {
  ProgramDir dir;
  dir.WriteUtf8("sprav/ingred.dat",
                "Молочные|Молоко||3,2|2,8|4,7|60|88#\r\n"
                "A.B|C.D|2.5||1.2.3|4|5|.#\r\n"
                "Крупы||#\r\n"
                "A.B|x#\r\n"
                "x#\r\n"
                "a|b|1|2|3|4|5|6|7.5|#\r\n");
  LoadIngred();
  const Rows expected = {
      {W("Молочные"), W("Молоко"), "0", "3,2", "2,8", "4,7", "60", "88"},
      {"A.B", "C.D", "2,5", "0", "1,2,3", "4", "5", ","},
      {W("Крупы"), "", "0", "0", "0", "0", "0", "0"},  // the name stays empty
      {"A.B", "x", "0", "0", "0", "0", "0", "0"},      // too short to normalise; padded
      {"x", "0", "0", "0", "0", "0", "0", "0"},
      {"a", "b", "1", "2", "3", "4", "5", "6", "7,5", "0"},  // longer rows keep their fields
  };
  ASSERT_EQ(ingred_sprav.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(ingred_sprav[i], expected[i]) << "row " << i;

  // The next save writes the normalised text.
  SaveIngred();
  const std::string saved = dir.Read("sprav/ingred.dat");
  EXPECT_EQ(U(saved.substr(0, saved.find('\n') + 1)), "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\r\n");
}

TEST(CatalogueFiles, EmptyFileLoadsAsAnEmptyTable) {
  ProgramDir dir;
  dir.WriteBytes("sprav/bluda.dat", "");
  bluda_sprav.assign({{"old"}});
  LoadBluda();
  EXPECT_TRUE(bluda_sprav.empty());
  EXPECT_EQ(bluda_sprav.load_state(), LoadState::Loaded);
}

TEST(CatalogueFiles, MissingFileIsFileNotFoundAndLeavesTheTableEmpty) {
  ProgramDir dir;
  ingred_sprav.assign({{"old", "row"}});
  bluda_sprav.assign({{"old", "dish"}});
  try {
    LoadIngred();
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_TRUE(ingred_sprav.empty());
  EXPECT_EQ(ingred_sprav.load_state(), LoadState::Failed);

  fs::remove(dir / "sprav");  // no sprav directory at all
  EXPECT_THROW(LoadBluda(), EInOutError);
  EXPECT_TRUE(bluda_sprav.empty());
}

TEST(CatalogueFiles, UnreadableFileFailsTheLoadAndLeavesTheTableEmpty) {
  ProgramDir dir;
  fs::create_directory(dir / "sprav/bluda.dat");  // opens, but cannot be read
  bluda_sprav.assign({{"old", "dish"}});
  try {
    LoadBluda();
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find("bluda.dat"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(bluda_sprav.empty());
  EXPECT_EQ(bluda_sprav.load_state(), LoadState::Failed);
}

}  // namespace
}  // namespace tarvela
