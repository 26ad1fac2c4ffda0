#include "profile/profile_unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <set>

#include "fakes.h"
#include "store/tables.h"
#include "ui/application.h"

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using testing::W;

const std::string kShortName = W("Поле \"ИМЯ\" должно содержать не менее 3-х символов");
const std::string kExists = W("Такой профайл уже сущесвует!");
const std::string kCreateFailed =
    W("При создании профайла произошла ошибка! Приложение будет закрыто...");
const std::string kRenameFailed =
    W("При изменении профайла произошла ошибка! Приложение будет закрыто...");
const std::string kDeleteFailed = W("Произошла ошибка при удалении профайла!");

struct Stored {
  std::string name;
  std::string id;
};

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_form = new Tprofile_form;
    form = profile_form;
    form->close_hook = [this] { ++closes; };
  }
  void TearDown() override {
    delete profile_form;
    profile_form = nullptr;
  }

  // Writes profiles.dat with these records, loads it and shows the window.
  void Start(const std::vector<Stored>& records) {
    std::string bytes;
    for (const auto& r : records) {
      TProfile p;
      p.set_name(r.name);
      p.set_id(r.id);
      bytes.append(reinterpret_cast<const char*>(p.bytes.data()), TProfile::kSize);
    }
    dir.WriteBytes("profiles.dat", bytes);
    for (const auto& r : records) fs::create_directory(dir / ("usr/" + r.id));
    LoadProfiles();
    form->FormShow();
  }

  std::vector<Stored> InFile() const {
    const std::string bytes = dir.Read("profiles.dat");
    EXPECT_EQ(bytes.size() % TProfile::kSize, 0u);
    std::vector<Stored> out;
    for (size_t at = 0; at + TProfile::kSize <= bytes.size(); at += TProfile::kSize) {
      TProfile p;
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), TProfile::kSize,
                  p.bytes.begin());
      out.push_back({p.name(), p.id()});
    }
    return out;
  }
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& s : InFile()) names.push_back(s.name);
    return names;
  }
  std::vector<std::string> TableNames() const {
    std::vector<std::string> names;
    for (const auto& p : profiles) names.push_back(p.name());
    return names;
  }
  std::vector<std::string> Messages() const { return fakes.messages->texts(); }
  bool HasDir(const std::string& id) const { return fs::is_directory(dir / ("usr/" + id)); }
  size_t UsrEntries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir / "usr"), {}));
  }

  void Create(const std::string& name) {
    form->Edit1.SetText(name);
    form->BitBtn2.UserClick();
  }
  void Rename(int line, const std::string& name) {
    form->ListBox1.UserSelect(line);
    form->Edit1.SetText(name);
    form->BitBtn3.UserClick();
  }
  void Delete(int line) {
    form->ListBox1.UserSelect(line);
    form->BitBtn4.UserClick();
  }
  void MakeFileReadOnly() { ASSERT_EQ(::chmod((dir / "profiles.dat").c_str(), 0444), 0); }

  void ExpectRefilled() const {
    EXPECT_EQ(form->ListBox1.Items(), TableNames());
    EXPECT_EQ(form->ListBox1.ItemIndex(), -1);
    EXPECT_EQ(form->Edit1.Text(), "");
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  Tprofile_form* form = nullptr;
  int closes = 0;
};

const std::vector<Stored> kThree = {{W("Анна"), "1111111111111111"},
                                    {W("Борис"), "2222222222222222"},
                                    {W("Вера"), "3333333333333333"}};

TEST_F(ProfileTest, ShowListsTheNamesInTableOrderWithNothingSelected) {
  Start(kThree);
  form->ListBox1.SetItemIndex(1);
  form->Edit1.SetText("left over");
  form->FormShow();
  EXPECT_THAT(form->ListBox1.Items(), ElementsAre(W("Анна"), W("Борис"), W("Вера")));
  ExpectRefilled();
}

