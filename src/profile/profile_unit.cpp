#include "profile/profile_unit.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "store/literal.h"
#include "store/tables.h"
#include "ui/application.h"

namespace tarvela {

Tprofile_form* profile_form = nullptr;

namespace {

namespace fs = std::filesystem;

constexpr size_t kIdLength = 16;
constexpr size_t kMinNameLength = 3;

// Only an id made of digits names a directory: an id read from a foreign
// profiles.dat never reaches a path outside usr/.
bool is_digit_id(std::string_view id) {
  if (id.empty()) return false;
  for (const char c : id)
    if (c < '0' || c > '9') return false;
  return true;
}

fs::path profile_dir(const std::string& id) {
  return prog_path / kUsrDir / id;
}

}  // namespace

std::string make_profile_id(uint64_t seed) {
  std::mt19937_64 generator(seed);
  std::uniform_int_distribution<int> digit(0, 8);
  std::string id;
  id.reserve(kIdLength);
  for (size_t i = 0; i < kIdLength; ++i) id += static_cast<char>('0' + digit(generator));
  return id;
}

Tprofile_form::Tprofile_form()
    : ui::Form("profile_form", s("Выбор профиля"_cp)),
      ListBox1("ListBox1"),
      Label1("Label1", s("Имя"_cp)),
      Edit1("Edit1"),
      BitBtn1("BitBtn1", s("Выбрать"_cp)),
      BitBtn2("BitBtn2", s("Создать"_cp)),
      BitBtn3("BitBtn3", s("Изменить"_cp)),
      BitBtn4("BitBtn4", s("Удалить"_cp)) {
  OnShow = [this] { FormShow(); };
  ListBox1.OnDblClick = [this] { ListBox1DblClick(); };
  BitBtn1.OnClick = [this] { BitBtn1Click(); };
  BitBtn2.OnClick = [this] { BitBtn2Click(); };
  BitBtn3.OnClick = [this] { BitBtn3Click(); };
  BitBtn4.OnClick = [this] { BitBtn4Click(); };
}

void Tprofile_form::FormShow() {
  RefillList();
}

void Tprofile_form::RefillList() {
  ListBox1.Clear();
  for (const auto& p : profiles) ListBox1.Add(p.name());
  Edit1.SetText("");
}

bool Tprofile_form::CheckName() {
  if (Edit1.Text().size() >= kMinNameLength) return true;
  ui::application().ShowMessage(s("Поле \"ИМЯ\" должно содержать не менее 3-х символов"_cp));
  return false;
}

int Tprofile_form::SelectedProfile() const {
  const int index = ListBox1.ItemIndex();
  if (index < 0 || static_cast<size_t>(index) >= profiles.size()) return -1;
  return index;
}

void Tprofile_form::BitBtn1Click() {
  ListBox1DblClick();
}

void Tprofile_form::ListBox1DblClick() {
  const int index = SelectedProfile();
  if (index < 0) return;
  cur_profile_id = profiles[static_cast<size_t>(index)].id();
  Close();
}

void Tprofile_form::BitBtn2Click() {
  try {
    CreateProfile();
  } catch (...) {
    ui::application().ShowMessage(
        s("При создании профайла произошла ошибка! Приложение будет закрыто..."_cp));
    ui::application().Terminate();
  }
}

void Tprofile_form::BitBtn3Click() {
  try {
    RenameProfile();
  } catch (...) {
    ui::application().ShowMessage(
        s("При изменении профайла произошла ошибка! Приложение будет закрыто..."_cp));
    ui::application().Terminate();
  }
}

void Tprofile_form::BitBtn4Click() {
  try {
    DeleteProfile();
  } catch (...) {
    ui::application().ShowMessage(s("Произошла ошибка при удалении профайла!"_cp));
  }
}

void Tprofile_form::CreateProfile() {
  if (!CheckName()) return;
  // Compared as it will be stored, so that a long name cannot slip past as a duplicate.
  const std::string name = Edit1.Text().substr(0, TProfile::kMaxText);
  for (const auto& p : profiles) {
    if (p.name() == name) {
      ui::application().ShowMessage(s("Такой профайл уже сущесвует!"_cp));
      return;
    }
  }
  // Seeded at each creation: two profiles made in a row get different ids.
  const std::string id = make_profile_id(ui::application().clock().NowNanoseconds());
  profiles.emplace_back();
  TProfile& profile = profiles.back();
  profile.set_id(id);
  profile.set_name(name);
  // Without usr/ the profile simply has no directory.
  std::error_code ec;
  fs::create_directory(profile_dir(id), ec);
  SaveProfiles();
  RefillList();
}

void Tprofile_form::RenameProfile() {
  if (!CheckName()) return;
  const int index = SelectedProfile();
  if (index < 0) return;
  profiles[static_cast<size_t>(index)].set_name(Edit1.Text());
  SaveProfiles();
  RefillList();
}

void Tprofile_form::DeleteProfile() {
  const int index = SelectedProfile();
  if (index < 0) return;
  const auto at = profiles.begin() + index;
  const std::string id = at->id();
  if (is_digit_id(id)) {
    // Only an empty directory goes; one the user filled stays on disk.
    std::error_code ec;
    const fs::path dir = profile_dir(id);
    if (fs::is_directory(fs::symlink_status(dir, ec))) fs::remove(dir, ec);
  }
  profiles.erase(at);
  SaveProfiles();
  RefillList();
}

}  // namespace tarvela
