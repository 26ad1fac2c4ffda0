#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvela {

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

// Replaces profiles by the records of profiles.dat, creating it empty when it
// is missing; rewrites the file from profiles. File errors raise EInOutError.
void LoadProfiles();
void SaveProfiles();

// The bytes at the end of profiles.dat that filled no whole record when it
// was loaded: the reading ignores them, so the first save over the file keeps
// it as a backup (as a catalogue's ignored text is kept) before they go.
extern size_t profiles_ignored_bytes;

}  // namespace tarvela
