#include "upgrate/upgrate_unit.h"

#include "store/literal.h"
#include "store/rows.h"
#include "store/settings.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela {

Tupgrate_form* upgrate_form = nullptr;

namespace {

net::HttpOptions options_from_settings() {
  net::HttpOptions options;
  options.connect_timeout = settings().connect_timeout;
  options.reply_timeout = settings().reply_timeout;
  return options;
}

// The fields in the row's own order, "|" between them.
std::string record_message(const RowView row) {
  std::string message;
  for (size_t f = 0; f < row.size(); ++f) {
    if (f > 0) message += '|';
    message += row[f];
  }
  return message;
}

// Bytes of a field that would break the request line, add a header, or change the query the
// server reads. The client sends everything else as it stands.
bool needs_escape(unsigned char byte) {
  return byte < 32 || byte == 127 || byte == '&' || byte == '+' || byte == '%';
}

// The message as it goes on the wire: what space_to_pct20 and ru_upper make of it, with the
// unsafe bytes of the fields' own text percent-encoded. The "%20" of the blanks is not re-encoded.
std::string query_text(std::string_view message) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(message.size() + message.size() / 4);
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      out += "%20";
    } else if (needs_escape(byte)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return ru_upper(out);
}

}  // namespace

std::string space_to_pct20(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == ' ') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

Tupgrate_form::Tupgrate_form() : Tupgrate_form(options_from_settings()) {}

Tupgrate_form::Tupgrate_form(net::HttpOptions client_options)
    : ui::Form("upgrate_form", s("Форма обновления справочников"_cp)),
      Label1("Label1", s("ВНИМАНИЕ! Перед тем, как начать обновление,"_cp)),
      Label2("Label2", s("убедитесь, что связь с \"Интернетом\" установлена."_cp)),
      Label3("Label3"),
      ProgressBar1("ProgressBar1"),
      BitBtn1("BitBtn1", s("Обновить"_cp)),
      Memo1("Memo1"),
      IdHTTP(std::move(client_options)),
      exchange_host(settings().exchange_host),
      lan_host(settings().lan_host) {
  Memo1.SetLines({
      s("Внимание! Обновление состоит из двух частей: передача на сервер и получение "_cp),
      s("от него, справочников блюд и ингредиентов. Данная возможность абсолютно "_cp),
      s("бесплатная. Выполняя обновление, вы автоматически соглашаетесь с тем, что "_cp),
      s("ваша информация (справочники блюд и ингредиентов) могут свободно "_cp),
      s("распространяться в сети между пользователями Velmora «Тарвела» "_cp),
      s("и претензий к автору данного ПО вы не имеете."_cp),
  });
  Memo1.SetReadOnly(true);
  ProgressBar1.SetMin(0);
  BitBtn1.OnClick = [this] { BitBtn1Click(); };
}

void Tupgrate_form::BitBtn1Click() {
  // Any failure ends the whole upload; what was sent stays sent, and the "0" fields stay filled.
  try {
    SendIngredients();
    SendDishes();
    ProgressBar1.SetPosition(0);
  } catch (...) {
    ui::application().ShowMessage(
        s("Произошел сбой при передачи данных! Проверьте подключение к сети \"Интернет\"."_cp));
    ProgressBar1.SetPosition(0);
  }
}

void Tupgrate_form::SendIngredients() {
  // Also drops a connection left open from before, so that each batch starts on a new one.
  IdHTTP.set_default_host(lan_host);
  Label3.SetCaption(s("Отправка справочника ингредиентов ..."_cp));
  ProgressBar1.SetMax(static_cast<int>(ingred_sprav.size()));
  ui::application().ProcessPaint();
  for (size_t i = 0; i < ingred_sprav.size(); ++i) {
    if (ingred_sprav[i].size() < 7) continue;
    for (size_t f = 2; f < ingred_sprav[i].size(); ++f) {
      if (ingred_sprav[i][f].empty()) ingred_sprav.set_field(i, f, "0");
    }
    SendRecord("ri", ingred_sprav[i]);
    ProgressBar1.SetPosition(static_cast<int>(i));
    ui::application().ProcessPaint();
  }
}

void Tupgrate_form::SendDishes() {
  IdHTTP.set_default_host(lan_host);
  Label3.SetCaption(s("Отправка справочника блюд ..."_cp));
  ProgressBar1.SetMax(static_cast<int>(bluda_sprav.size()));
  ProgressBar1.SetPosition(0);
  ui::application().ProcessPaint();
  for (size_t i = 0; i < bluda_sprav.size(); ++i) {
    if (!is_dish(bluda_sprav[i])) continue;
    SendRecord("rb", bluda_sprav[i]);
    ProgressBar1.SetPosition(static_cast<int>(i));
    ui::application().ProcessPaint();
  }
}

void Tupgrate_form::SendRecord(std::string_view action, const RowView row) {
  const std::string message = record_message(row);
  // The program's one ru_upper: a copy of its alphabets here could only drift from it.
  const size_t crc = ru_upper(space_to_pct20(message)).size();
  IdHTTP.get("http://" + exchange_host + "/rbase.php?crc=" + std::to_string(crc) +
             "&action=" + std::string(action) + "&msg=" + query_text(message));
}

}  // namespace tarvela
