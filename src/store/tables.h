#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

// One catalogue record: an ordered list of Windows-1251 fields.
using TSpravRow = std::vector<std::string>;

// A stretch of a catalogue file that the reading skips: text after the last
// "#", a final record without "#", the rest of a line after an end-of-file
// mark or all that follows one at the start of a line. Line breaks and the
// marks themselves do not count.
struct IgnoredText {
  size_t offset = 0;  // in bytes from the start of the file
  size_t length = 0;
  bool operator==(const IgnoredText&) const = default;
};

// Whether a table holds its whole file. A table that is not Loaded is never
// written over an existing file: a load that failed or was skipped must not
// cost the user the catalogue on disk.
enum class LoadState { NotLoaded, Loaded, Failed };

// A catalogue: rows in file order. Every change bumps the revision, so that an
// index built over the table can tell it is stale. Revisions are unique across
// all tables of the run.
class TSprav {
 public:
  using const_iterator = std::vector<TSpravRow>::const_iterator;

  TSprav();

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const TSpravRow& operator[](size_t index) const { return rows_[index]; }
  const_iterator begin() const { return rows_.begin(); }
  const_iterator end() const { return rows_.end(); }
  const std::vector<TSpravRow>& rows() const { return rows_; }

  // Write access; each call counts as a change.
  TSpravRow& edit(size_t index);
  void set_field(size_t row, size_t field, std::string value);
  void set_row(size_t index, TSpravRow row);
  void push_back(TSpravRow row);
  void erase(size_t index);
  void clear();
  void assign(std::vector<TSpravRow> rows);

  uint64_t revision() const { return revision_; }
  // Whether the table changed since it was last loaded or saved.
  bool unsaved_changes() const { return revision_ != saved_revision_; }
  void mark_saved() { saved_revision_ = revision_; }
  LoadState load_state() const { return load_state_; }
  void set_load_state(LoadState state) { load_state_ = state; }
  // What the last load skipped of the file: the first save keeps the old
  // file as "<name>.bak" before replacing it, so that nothing is lost unseen.
  const std::vector<IgnoredText>& ignored() const { return ignored_; }
  void set_ignored(std::vector<IgnoredText> ignored) { ignored_ = std::move(ignored); }

 private:
  void touch();

  std::vector<TSpravRow> rows_;
  uint64_t revision_;
  uint64_t saved_revision_;
  LoadState load_state_ = LoadState::NotLoaded;
  std::vector<IgnoredText> ignored_;
};

// The 512-byte profile record: a length-prefixed name at 0 and id at 256.
struct TProfile {
  static constexpr size_t kSize = 512;
  static constexpr size_t kMaxText = 255;

  std::array<unsigned char, kSize> bytes{};

  std::string name() const { return text_at(0); }
  std::string id() const { return text_at(256); }
  // Cut to 255 bytes; the bytes after the new length keep what they held.
  void set_name(std::string_view name) { set_text_at(0, name); }
  void set_id(std::string_view id) { set_text_at(256, id); }

 private:
  std::string text_at(size_t offset) const;
  void set_text_at(size_t offset, std::string_view text);
};
static_assert(sizeof(TProfile) == TProfile::kSize);

// The globals of the run.
extern std::filesystem::path prog_path;  // the program's directory
extern TSprav ingred_sprav;
extern TSprav bluda_sprav;
extern std::vector<TProfile> profiles;
extern LoadState profiles_load_state;
extern std::string cur_profile_id;

// Relative places inside prog_path.
inline constexpr const char* kIngredFile = "sprav/ingred.dat";
inline constexpr const char* kBludaFile = "sprav/bluda.dat";
inline constexpr const char* kProfilesFile = "profiles.dat";
inline constexpr const char* kUsrDir = "usr";
inline constexpr const char* kHelpFile = "help.rtf";

// The six operations on the globals; file errors raise EInOutError.
void LoadProfiles();
void LoadIngred();
void LoadBluda();
void SaveProfiles();
void SaveIngred();
void SaveBluda();

// The catalogue text format, for the operations above and for tools.
// What the reading skips goes to *ignored when it is given.
std::vector<TSpravRow> parse_catalogue(std::string_view bytes,
                                       std::vector<IgnoredText>* ignored = nullptr);
std::string serialize_catalogue(const std::vector<TSpravRow>& rows);
// Empty numeric fields become "0" and "." becomes "," from field 2 on.
void normalise_ingredients(std::vector<TSpravRow>& rows);
// Ingredient rows shorter than 8 fields gain "0" fields, so that no window
// reads past the end of a row.
void pad_ingredients(std::vector<TSpravRow>& rows);

// Whole-file helpers. read_file raises "File not found" for a missing file
// and refuses, before reading anything, what is not a regular file (a FIFO
// would block, a device might never end).
std::string read_file(const std::filesystem::path& path);
// Replaces the file atomically: a temporary file in the same directory,
// flushed and synced, renamed over the old one. A symbolic link is followed;
// the new file keeps the old one's permissions, and its owner and group where
// the process may set them; a file the user may not write is not replaced.
// On any failure the old file stays whole and no temporary file is left.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);
// Keeps the file as it is now beside it as "<name>.bak" (replacing an older
// one), with its permissions and owner.
void keep_backup(const std::filesystem::path& path);

// Removes what saves of this program that were killed left in the folder
// (and in its sprav/ and usr/): temporary files whose process is gone. Meant
// for start-up, before this process saves anything. Returns what it removed.
std::vector<std::filesystem::path> remove_stale_temporaries(const std::filesystem::path& folder);
// Whether the user may write the file (write permission bits and access).
bool may_write(const std::filesystem::path& path);

// The directory of the running executable.
std::filesystem::path executable_dir();

}  // namespace tarvela
