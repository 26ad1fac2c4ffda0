// The tables' revisions, the profile record and the profile file.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/tables.h"

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using testing::ProgramDir;
using testing::W;
using Rows = std::vector<TSpravRow>;

// Three rows of two fields, so row 3 and field 2 are the first indexes out of range.
TSprav three_rows() {
  TSprav t;
  t.assign({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  return t;
}

TEST(TSpravRevision, EveryChangeBumpsItToANewValue) {
  const std::vector<std::pair<const char*, std::function<void(TSprav&)>>> changes = {
      {"set_field", [](TSprav& t) { t.set_field(0, 1, "9"); }},
      {"set_row", [](TSprav& t) { t.set_row(2, {"z"}); }},
      {"push_back", [](TSprav& t) { t.push_back({"d"}); }},
      {"erase", [](TSprav& t) { t.erase(0); }},
      {"clear", [](TSprav& t) { t.clear(); }},
      {"assign", [](TSprav& t) { t.assign({}); }},
      {"set_field to the same text", [](TSprav& t) { t.set_field(0, 0, "a"); }},
  };
  // Shared by all the rounds although each has a table of its own: a revision must not come back
  // in another table either, or an index built for one could pass as current for the other.
  std::set<uint64_t> seen;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    TSprav t = three_rows();
    const uint64_t before = t.revision();
    change(t);
    EXPECT_NE(t.revision(), before);
    EXPECT_TRUE(seen.insert(t.revision()).second) << "revision reused";
  }
}

TEST(TSpravRevision, ReadsLeaveIt) {
  const TSprav t = three_rows();
  const uint64_t before = t.revision();
  size_t bytes = 0;
  for (const auto& row : t) bytes += row[0].size();
  bytes += t[1][1].size() + t.copy_rows().size() + t.size() + (t.empty() ? 1 : 0);
  EXPECT_EQ(static_cast<int>(t.load_state()), static_cast<int>(LoadState::NotLoaded));
  // The reads add up to 3 for the first fields, 1 for the text "2", 3 for the copied rows, 3 for
  // the size and 0 for not being empty, which makes 10.
  EXPECT_EQ(bytes, 10u);
  EXPECT_EQ(t.revision(), before);
}

TEST(TSpravRevision, DiffersBetweenTablesAndMovesOnEveryLoad) {
  ProgramDir dir;
  dir.WriteBytes("sprav/bluda.dat", "A|1#\r\n");
  dir.WriteBytes("sprav/ingred.dat", "A|1#\r\n");
  LoadBluda();
  LoadIngred();
  // Both files hold the same bytes, so the difference cannot come from the content.
  EXPECT_NE(bluda_sprav.revision(), ingred_sprav.revision());
  const uint64_t first = bluda_sprav.revision();
  LoadBluda();  // the same content, but an index over the table must rebuild
  EXPECT_NE(bluda_sprav.revision(), first);
  // Without the file the next load raises, but it has already dropped the old rows, so the
  // revision has to move all the same.
  fs::remove(dir / "sprav/bluda.dat");
  const uint64_t second = bluda_sprav.revision();
  EXPECT_THROW(LoadBluda(), EInOutError);  // emptied by the failed load
  EXPECT_NE(bluda_sprav.revision(), second);
}

TEST(TSprav, OutOfRangeChangesRaiseAndKeepTheRows) {
  const std::vector<std::pair<const char*, std::function<void(TSprav&)>>> changes = {
      {"erase past the end", [](TSprav& t) { t.erase(3); }},
      {"erase far past the end", [](TSprav& t) { t.erase(1000); }},
      {"set_field row", [](TSprav& t) { t.set_field(3, 0, "x"); }},
      {"set_field field", [](TSprav& t) { t.set_field(0, 2, "x"); }},
      {"set_row", [](TSprav& t) { t.set_row(3, {"x"}); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    TSprav t = three_rows();
    EXPECT_THROW(change(t), std::out_of_range);
    // A refused change must leave the rows as they were, with nothing half applied.
    EXPECT_EQ(t.copy_rows(), three_rows().copy_rows());
  }
}

// The table keeps its rows packed and reclaims replaced text; whatever the
// changes, it must read as a plain list of rows changed the same way. Long
// fields make the replaced text pass the point where it is reclaimed.
TEST(TSprav, ChangesReadAsOnAPlainListOfRows) {
  // The fixed seed makes a failing run repeat with the same steps.
  std::mt19937 rng(11);
  // Gives an index from 0 to n - 1, so n must not be zero; the callers check for an empty table or
  // row first.
  const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const auto text = [&] {
    // About one text in four has 100000 to 199999 bytes; the others have 0 to 11, so empty fields
    // occur too.
    const size_t length = pick(4) == 0 ? 100000 + pick(100000) : pick(12);
    return std::string(length, static_cast<char>('a' + pick(26)));
  };
  const auto row = [&] {
    // Rows have 0 to 4 fields; a row without fields is valid and must keep its place.
    TSpravRow r(pick(5));
    for (auto& f : r) f = text();
    return r;
  };
  TSprav t;
  std::vector<TSpravRow> plain;
  for (int step = 0; step < 3000; ++step) {
    // An empty list can only grow. Otherwise two draws in ten append, two replace a row, one
    // erases a row and five change a single field.
    const size_t what = plain.empty() ? 0 : pick(10);
    if (what < 2) {
      plain.push_back(row());
      t.push_back(plain.back());
    } else if (what < 4) {
      const size_t i = pick(plain.size());
      plain[i] = row();
      t.set_row(i, plain[i]);
    } else if (what < 5) {
      const size_t i = pick(plain.size());
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(i));
      t.erase(i);
    } else {
      const size_t i = pick(plain.size());
      // A row without fields has nothing to change, and pick must not be called with zero.
      if (plain[i].empty()) continue;
      const size_t f = pick(plain[i].size());
      // Now and then the new text is another field of the table itself.
      const size_t from = pick(plain.size());
      // The source may be the very field being replaced, when from equals i and f is 0, so
      // set_field has to get the text right even while it overwrites or reclaims it.
      if (pick(3) == 0 && !plain[from].empty()) {
        plain[i][f] = plain[from][0];
        t.set_field(i, f, t[from][0]);
      } else {
        plain[i][f] = text();
        t.set_field(i, f, plain[i][f]);
      }
    }
    ASSERT_EQ(t.size(), plain.size());
    // The number of rows is compared after each change, but the full content only now and then,
    // since the rows can hold many long texts.
    if (step % 100 == 0) {
      ASSERT_EQ(t.copy_rows(), plain) << "step " << step;
    }
  }
  EXPECT_EQ(t.copy_rows(), plain);
  // The packed table and the plain rows must also give the same bytes for the file.
  EXPECT_EQ(serialize_catalogue(t), serialize_catalogue(plain));
}

TEST(RowView, ReadsItsRowsFields) {
  const TSprav t = three_rows();
  const RowView row = t[1];
  EXPECT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0], "b");
  EXPECT_EQ(row.back(), "2");
  EXPECT_EQ(std::vector<std::string>(row.begin(), row.end()), (TSpravRow{"b", "2"}));
  EXPECT_TRUE(row == (TSpravRow{"b", "2"}));
  // Equality covers the number of fields: a row that merely starts the same is not equal.
  EXPECT_FALSE(row == (TSpravRow{"b"}));
  // at checks its index and raises; the cast to void only drops the unused result.
  EXPECT_THROW((void)row.at(2), std::out_of_range);
  EXPECT_THROW((void)t.at(3), std::out_of_range);
}

