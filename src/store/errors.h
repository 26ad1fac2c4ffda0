#pragma once

#include <stdexcept>
#include <string>

namespace tarvela {

// Every error the program raises carries a Windows-1251 text that the default
// error handler shows as it stands (with a full stop appended when it lacks one).
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that is not a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened, read, written or replaced. The errors the
// program words itself carry a Russian text too, which the windows show; the
// command line keeps the English one.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
  EInOutError(const std::string& english, std::string russian)
      : Exception(english), russian_(std::move(russian)) {}
  // Empty when the text is the only one.
  const std::string& russian() const { return russian_; }

 private:
  std::string russian_;
};

// The three floating-point errors, raised by explicit checks rather than traps.
class EInvalidOp : public Exception {
 public:
  EInvalidOp() : Exception("Invalid floating point operation") {}
};
class EZeroDivide : public Exception {
 public:
  EZeroDivide() : Exception("Floating point division by zero") {}
};
class EOverflow : public Exception {
 public:
  EOverflow() : Exception("Floating point overflow") {}
};

}  // namespace tarvela
