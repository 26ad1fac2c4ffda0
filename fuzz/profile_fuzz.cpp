// The profile file: whatever its bytes, the load takes its whole 512-byte
// records, a save writes them back unchanged, and deleting every profile
// through the window touches nothing outside usr/ whatever the ids say.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fakes.h"
#include "fuzz_common.h"
#include "profile/profile_unit.h"
#include "store/errors.h"
#include "store/tables.h"

using namespace tarvela;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16 * TProfile::kSize) return -1;  // a few records say all there is
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  testing::Fakes fakes;
  testing::ProgramDir dir;
  fs::create_directories(dir / "usr/keep");
  fs::create_directories(dir / "keep");
  dir.WriteBytes("profiles.dat", bytes);

  LoadProfiles();
  const size_t whole = size / TProfile::kSize;
  fuzz::require(profiles.size() == whole, "not every whole record was read");
  for (const TProfile& p : profiles)
    fuzz::require(p.name().size() <= TProfile::kMaxText && p.id().size() <= TProfile::kMaxText,
                  "a text longer than its field");
  SaveProfiles();
  fuzz::require(dir.Read("profiles.dat") == bytes.substr(0, whole * TProfile::kSize),
                "a save changed the records");

  Tprofile_form form;
  form.FormShow();
  fuzz::require(form.ListBox1.Items().size() == whole, "the list does not show every profile");
  while (!profiles.empty()) {
    const size_t before = profiles.size();
    form.ListBox1.SetItemIndex(0);
    form.BitBtn4Click();
    fuzz::require(profiles.size() == before - 1, "a delete did not remove the profile");
  }
  fuzz::require(fs::is_directory(dir / "keep") && fs::is_directory(dir / "usr/keep") &&
                    fs::is_directory(dir / "sprav"),
                "a delete reached a folder it must not");
  return 0;
}
