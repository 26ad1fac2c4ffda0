#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvela::ui {

class Form;
class SaveDialog;

// The services that stand where the platform stood. The front end installs
// its own; the tests install fakes; the defaults do nothing visible.
struct MessageService {
  enum class Icon { None, Error };
  enum class Answer { Yes, No, Cancel };
  virtual ~MessageService() = default;
  virtual void Show(const std::string& caption, const std::string& text, Icon icon) = 0;
  // A yes/no question, "no" the default and the escape; true for yes.
  virtual bool Confirm(const std::string& caption, const std::string& text) = 0;
  // A question before work is lost: yes, no or cancel, "yes" the default and
  // "cancel" the escape.
  virtual Answer Ask(const std::string& caption, const std::string& text) = 0;
};

struct ModalRunner {
  virtual ~ModalRunner() = default;
  // Runs the window until it is closed.
  virtual void Run(Form& form) = 0;
};

struct ShellService {
  virtual ~ShellService() = default;
  // Opens a file (a UTF-8 path) or a web address with the system's default
  // handler, verb "open". Whatever happens is not reported.
  virtual void Open(const std::string& target) = 0;
};

struct SaveDialogService {
  virtual ~SaveDialogService() = default;
  // Asks for a file name; sets dialog.FileName (empty when cancelled).
  virtual bool Execute(SaveDialog& dialog) = 0;
};

struct Clock {
  virtual ~Clock() = default;
  // Nanoseconds since the epoch; fine enough that two reads differ.
  virtual uint64_t NowNanoseconds() = 0;
};

class Application {
 public:
  Application();

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // The default error handler: the error's text in a message box captioned
  // with the title, a full stop appended when the text lacks one.
  void HandleException(const std::exception& e);
  void HandleCurrentException();  // from inside a catch (...)
  // The program's own message: the text as it stands, one OK button.
  void ShowMessage(const std::string& text);
  bool Confirm(const std::string& text);
  MessageService::Answer Ask(const std::string& text);

  // Ends the message loop after the current event; open modal windows close.
  void Terminate();
  bool Terminated() const { return terminated_; }
  std::function<void()> terminate_hook;

  // Lets a long handler show its labels and progress without taking input.
  void ProcessPaint();
  std::function<void()> paint_hook;

  MessageService& messages() { return *messages_; }
  ModalRunner& modal_runner() { return *modal_runner_; }
  ShellService& shell() { return *shell_; }
  SaveDialogService& save_dialogs() { return *save_dialogs_; }
  Clock& clock() { return *clock_; }

  void SetMessageService(std::shared_ptr<MessageService> s) { messages_ = std::move(s); }
  void SetModalRunner(std::shared_ptr<ModalRunner> s) { modal_runner_ = std::move(s); }
  void SetShellService(std::shared_ptr<ShellService> s) { shell_ = std::move(s); }
  void SetSaveDialogService(std::shared_ptr<SaveDialogService> s) { save_dialogs_ = std::move(s); }
  void SetClock(std::shared_ptr<Clock> s) { clock_ = std::move(s); }

  // The windows currently running modally, innermost last.
  const std::vector<Form*>& modal_stack() const { return modal_stack_; }
  void push_modal(Form* form) { modal_stack_.push_back(form); }
  void pop_modal() { modal_stack_.pop_back(); }

  // Back to a fresh state with the default services (for tests).
  void Reset();

 private:
  std::string title_;
  bool terminated_ = false;
  std::shared_ptr<MessageService> messages_;
  std::shared_ptr<ModalRunner> modal_runner_;
  std::shared_ptr<ShellService> shell_;
  std::shared_ptr<SaveDialogService> save_dialogs_;
  std::shared_ptr<Clock> clock_;
  std::vector<Form*> modal_stack_;
};

Application& application();

// Adds a full stop unless the text already ends in one.
std::string with_full_stop(std::string text);

}  // namespace tarvela::ui