TEST_F(ProfileTest, CreateAppendsARecordWithADirectoryAndRewritesTheFile) {
  Start({{W("Анна"), "1111111111111111"}});
  form->ListBox1.UserSelect(0);
  Create(W("Боб"));  // three characters are enough

  EXPECT_THAT(Messages(), IsEmpty());
  ASSERT_EQ(profiles.size(), 2u);
  const std::string id = profiles[1].id();
  EXPECT_THAT(id, MatchesRegex("[0-8]{16}"));
  EXPECT_TRUE(HasDir(id));
  EXPECT_THAT(FileNames(), ElementsAre(W("Анна"), W("Боб")));
  EXPECT_EQ(InFile()[1].id, id);
  // A new record starts all zero: nothing after the two values.
  const auto& bytes = profiles[1].bytes;
  EXPECT_TRUE(
      std::all_of(bytes.begin() + 1 + 3, bytes.begin() + 256, [](auto b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(bytes.begin() + 257 + 16, bytes.end(), [](auto b) { return b == 0; }));
  ExpectRefilled();
}

TEST_F(ProfileTest, ShortNamesAreRefusedByCreateAndRename) {
  Start(kThree);
  for (const std::string& name : {std::string(), std::string("ab"), W("Яш")}) {
    SCOPED_TRACE(name.size());
    fakes.messages->shown.clear();
    Create(name);
    Rename(0, name);
    EXPECT_THAT(Messages(), ElementsAre(kShortName, kShortName));
  }
  EXPECT_THAT(TableNames(), ElementsAre(W("Анна"), W("Борис"), W("Вера")));
  EXPECT_THAT(FileNames(), ElementsAre(W("Анна"), W("Борис"), W("Вера")));
  EXPECT_EQ(UsrEntries(), 3u);
}

TEST_F(ProfileTest, CreateRefusesAnExactDuplicateButNotOneInAnotherCase) {
  Start(kThree);
  Create(W("Борис"));
  EXPECT_THAT(Messages(), ElementsAre(kExists));
  EXPECT_EQ(profiles.size(), 3u);
  EXPECT_EQ(InFile().size(), 3u);
  EXPECT_EQ(UsrEntries(), 3u);
  EXPECT_EQ(form->Edit1.Text(), W("Борис"));  // nothing changed, the field included

  Create(W("БОРИС"));
  EXPECT_THAT(Messages(), ElementsAre(kExists));
  EXPECT_THAT(FileNames(), ElementsAre(W("Анна"), W("Борис"), W("Вера"), W("БОРИС")));
}

TEST_F(ProfileTest, LongNamesAreStoredCutAndComparedAsStored) {
  Start({});
  const std::string head(255, 'a');
  Create(head + std::string(45, 'b'));
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0].name(), head);
  EXPECT_EQ(InFile()[0].name, head);

  // Differs from the first only after byte 255: it would store the same name.
  Create(head + std::string(45, 'c'));
  EXPECT_THAT(Messages(), ElementsAre(kExists));
  EXPECT_EQ(profiles.size(), 1u);

  Rename(0, std::string(300, 'z'));
  EXPECT_EQ(InFile()[0].name, std::string(255, 'z'));
}

TEST_F(ProfileTest, EachCreationSeedsItsDigitsFromTheClock) {
  Start({});
  fakes.clock->step = 0;  // a clock that stands still gives the same id twice
  Create("one");
  Create("two");
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].id(), profiles[1].id());
  EXPECT_EQ(profiles[0].id(), make_profile_id(fakes.clock->now));

  fakes.clock->step = 1;  // one nanosecond apart is enough
  Create("three");
  Create("four");
  EXPECT_NE(profiles[2].id(), profiles[3].id());
}

TEST(ProfileId, SixteenDigitsZeroToEightEquallyLikely) {
  std::array<int, 10> counts{};
  std::set<std::string> ids;
  constexpr int kIds = 20000;
  for (uint64_t seed = 1'700'000'000'000'000'000ULL; ids.size() < kIds; ++seed) {
    const std::string id = make_profile_id(seed);
    ASSERT_EQ(id.size(), 16u);
    for (const char c : id) {
      ASSERT_TRUE(c >= '0' && c <= '9') << id;
      ++counts[static_cast<size_t>(c - '0')];
    }
    ids.insert(id);
  }
  EXPECT_EQ(counts[9], 0);
  // Chi-square over nine values, 8 degrees of freedom: 26.1 is the 0.1% tail.
  const double expected = kIds * 16 / 9.0;
  double chi2 = 0;
  for (int d = 0; d < 9; ++d) chi2 += (counts[d] - expected) * (counts[d] - expected) / expected;
  EXPECT_LT(chi2, 26.1);
  // The first digit drawn is as even as the others.
  std::array<int, 9> first{};
  for (uint64_t seed = 0; seed < 9000; ++seed) ++first[make_profile_id(seed)[0] - '0'];
  for (int d = 0; d < 9; ++d) EXPECT_NEAR(first[d], 1000, 150) << d;
}

TEST_F(ProfileTest, CreateWithoutUsrStillCreatesTheProfileSilently) {
  Start({});
  fs::remove(dir / "usr");
  Create(W("Анна"));
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_THAT(form->ListBox1.Items(), ElementsAre(W("Анна")));
  EXPECT_THAT(FileNames(), ElementsAre(W("Анна")));
  EXPECT_FALSE(fs::exists(dir / "usr"));
}

TEST_F(ProfileTest, RenameKeepsTheIdAndDirectoryAndAllowsDuplicates) {
  Start(kThree);
  Rename(2, W("Анна"));
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_THAT(form->ListBox1.Items(), ElementsAre(W("Анна"), W("Борис"), W("Анна")));
  const auto stored = InFile();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[2].name, W("Анна"));
  EXPECT_EQ(stored[2].id, "3333333333333333");
  EXPECT_TRUE(HasDir("3333333333333333"));
  EXPECT_EQ(UsrEntries(), 3u);
  ExpectRefilled();
}

TEST_F(ProfileTest, RenameAndDeleteWithNothingSelectedDoNothing) {
  Start(kThree);
  form->Edit1.SetText(W("Новое имя"));
  form->BitBtn3.UserClick();
  form->BitBtn4.UserClick();
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_EQ(form->Edit1.Text(), W("Новое имя"));
  EXPECT_THAT(FileNames(), ElementsAre(W("Анна"), W("Борис"), W("Вера")));
  EXPECT_EQ(UsrEntries(), 3u);
}

