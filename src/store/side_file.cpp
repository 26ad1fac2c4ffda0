#include "side_file.h"

#include <system_error>
#include <utility>

#include "cp1251.h"
#include "errors.h"
#include "folder_lock.h"
#include "literal.h"
#include "tables.h"

namespace fs = std::filesystem;

namespace tarvela {

namespace {

// nlohmann's texts start with "[json.exception.parse_error.101] ", which
// tells the user nothing.
std::string plain_reason(const char* what) {
  std::string text = what;
  if (!text.empty() && text.front() == '[') {
    const size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}

}  // namespace

SideFile::SideFile(std::string relative_path) : relative_path_(std::move(relative_path)) {}

fs::path SideFile::path() const {
  return prog_path / relative_path_;
}

std::string SideFile::message(std::string_view reason) const {
  // The reason comes from the file system or the JSON reader, in ASCII or UTF-8.
  std::string text = s("Файл "_cp) + relative_path_;
  text += " повреждён и не прочитан ("_cp;
  text += utf8_to_cp1251_lossy(reason);
  text +=
      "). Программа работает без него; при первом сохранении прежний файл останется рядом как "_cp;
  text += fs::path(relative_path_).filename().string() + ".bak";
  return text;
}

SideFile::Read SideFile::read() const {
  Read out;
  const fs::path file = path();
  std::error_code ec;
  if (!fs::exists(file, ec) && !ec) return out;
  std::string bytes;
  try {
    bytes = read_file(file);
  } catch (const EInOutError& e) {
    out.problem = e.what();
    return out;
  }
  try {
    // The reader refuses text that is not UTF-8.
    nlohmann::json parsed = nlohmann::json::parse(bytes);
    if (!parsed.is_object()) {
      out.problem = "not a JSON object";
      return out;
    }
    out.content = std::move(parsed);
  } catch (const nlohmann::json::exception& e) {
    out.problem = plain_reason(e.what());
  }
  return out;
}

std::string SideFile::load() {
  Read r = read();
  content_ = std::move(r.content);
  damaged_ = !r.problem.empty();
  damage_ = r.problem;
  return damaged_ ? message(r.problem) : std::string();
}

std::string SideFile::note_damage(std::string_view reason) {
  damaged_ = true;
  damage_ = reason;
  return message(reason);
}

void SideFile::reset() {
  content_ = nlohmann::json::object();
  damaged_ = false;
  damage_.clear();
}

void SideFile::write(nlohmann::json content) {
  const fs::path file = path();
  std::error_code ec;
  if (damaged_ && fs::exists(file, ec)) keep_backup(file);
  // Two-space indents and a final line break, for a person who opens it.
  write_file_atomic(file, content.dump(2) + "\n");
  content_ = std::move(content);
  damaged_ = false;
  damage_.clear();
}

void SideFile::update(const std::function<void(nlohmann::json&)>& change) {
  // From the read the change is applied to, to the rename.
  FolderLock lock(prog_path);
  nlohmann::json content = content_;
  if (!damaged_) {
    // What is on disk now, should another program have saved since our load;
    // a file damaged since then is kept as .bak and our own copy goes on.
    Read now = read();
    if (now.problem.empty())
      content = std::move(now.content);
    else
      damaged_ = true;
  }
  change(content);
  write(std::move(content));
}

void SideFile::save(nlohmann::json content) {
  FolderLock lock(prog_path);
  write(std::move(content));
}

}  // namespace tarvela