// --- TProfile and profiles.dat -----------------------------------------------

std::string record(std::string_view name, std::string_view id, char filler = '\0') {
  // Builds the expected 512 bytes by hand, apart from TProfile's own code. Each half is a length
  // byte and up to 255 bytes of text: the name has its length at 0 and text from 1, the id its
  // length at 256 and text from 257. The filler shows in the bytes that neither text covers.
  std::string r(TProfile::kSize, filler);
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  r[256] = static_cast<char>(id.size());
  r.replace(257, id.size(), id);
  return r;
}

TEST(TProfile, LengthPrefixedNameAndIdInFixedSlots) {
  TProfile p;
  p.set_name(W("Иван Петров"));
  p.set_id("1234567890123456");
  const std::string bytes(reinterpret_cast<const char*>(p.bytes.data()), TProfile::kSize);
  // The whole record is compared, so the unused bytes of a fresh profile must be zero.
  EXPECT_EQ(bytes, record(W("Иван Петров"), "1234567890123456"));
  EXPECT_EQ(p.name(), W("Иван Петров"));
  EXPECT_EQ(p.id(), "1234567890123456");
}

TEST(TProfile, TextsAreCutAt255AndShorteningKeepsTheOldBytes) {
  TProfile p;
  // Of these 300 letters the first 255 are kept, 200 times "a" and 55 times "b", so the last byte
  // of the name slot is a "b".
  const std::string long_name = std::string(200, 'a') + std::string(100, 'b');
  p.set_name(long_name);
  p.set_id(std::string(300, '7'));
  EXPECT_EQ(p.name(), long_name.substr(0, 255));
  EXPECT_EQ(p.id(), std::string(255, '7'));
  EXPECT_EQ(p.bytes[0], 255);
  EXPECT_EQ(p.bytes[256], 255);  // the name did not spill into the id slot

  // Only the length and the first three letters are rewritten. Byte 4 still holds the fourth
  // letter of the long name and byte 255 its last one.
  p.set_name("Ann");
  EXPECT_EQ(p.name(), "Ann");
  EXPECT_EQ(p.bytes[0], 3);
  EXPECT_EQ(p.bytes[4], 'a');  // bytes past the new length keep what they held
  EXPECT_EQ(p.bytes[255], 'b');
  EXPECT_EQ(p.id(), std::string(255, '7'));
}

