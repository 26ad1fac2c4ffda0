#pragma once

// A side file: a UTF-8 JSON file of this program's own in the data folder
// (sprav/portions.json, sprav/measures.json), for what the catalogues'
// Windows-1251 format has no place for. Its top level is a JSON object; what
// the entries mean is the caller's.
//
//   SideFile portions("sprav/portions.json");
//   if (std::string problem = portions.load(); !problem.empty()) show(problem);
//   portions.update([](nlohmann::json& all) { all["БОРЩ"] = 8; });
//
// - A missing file loads as an empty object and is no problem.
// - A damaged one (unreadable, not UTF-8, not JSON, not an object, or an
//   entry the caller rejects through note_damage) never stops the program:
//   it loads as empty, load() returns the message to show once, and the file
//   stays as it is until the first save, which first keeps it beside itself
//   as "<name>.bak", as a catalogue with skipped text is kept.
// - A save replaces the file atomically, as the catalogues are saved
//   (write_file_atomic), under the data folder's lock.
// - update() reads the file again just before it writes and applies the
//   change to what it finds, so that an entry another program (tarvela-cli)
//   wrote meanwhile is kept rather than overwritten from memory.
//
// Paths are relative to prog_path at the time of each call, like the
// catalogues'. Messages are Windows-1251, as every text the windows show.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tarvela {

class SideFile {
 public:
  explicit SideFile(std::string relative_path);

  const std::string& relative_path() const { return relative_path_; }
  std::filesystem::path path() const;

  // Reads the file; returns the message for a damaged one, empty otherwise.
  std::string load();
  // For a caller that finds an entry it cannot use: the file counts as
  // damaged (kept as .bak at the next save) and this is the message to show.
  std::string note_damage(std::string_view reason);

  const nlohmann::json& content() const { return content_; }
  bool damaged() const { return damaged_; }
  // Why it is damaged, in a few words of ASCII or UTF-8 (for a tool's report);
  // empty when it is not.
  const std::string& damage() const { return damage_; }

  // Applies change to the file's content as it is on disk now (or to the
  // content in memory when the file is damaged) and saves the result, which
  // becomes content(). A failed save raises EInOutError and changes nothing.
  void update(const std::function<void(nlohmann::json&)>& change);
  // Saves content as the whole file.
  void save(nlohmann::json content);

  // Forgets what was loaded, as at program start.
  void reset();

 private:
  struct Read {
    nlohmann::json content = nlohmann::json::object();
    std::string problem;  // empty for a good or a missing file
  };
  Read read() const;
  std::string message(std::string_view reason) const;
  void write(nlohmann::json content);

  std::string relative_path_;
  nlohmann::json content_ = nlohmann::json::object();
  bool damaged_ = false;
  std::string damage_;
};

}  // namespace tarvela
