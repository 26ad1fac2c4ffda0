#pragma once

#include <string>
#include <string_view>

namespace tarvela::net {

// Host names, schemes and cookie attributes compare without regard to ASCII
// case; bytes outside ASCII stay as they are, whatever the locale.
inline std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace tarvela::net