TEST(ProfilesFile, CreatedEmptyWhenMissing) {
  ProgramDir dir;
  LoadProfiles();
  EXPECT_TRUE(fs::exists(dir / "profiles.dat"));
  EXPECT_EQ(fs::file_size(dir / "profiles.dat"), 0u);
  EXPECT_TRUE(profiles.empty());
  // Saving no profiles is allowed after this load and leaves the file empty.
  SaveProfiles();
  EXPECT_EQ(fs::file_size(dir / "profiles.dat"), 0u);
}

TEST(ProfilesFile, WholeRecordsAreReadAndTrailingBytesIgnored) {
  ProgramDir dir;
  const std::string first = record(W("Мария"), "0000000000000001", '\x55');
  const std::string second = record("Bob", "0000000000000002");
  // 1100 bytes are two records of 512 and 76 bytes over, too few for a third.
  dir.WriteBytes("profiles.dat", first + second + std::string(76, 'x'));  // 1100 bytes
  // A row already in memory, which the load must drop; otherwise there would be three.
  profiles.emplace_back();
  LoadProfiles();
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].name(), W("Мария"));
  EXPECT_EQ(profiles[1].id(), "0000000000000002");
  // Writers write the whole 512 bytes as held, filler included.
  SaveProfiles();
  // The 76 spare bytes are gone after the save, while the 0x55 filler of the first record is still
  // there.
  EXPECT_EQ(dir.Read("profiles.dat"), first + second);
}

TEST(ProfilesFile, NameOf255BytesAndCutNamesSurviveSaveAndLoad) {
  ProgramDir dir;
  LoadProfiles();
  std::string name;
  // Runs through the bytes C0 to FF again and again. All have the top bit set, as does the length
  // byte 255, so reading any of them as a negative number would spoil the name.
  for (int i = 0; i < 255; ++i) name += static_cast<char>(0xC0 + i % 64);
  profiles.emplace_back().set_name(name);
  profiles.back().set_id("1111111111111111");
  TProfile& cut = profiles.emplace_back();
  cut.set_name(std::string(300, 'z'));
  // The short name leaves the earlier "z" bytes behind it, and these must reach the file and come
  // back.
  cut.set_name("short");
  SaveProfiles();
  EXPECT_EQ(fs::file_size(dir / "profiles.dat"), 2 * TProfile::kSize);
  // A copy taken before the table is cleared, to compare the stored bytes with later.
  const auto saved = profiles;
  profiles.clear();
  LoadProfiles();
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].name(), name);
  EXPECT_EQ(profiles[0].id(), "1111111111111111");
  EXPECT_EQ(profiles[1].name(), "short");
  EXPECT_EQ(profiles[1].bytes, saved[1].bytes);
  EXPECT_EQ(profiles[1].bytes[255], 'z');
}

TEST(ProfilesFile, ReadOnlyFileFailsTheLoadAndLeavesTheTableEmpty) {
  ProgramDir dir;
  dir.WriteBytes("profiles.dat", record("Ann", "1"));
  ASSERT_EQ(::chmod((dir / "profiles.dat").c_str(), 0444), 0);
  // Shows that a failed load empties the table instead of leaving earlier rows in it.
  profiles.emplace_back();
  try {
    LoadProfiles();
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(path_to_name(dir / "profiles.dat")), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(profiles.empty());
}

TEST(ProfilesFile, MissingFolderFailsTheLoad) {
  ProgramDir dir;
  // LoadProfiles looks for its file under prog_path. It creates a missing file, but not a missing
  // folder.
  prog_path = dir / "no-such-folder";
  EXPECT_THROW(LoadProfiles(), EInOutError);
}

}  // namespace
}  // namespace tarvela
