#pragma once

// What the fuzz targets share: a failed invariant aborts with a message, so
// that libFuzzer keeps the input as a finding.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tarvela::fuzz {

[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s\n%.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

inline void require(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) fail(what, detail);
}

}  // namespace tarvela::fuzz
