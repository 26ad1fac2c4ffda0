#include "ui/application.h"

#include <chrono>
#include <cstdio>

#include "store/errors.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace tarvela::ui {
namespace {

// Without a front end, messages go to the error stream so that none is lost.
struct StderrMessages : MessageService {
  void Show(const std::string& caption, const std::string& text, Icon) override {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  }
  bool Confirm(const std::string& caption, const std::string& text) override {
    Show(caption, text, Icon::None);
    return false;
  }
  // Nobody can answer: everything stays as it is.
  Answer Ask(const std::string& caption, const std::string& text) override {
    Show(caption, text, Icon::None);
    return Answer::Cancel;
  }
};

struct ReturningRunner : ModalRunner {
  void Run(Form&) override {}
};

struct NoShell : ShellService {
  void Open(const std::string&) override {}
};

struct CancellingSaveDialog : SaveDialogService {
  bool Execute(SaveDialog& dialog) override {
    dialog.FileName.clear();
    return false;
  }
};

struct SystemClock : Clock {
  uint64_t NowNanoseconds() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
  }
};

}  // namespace

Application::Application() {
  Reset();
}

void Application::Reset() {
  title_.clear();
  terminated_ = false;
  terminate_hook = nullptr;
  paint_hook = nullptr;
  messages_ = std::make_shared<StderrMessages>();
  modal_runner_ = std::make_shared<ReturningRunner>();
  shell_ = std::make_shared<NoShell>();
  save_dialogs_ = std::make_shared<CancellingSaveDialog>();
  clock_ = std::make_shared<SystemClock>();
  modal_stack_.clear();
}

std::string with_full_stop(std::string text) {
  if (text.empty() || text.back() != '.') text += '.';
  return text;
}

void Application::HandleException(const std::exception& e) {
  const auto* io = dynamic_cast<const EInOutError*>(&e);
  const std::string text = io && !io->russian().empty() ? io->russian() : std::string(e.what());
  messages_->Show(title_, with_full_stop(text), MessageService::Icon::Error);
}

void Application::HandleCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    messages_->Show(title_, "Unknown error.", MessageService::Icon::Error);
  }
}

void Application::ShowMessage(const std::string& text) {
  messages_->Show(title_, text, MessageService::Icon::None);
}

bool Application::Confirm(const std::string& text) {
  return messages_->Confirm(title_, text);
}

MessageService::Answer Application::Ask(const std::string& text) {
  return messages_->Ask(title_, text);
}

void Application::Terminate() {
  terminated_ = true;
  // Innermost first, as the modal loops unwind.
  for (auto it = modal_stack_.rbegin(); it != modal_stack_.rend(); ++it) (*it)->Close();
  if (terminate_hook) terminate_hook();
}

void Application::ProcessPaint() {
  if (paint_hook) paint_hook();
}

Application& application() {
  static Application app;
  return app;
}

}  // namespace tarvela::ui
