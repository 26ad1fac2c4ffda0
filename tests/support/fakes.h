#pragma once

// Fakes for the services of the control model: the test acts as the user
// through the scripted modal runner, and reads back what the program showed.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"

namespace tarvela::testing {

struct Message {
  std::string caption;
  std::string text;  // Windows-1251
  ui::MessageService::Icon icon;
};

class FakeMessages : public ui::MessageService {
 public:
  void Show(const std::string& caption, const std::string& text, Icon icon) override {
    shown.push_back({caption, text, icon});
  }
  bool Confirm(const std::string& caption, const std::string& text) override {
    shown.push_back({caption, text, Icon::None});
    questions.push_back(text);
    return confirm_answer;
  }
  // Answers from the queue, then ask_answer.
  Answer Ask(const std::string& caption, const std::string& text) override {
    shown.push_back({caption, text, Icon::None});
    questions.push_back(text);
    if (answers.empty()) return ask_answer;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& m : shown) t.push_back(m.text);
    return t;
  }

  std::vector<Message> shown;
  std::vector<std::string> questions;
  bool confirm_answer = true;
  std::deque<Answer> answers;
  Answer ask_answer = Answer::Cancel;
};

// Each modal show of a form runs the next script queued for it (or its
// standing script); the script plays the user and usually ends with Close().
class ScriptedRunner : public ui::ModalRunner {
 public:
  using Script = std::function<void(ui::Form&)>;

  void Run(ui::Form& form) override {
    shown.push_back(&form);
    auto queued = queues_.find(&form);
    if (queued != queues_.end() && !queued->second.empty()) {
      Script s = std::move(queued->second.front());
      queued->second.pop_front();
      s(form);
      return;
    }
    auto standing = standing_.find(&form);
    if (standing != standing_.end()) standing->second(form);
  }

  // Runs once, at the next show of the form.
  void Queue(ui::Form& form, Script script) { queues_[&form].push_back(std::move(script)); }
  // Runs at every show that has nothing queued.
  void Always(ui::Form& form, Script script) { standing_[&form] = std::move(script); }
  size_t Pending(ui::Form& form) const {
    auto it = queues_.find(&form);
    return it == queues_.end() ? 0 : it->second.size();
  }

  std::vector<ui::Form*> shown;

 private:
  std::map<ui::Form*, std::deque<Script>> queues_;
  std::map<ui::Form*, Script> standing_;
};

class RecordingShell : public ui::ShellService {
 public:
  void Open(const std::string& target) override { opened.push_back(target); }
  std::vector<std::string> opened;
};

// Answers the save dialog with the queued names (UTF-8 paths); "" cancels.
class FakeSaveDialogs : public ui::SaveDialogService {
 public:
  bool Execute(ui::SaveDialog& dialog) override {
    filters.push_back(dialog.Filter);
    if (answers.empty()) {
      dialog.FileName.clear();
      return false;
    }
    dialog.FileName = answers.front();
    answers.pop_front();
    return !dialog.FileName.empty();
  }
  std::deque<std::string> answers;
  std::vector<std::string> filters;
};

class SteppingClock : public ui::Clock {
 public:
  uint64_t NowNanoseconds() override { return now += step; }
  uint64_t now = 1'700'000'000'000'000'000ULL;
  uint64_t step = 1000;
};

// Installs a fresh set of fakes into the application object.
struct Fakes {
  Fakes();
  ~Fakes();
  std::shared_ptr<FakeMessages> messages;
  std::shared_ptr<ScriptedRunner> runner;
  std::shared_ptr<RecordingShell> shell;
  std::shared_ptr<FakeSaveDialogs> save_dialogs;
  std::shared_ptr<SteppingClock> clock;
};

// A temporary program folder with sprav/ and usr/; prog_path points at it and
// the global tables start empty. Removed at the end of the test.
class ProgramDir {
 public:
  ProgramDir();
  ~ProgramDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }
  // Writes a file; text given in UTF-8 is stored as Windows-1251.
  void WriteUtf8(const std::string& rel, std::string_view utf8) const;
  void WriteBytes(const std::string& rel, std::string_view bytes) const;
  std::string Read(const std::string& rel) const;

 private:
  std::filesystem::path path_;
};

// Resets the global tables and prog_path.
void ResetGlobals();

// UTF-8 <-> Windows-1251 for readable expectations.
std::string W(std::string_view utf8);
std::string U(std::string_view cp1251);

bool RunningAsRoot();

}  // namespace tarvela::testing
