#pragma once

#include <chrono>
#include <string>

namespace tarvela {

// The program's built-in addresses and limits, each overridable through an
// environment variable (so that tests can point them at loopback). There is
// no settings file and no command-line option.
struct Settings {
  std::string site_url;       // TARVELA_SITE_URL: the home page
  std::string contact_email;  // TARVELA_CONTACT_EMAIL: shown in the main window's notice
  std::string exchange_host;  // TARVELA_EXCHANGE_HOST: the catalogue-exchange server (host[:port])
  std::string lan_host;       // TARVELA_LAN_HOST: the HTTP client's default host
  std::chrono::milliseconds connect_timeout;  // TARVELA_CONNECT_TIMEOUT_MS
  std::chrono::milliseconds reply_timeout;    // TARVELA_REPLY_TIMEOUT_MS
};

// Read once, on first use.
const Settings& settings();

}  // namespace tarvela
