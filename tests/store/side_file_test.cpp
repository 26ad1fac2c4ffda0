// The UTF-8 JSON files beside the catalogues: a missing one is empty, a
// damaged one is reported and kept, a save is atomic and keeps what another
// program wrote meanwhile.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes.h"
#include "store/errors.h"
#include "store/side_file.h"

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::ProgramDir;
using testing::U;

constexpr const char* kRel = "sprav/portions.json";

TEST(SideFile, MissingFileIsEmptyAndSilent) {
  ProgramDir dir;
  SideFile f(kRel);
  EXPECT_EQ(f.load(), "");
  EXPECT_EQ(f.content(), json::object());
  EXPECT_FALSE(f.damaged());
}

TEST(SideFile, SavedContentReadsBackAsUtf8) {
  ProgramDir dir;
  SideFile f(kRel);
  f.save(json{{"БОРЩ", 8}, {"ОЛИВЬЕ", 4}});
  EXPECT_NE(dir.Read(kRel).find("\"БОРЩ\": 8"), std::string::npos) << dir.Read(kRel);

  SideFile again(kRel);
  EXPECT_EQ(again.load(), "");
  EXPECT_EQ(again.content(), (json{{"БОРЩ", 8}, {"ОЛИВЬЕ", 4}}));
}

TEST(SideFile, DamagedFileIsReportedOnceAndKeptAsBakAtTheFirstSave) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"not JSON", "{\"БОРЩ\": 8,"},
      {"not an object", "[1, 2]"},
      {"not UTF-8", "{\"\xc1\xce\xd0\xd9\": 8}"},  // Windows-1251 bytes
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDir dir;
    dir.WriteBytes(kRel, c.bytes);
    SideFile f(kRel);
    const std::string problem = U(f.load());
    EXPECT_NE(problem.find("sprav/portions.json повреждён"), std::string::npos) << problem;
    EXPECT_NE(problem.find("portions.json.bak"), std::string::npos) << problem;
    EXPECT_TRUE(f.damaged());
    EXPECT_EQ(f.content(), json::object());
    EXPECT_EQ(dir.Read(kRel), c.bytes) << "a load writes nothing";

    f.update([](json& all) { all["ЩИ"] = 6; });
    EXPECT_EQ(dir.Read("sprav/portions.json.bak"), c.bytes);
    EXPECT_FALSE(f.damaged());
    SideFile again(kRel);
    EXPECT_EQ(again.load(), "");
    EXPECT_EQ(again.content(), (json{{"ЩИ", 6}}));
  }
}

TEST(SideFile, UnreadableFileIsReportedAndNotFatal) {
  ProgramDir dir;
  fs::create_directory(dir / kRel);
  SideFile f(kRel);
  EXPECT_NE(f.load(), "");
  EXPECT_EQ(f.content(), json::object());
  // Saving over a directory fails as any save does, and says so.
  EXPECT_THROW(f.update([](json& all) { all["ЩИ"] = 6; }), EInOutError);
  EXPECT_TRUE(fs::is_directory(dir / kRel));
}

TEST(SideFile, AnEntryTheCallerRejectsCountsAsDamage) {
  ProgramDir dir;
  dir.WriteBytes(kRel, "{\"БОРЩ\": \"много\"}");
  SideFile f(kRel);
  ASSERT_EQ(f.load(), "");
  EXPECT_NE(U(f.note_damage("БОРЩ: не число")).find("БОРЩ: не число"), std::string::npos);
  f.save(json::object());
  EXPECT_EQ(dir.Read("sprav/portions.json.bak"), "{\"БОРЩ\": \"много\"}");
}

TEST(SideFile, UpdateKeepsWhatAnotherProgramWroteSinceTheLoad) {
  ProgramDir dir;
  dir.WriteBytes(kRel, "{\"БОРЩ\": 8}");
  SideFile ours(kRel);
  ASSERT_EQ(ours.load(), "");

  SideFile theirs(kRel);
  ASSERT_EQ(theirs.load(), "");
  theirs.update([](json& all) { all["ОЛИВЬЕ"] = 4; });

  ours.update([](json& all) { all.erase("БОРЩ"); });
  EXPECT_EQ(ours.content(), (json{{"ОЛИВЬЕ", 4}}));
  SideFile again(kRel);
  again.load();
  EXPECT_EQ(again.content(), (json{{"ОЛИВЬЕ", 4}}));
  EXPECT_FALSE(fs::exists(dir / "sprav/portions.json.bak"));
}

TEST(SideFile, FailedSaveLeavesTheContentAsItWas) {
  ProgramDir dir;
  dir.WriteBytes(kRel, "{\"БОРЩ\": 8}");
  SideFile f(kRel);
  ASSERT_EQ(f.load(), "");
  fs::remove_all(dir / "sprav");  // no folder to write into, even for root
  EXPECT_THROW(f.update([](json& all) { all["БОРЩ"] = 6; }), EInOutError);
  EXPECT_EQ(f.content(), (json{{"БОРЩ", 8}}));
}

}  // namespace
}  // namespace tarvela
