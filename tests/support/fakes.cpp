#include "fakes.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "store/cp1251.h"
#include "store/folder_lock.h"
#include "store/measures.h"
#include "store/tables.h"

namespace fs = std::filesystem;

namespace tarvela::testing {

Fakes::Fakes()
    : messages(std::make_shared<FakeMessages>()),
      runner(std::make_shared<ScriptedRunner>()),
      shell(std::make_shared<RecordingShell>()),
      save_dialogs(std::make_shared<FakeSaveDialogs>()),
      clock(std::make_shared<SteppingClock>()) {
  auto& app = ui::application();
  const std::string title = app.Title();
  app.Reset();
  app.SetTitle(title);
  app.SetMessageService(messages);
  app.SetModalRunner(runner);
  app.SetShellService(shell);
  app.SetSaveDialogService(save_dialogs);
  app.SetClock(clock);
}

Fakes::~Fakes() {
  const std::string title = ui::application().Title();
  ui::application().Reset();
  ui::application().SetTitle(title);
}

void ResetGlobals() {
  prog_path.clear();
  ingred_sprav.clear();
  ingred_sprav.set_load_state(LoadState::NotLoaded);
  bluda_sprav.clear();
  bluda_sprav.set_load_state(LoadState::NotLoaded);
  ingred_sprav.mark_saved();  // a fresh run: nothing to save
  bluda_sprav.mark_saved();
  profiles.clear();
  profiles_load_state = LoadState::NotLoaded;
  profiles_ignored_bytes = 0;
  cur_profile_id.clear();
  forget_remembered_files();
  confirm_replace_changed = nullptr;
  measures = Measures();
  measures_load_state = LoadState::NotLoaded;
}

ProgramDir::ProgramDir() {
  std::random_device rd;
  path_ = fs::temp_directory_path() /
          ("tarvela-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(path_ / "sprav");
  fs::create_directories(path_ / "usr");
  ResetGlobals();
  prog_path = path_;
}

ProgramDir::~ProgramDir() {
  std::error_code ec;
  // Undo permission games of a test so that removal works.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_symlink())
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
  ResetGlobals();
}

void ProgramDir::WriteUtf8(const std::string& rel, std::string_view utf8) const {
  WriteBytes(rel, W(utf8));
}

void ProgramDir::WriteBytes(const std::string& rel, std::string_view bytes) const {
  const fs::path p = path_ / rel;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramDir::Read(const std::string& rel) const {
  std::ifstream in(path_ / rel, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + (path_ / rel).string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string W(std::string_view utf8) {
  auto converted = utf8_to_cp1251(utf8);
  if (!converted) throw std::invalid_argument("not representable in Windows-1251");
  return *converted;
}

std::string U(std::string_view cp1251) {
  return cp1251_to_utf8(cp1251);
}

bool RunningAsRoot() {
  return ::geteuid() == 0;
}

}  // namespace tarvela::testing
