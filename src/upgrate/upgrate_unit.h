#pragma once

#include <string>
#include <string_view>

#include "net/http_client.h"
#include "store/tables.h"
#include "ui/form.h"

namespace tarvela {

// Every blank becomes "%20"; every other byte, "%" included, stays as it is.
std::string space_to_pct20(std::string_view text);

// Sends both catalogues to the exchange server, one GET per record. Nothing comes back: the
// replies are read and dropped.
class Tupgrate_form : public ui::Form {
 public:
  // The client's time limits come from settings().
  Tupgrate_form();
  explicit Tupgrate_form(net::HttpOptions client_options);

  void BitBtn1Click();

  ui::Label Label1;
  ui::Label Label2;
  ui::Label Label3;
  ui::ProgressBar ProgressBar1;
  ui::BitBtn BitBtn1;
  ui::Memo Memo1;

  // Lives as long as the window, so that cookies carry over from one upload to the next.
  net::HttpClient IdHTTP;

  // "host[:port]" of the exchange server and the client's default host; settings() gives them,
  // tests point the server at loopback.
  std::string exchange_host;
  std::string lan_host;

 private:
  void SendIngredients();
  void SendDishes();
  void SendRecord(std::string_view action, RowView row);
};

extern Tupgrate_form* upgrate_form;

}  // namespace tarvela