TEST_F(ProfileTest, DeleteTheFirstOfThreeKeepsTheOthersInOrder) {
  Start(kThree);
  form->Edit1.SetText("x");  // plays no part
  Delete(0);
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_THAT(TableNames(), ElementsAre(W("Борис"), W("Вера")));
  const auto stored = InFile();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].id, "2222222222222222");
  EXPECT_EQ(stored[1].id, "3333333333333333");
  EXPECT_FALSE(HasDir("1111111111111111"));
  EXPECT_TRUE(HasDir("2222222222222222"));
  ExpectRefilled();
}

TEST_F(ProfileTest, DeleteTheOnlyProfileLeavesAnEmptyFile) {
  Start({{W("Анна"), "1111111111111111"}});
  Delete(0);
  EXPECT_THAT(form->ListBox1.Items(), IsEmpty());
  EXPECT_EQ(fs::file_size(dir / "profiles.dat"), 0u);
  EXPECT_EQ(UsrEntries(), 0u);
}

TEST_F(ProfileTest, DeleteLeavesADirectoryThatStillHoldsFiles) {
  Start(kThree);
  dir.WriteBytes("usr/2222222222222222/diary.txt", "kept");
  Delete(1);
  EXPECT_THAT(FileNames(), ElementsAre(W("Анна"), W("Вера")));
  EXPECT_EQ(dir.Read("usr/2222222222222222/diary.txt"), "kept");
}

TEST_F(ProfileTest, DeleteRemovesNothingOutsideUsrForAForeignId) {
  Start({{"a", ""}, {"b", "../sprav"}, {"c", "1111111111111111"}});
  fs::remove(dir / "usr/1111111111111111");
  dir.WriteBytes("usr/1111111111111111", "a file, not a directory");
  Delete(0);
  Delete(0);
  Delete(0);
  EXPECT_TRUE(fs::is_directory(dir / "usr"));
  EXPECT_TRUE(fs::is_directory(dir / "sprav"));
  EXPECT_TRUE(fs::is_regular_file(dir / "usr/1111111111111111"));
  EXPECT_EQ(fs::file_size(dir / "profiles.dat"), 0u);
}

TEST_F(ProfileTest, ChooseSetsTheIdAndClosesOnlyWithASelectedRecord) {
  Start(kThree);
  form->BitBtn1.UserClick();
  form->ListBox1.UserDoubleClick();
  EXPECT_EQ(cur_profile_id, "");
  EXPECT_EQ(closes, 0);

  // A line whose record has gone chooses nothing.
  form->ListBox1.UserSelect(2);
  profiles.pop_back();
  form->BitBtn1.UserClick();
  EXPECT_EQ(cur_profile_id, "");
  EXPECT_EQ(closes, 0);

  form->ListBox1.UserSelect(1);
  form->BitBtn1.UserClick();
  EXPECT_EQ(cur_profile_id, "2222222222222222");
  EXPECT_EQ(closes, 1);

  form->ListBox1.UserSelect(0);
  form->ListBox1.UserDoubleClick();
  EXPECT_EQ(cur_profile_id, "1111111111111111");
  EXPECT_EQ(closes, 2);
  EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(ProfileTest, FailedCreateEndsTheApplicationAndClosesTheWindow) {
  Start(kThree);
  MakeFileReadOnly();
  fakes.runner->Queue(*form, [this](ui::Form&) { Create(W("Дина")); });
  form->ShowModal();

  EXPECT_THAT(Messages(), ElementsAre(kCreateFailed));
  EXPECT_TRUE(ui::application().Terminated());
  EXPECT_EQ(closes, 1);
  // What was done stays done: the record and its directory, but not the file.
  ASSERT_EQ(profiles.size(), 4u);
  EXPECT_EQ(profiles[3].name(), W("Дина"));
  EXPECT_TRUE(HasDir(profiles[3].id()));
  EXPECT_EQ(InFile().size(), 3u);
}

TEST_F(ProfileTest, FailedRenameEndsTheApplication) {
  Start(kThree);
  MakeFileReadOnly();
  Rename(0, W("Дина"));
  EXPECT_THAT(Messages(), ElementsAre(kRenameFailed));
  EXPECT_TRUE(ui::application().Terminated());
  EXPECT_EQ(profiles[0].name(), W("Дина"));
  EXPECT_EQ(InFile()[0].name, W("Анна"));
}

TEST_F(ProfileTest, FailedDeleteShowsItsMessageAndCarriesOn) {
  Start(kThree);
  MakeFileReadOnly();
  Delete(0);
  EXPECT_THAT(Messages(), ElementsAre(kDeleteFailed));
  EXPECT_FALSE(ui::application().Terminated());
  EXPECT_EQ(closes, 0);
  EXPECT_THAT(TableNames(), ElementsAre(W("Борис"), W("Вера")));
  EXPECT_EQ(InFile().size(), 3u);
  EXPECT_FALSE(HasDir("1111111111111111"));
}

}  // namespace
}  // namespace tarvela
