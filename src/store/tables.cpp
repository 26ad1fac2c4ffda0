#include "store/tables.h"

#include <string>
#include <system_error>
#include <utility>

#include "store/cp1251.h"
#include "store/errors.h"
#include "store/folder_lock.h"
#include "store/literal.h"

namespace fs = std::filesystem;

namespace tarvela {

fs::path prog_path;
TSprav ingred_sprav;
TSprav bluda_sprav;
std::vector<TProfile> profiles;
LoadState profiles_load_state = LoadState::NotLoaded;
std::string cur_profile_id;

void refuse_unless_loaded(LoadState state, const fs::path& path) {
  std::error_code ec;
  if (state == LoadState::Loaded || !fs::exists(path, ec)) return;
  throw EInOutError(
      std::string("Файл \""_cp) + path_to_name(path) +
      std::string("\" не перезаписан: его содержимое не было загружено полностью"_cp));
}

namespace {

void load_catalogue(TSprav& table, const char* rel, bool ingredients) {
  table.clear();
  table.mark_saved();  // a failed load leaves nothing to save
  table.set_load_state(LoadState::Failed);
  std::vector<IgnoredText> ignored;
  FileStamp read{};
  table.read_text(read_file(prog_path / rel, &read), ingredients, &ignored);
  remember_file(prog_path, rel, read);
  table.set_ignored(std::move(ignored));
  table.mark_saved();
  table.set_load_state(LoadState::Loaded);
}

void save_catalogue(TSprav& table, const char* rel) {
  const fs::path path = prog_path / rel;
  FolderLock lock(prog_path);
  refuse_unless_loaded(table.load_state(), path);
  // Kept on disk at the user's word: the table stays unsaved in memory.
  if (!may_replace(prog_path, rel)) return;
  std::error_code ec;
  if (!table.ignored().empty() && fs::exists(path, ec)) keep_backup(path);
  write_file_atomic(path, serialize_catalogue(table));
  remember_file(prog_path, rel);
  table.set_ignored({});
  table.mark_saved();
  table.set_load_state(LoadState::Loaded);
}

}  // namespace

void LoadIngred() {
  load_catalogue(ingred_sprav, kIngredFile, true);
}

void LoadBluda() {
  load_catalogue(bluda_sprav, kBludaFile, false);
}

void SaveIngred() {
  save_catalogue(ingred_sprav, kIngredFile);
}

void SaveBluda() {
  save_catalogue(bluda_sprav, kBludaFile);
}

}  // namespace tarvela
