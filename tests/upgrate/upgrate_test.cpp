#include "upgrate/upgrate_unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

#include "fakes.h"
#include "loopback_server.h"
#include "store/settings.h"
#include "store/tables.h"

namespace tarvela {
namespace {

using namespace std::chrono_literals;
using net::testing::Answer;
using net::testing::LoopbackServer;
using net::testing::ok;
using net::testing::ReceivedRequest;
using net::testing::Then;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::U;
using testing::W;

const std::string kFailure =
    W("Произошел сбой при передачи данных! Проверьте подключение к сети \"Интернет\".");
const std::string kSendingIngredients = W("Отправка справочника ингредиентов ...");
const std::string kSendingDishes = W("Отправка справочника блюд ...");

// The request target ("/rbase.php?...") of a request as the server received it.
std::string TargetOf(const ReceivedRequest& r) {
  const auto start = r.bytes.find(' ') + 1;
  return r.bytes.substr(start, r.bytes.find(" HTTP/1.1\r\n") - start);
}

// What the window showed at each repaint it asked for.
struct Paint {
  std::string label;
  int max;
  int position;
  bool operator==(const Paint&) const = default;
};

void PrintTo(const Paint& p, std::ostream* os) {
  *os << "{" << U(p.label) << ", max " << p.max << ", at " << p.position << "}";
}

net::HttpOptions short_timeouts() {
  net::HttpOptions options;
  options.connect_timeout = 300ms;
  options.reply_timeout = 300ms;
  return options;
}

class UpgrateTest : public ::testing::Test {
 protected:
  UpgrateTest() {
    form_.exchange_host = server_.host_port();
    form_.lan_host = lan_.host_port();
    ui::application().paint_hook = [this] {
      paints_.push_back(
          {form_.Label3.Caption(), form_.ProgressBar1.Max(), form_.ProgressBar1.Position()});
    };
  }

  // Answers request n (over the server's life, from 0) with answers[n]; "ok" past the end.
  void Script(std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    answers_ = std::move(answers);
  }

  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const auto& r : server_.requests()) targets.push_back(U(TargetOf(r)));
    return targets;
  }

  testing::Fakes fakes_;
  testing::ProgramDir dir_;
  std::mutex mutex_;  // the script runs on the server's thread
  std::vector<Answer> answers_;
  LoopbackServer server_{[this](const ReceivedRequest& r) {
    std::lock_guard lock(mutex_);
    return r.overall < static_cast<int>(answers_.size()) ? answers_[r.overall] : Answer{ok("ok")};
  }};
  LoopbackServer lan_;  // the client's default host, which must never be asked anything
  Tupgrate_form form_{short_timeouts()};
  std::vector<Paint> paints_;
};

TEST(SpaceToPct20, ReplacesEveryBlankAndNothingElse) {
  EXPECT_EQ(space_to_pct20(""), "");
  EXPECT_EQ(space_to_pct20("  a b  "), "%20%20a%20b%20%20");
  EXPECT_EQ(space_to_pct20("50%\t+&|#"), "50%\t+&|#");
  EXPECT_EQ(space_to_pct20(W("мука пшеничная")), W("мука%20пшеничная"));
}

TEST_F(UpgrateTest, SendsEachRecordAsOneGetWithTheFourHeaders) {
  ingred_sprav.assign({{W("Мука"), W("мука пшеничная"), "0", "1,1", "10,3", "70,6", "334", "14"}});
  bluda_sprav.assign({{"a", "b c", "", "d"}});

  form_.BitBtn1Click();

  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  const auto request = [&](const std::string& target) {
    return "GET " + target +
           " HTTP/1.1\r\n"
           "Content-Type: text/html\r\n"
           "Host: " +
           server_.host_port() +
           "\r\n"
           "Accept: text/html, */*\r\n"
           "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
           "\r\n";
  };
  // A blank costs 3 bytes in crc: 42 bytes of text, 44 as sent.
  EXPECT_EQ(U(requests[0].bytes), U(request("/rbase.php?crc=44&action=ri&msg=" +
                                            W("МУКА|МУКА%20ПШЕНИЧНАЯ|0|1,1|10,3|70,6|334|14"))));
  EXPECT_EQ(requests[1].bytes, request("/rbase.php?crc=10&action=rb&msg=A|B%20C||D"));
  // Each batch starts on a connection of its own; the default host is never contacted.
  EXPECT_EQ(requests[0].connection, 0);
  EXPECT_EQ(requests[1].connection, 1);
  EXPECT_THAT(lan_.connections(), IsEmpty());
  EXPECT_THAT(fakes_.messages->texts(), IsEmpty());
}

TEST_F(UpgrateTest, KeepsOneConnectionWithinABatch) {
  for (int i = 0; i < 3; ++i) bluda_sprav.push_back({"d" + std::to_string(i), "", "", ""});
  form_.BitBtn1Click();
  ASSERT_EQ(server_.requests().size(), 3u);
  EXPECT_EQ(server_.connections().size(), 1u);
}

// Dish rows, so that no "0" filling gets in the way of the bytes.
TEST_F(UpgrateTest, MessageBytesOnTheWire) {
  const struct {
    TSpravRow row;
    std::string target;  // UTF-8 for readability
  } cases[] = {
      {{"a", "b c", "", "d"}, "/rbase.php?crc=10&action=rb&msg=A|B%20C||D"},
      // ё is upper-cased; the Ukrainian і is not one of the letters that change.
      {{W("ёлка і"), "", "", ""}, "/rbase.php?crc=11&action=rb&msg=ЁЛКА%20і|||"},
      // The client cuts the request at "#"; crc still counts the whole message.
      {{"a#b", "x", "y", "z"}, "/rbase.php?crc=9&action=rb&msg=A"},
      {{"a\\b", "x", "y", "z"}, "/rbase.php?crc=9&action=rb&msg=A/B|X|Y|Z"},
      // A line break in the cooking method must not end the request line.
      {{"b", "a\r\nb", "1", ""}, "/rbase.php?crc=9&action=rb&msg=B|A%0D%0AB|1|"},
      // Field text must not add a key, turn into a blank or start an escape.
      {{"x&action=zz", "1+1", "50%", ""},
       "/rbase.php?crc=20&action=rb&msg=X%26ACTION=ZZ|1%2B1|50%25|"},
      {{"50 %", "", "", ""}, "/rbase.php?crc=9&action=rb&msg=50%20%25|||"},
      {{"\t\x7f", "a=b?c", "", ""}, "/rbase.php?crc=10&action=rb&msg=%09%7F|A=B?C||"},
  };
  for (const auto& c : cases) bluda_sprav.push_back(c.row);

  form_.BitBtn1Click();

  const auto targets = Targets();
  ASSERT_EQ(targets.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(targets[i], cases[i].target) << i;
}

TEST_F(UpgrateTest, SkipsShortRowsWithoutMovingTheBar) {
  ingred_sprav.assign({
      {"c", "six", "0", "1", "2", "3"},
      {"c", "seven", "0", "1", "2", "3", "4"},
      {"c", "eight", "0", "1", "2", "3", "4", "5"},
      {"c", "six", "0", "1", "2", "3"},
  });
  bluda_sprav.assign({
      {"four", "", "", ""},
      {"three", "", ""},
      {"six", "m", "100", "", "", ""},
  });

  form_.BitBtn1Click();

  EXPECT_THAT(Targets(), ElementsAre("/rbase.php?crc=17&action=ri&msg=C|SEVEN|0|1|2|3|4",
                                     "/rbase.php?crc=19&action=ri&msg=C|EIGHT|0|1|2|3|4|5",
                                     "/rbase.php?crc=7&action=rb&msg=FOUR|||",
                                     "/rbase.php?crc=12&action=rb&msg=SIX|M|100|||"));
  // The bar stands at the index of each row sent, so after the last one sent it is short of max.
  EXPECT_THAT(paints_,
              ElementsAre(Paint{kSendingIngredients, 4, 0},  // the batch begins
                          Paint{kSendingIngredients, 4, 1}, Paint{kSendingIngredients, 4, 2},
                          Paint{kSendingDishes, 3, 0},  // the batch begins
                          Paint{kSendingDishes, 3, 0}, Paint{kSendingDishes, 3, 2}));
  EXPECT_EQ(form_.ProgressBar1.Position(), 0);
}

TEST_F(UpgrateTest, EmptyNumericFieldsAreSentAsZeroAndStayZeroInTheCatalogue) {
  // As the ingredient window adds it: the reserved field empty. Fat empty too, and no category.
  ingred_sprav.assign({
      {"", W("соль"), "", "", "0", "0", "0", "0,2"},
      {"", "", "", "", "", "", ""},
  });
  const auto revision = ingred_sprav.revision();

  form_.BitBtn1Click();

  EXPECT_THAT(Targets(), ElementsAre("/rbase.php?crc=19&action=ri&msg=|СОЛЬ|0|0|0|0|0|0,2",
                                     "/rbase.php?crc=11&action=ri&msg=||0|0|0|0|0"));
  EXPECT_EQ(ingred_sprav[0], (TSpravRow{"", W("соль"), "0", "0", "0", "0", "0", "0,2"}));
  EXPECT_EQ(ingred_sprav[1], (TSpravRow{"", "", "0", "0", "0", "0", "0"}));
  EXPECT_NE(ingred_sprav.revision(), revision);
  // The upload writes no file.
  EXPECT_FALSE(std::filesystem::exists(dir_ / kIngredFile));
}

TEST_F(UpgrateTest, SuccessEndsSilentlyWithTheBarAtZero) {
  ingred_sprav.assign(
      {{"c", "a", "1", "2", "3", "4", "5", "6"}, {"c", "b", "1", "2", "3", "4", "5", "6"}});
  bluda_sprav.assign({{"x", "", "", ""}, {"y", "", "", ""}, {"z", "", "", ""}});

  form_.BitBtn1Click();

  EXPECT_EQ(server_.requests().size(), 5u);
  EXPECT_THAT(fakes_.messages->texts(), IsEmpty());
  EXPECT_EQ(form_.ProgressBar1.Position(), 0);
  EXPECT_EQ(form_.ProgressBar1.Max(), 3);
  EXPECT_EQ(U(form_.Label3.Caption()), U(kSendingDishes));
}

TEST_F(UpgrateTest, EmptyCataloguesSendNothingAndShowNothing) {
  form_.BitBtn1Click();
  EXPECT_THAT(server_.connections(), IsEmpty());
  EXPECT_THAT(fakes_.messages->texts(), IsEmpty());
  EXPECT_THAT(paints_, ElementsAre(Paint{kSendingIngredients, 0, 0}, Paint{kSendingDishes, 0, 0}));

  // With no ingredients, the dishes still go.
  bluda_sprav.assign({{"x", "", "", ""}});
  form_.BitBtn1Click();
  EXPECT_THAT(Targets(), ElementsAre("/rbase.php?crc=4&action=rb&msg=X|||"));
}

TEST_F(UpgrateTest, AnErrorReplyEndsTheWholeUpload) {
  ingred_sprav.assign({{"c", "a", "1", "2", "3", "4", "5", "6"},
                       {"c", "b", "", "2", "3", "4", "5", "6"},
                       {"c", "c", "", "2", "3", "4", "5", "6"},
                       {"c", "d", "", "2", "3", "4", "5", "6"}});
  bluda_sprav.assign({{"x", "", "", ""}});
  Script({Answer{ok("ok")}, Answer{ok("ok")},
          Answer{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}});

  form_.BitBtn1Click();

  EXPECT_THAT(Targets(), ElementsAre("/rbase.php?crc=15&action=ri&msg=C|A|1|2|3|4|5|6",
                                     "/rbase.php?crc=15&action=ri&msg=C|B|0|2|3|4|5|6",
                                     "/rbase.php?crc=15&action=ri&msg=C|C|0|2|3|4|5|6"));
  EXPECT_THAT(fakes_.messages->texts(), ElementsAre(kFailure));
  EXPECT_EQ(fakes_.messages->shown[0].caption, ui::application().Title());
  EXPECT_EQ(form_.ProgressBar1.Position(), 0);
  EXPECT_EQ(U(form_.Label3.Caption()), U(kSendingIngredients));
  // The filling done before the failure stays; the row never reached stays as it was.
  EXPECT_EQ(ingred_sprav[2][2], "0");
  EXPECT_EQ(ingred_sprav[3][2], "");
}

// The server may have stored a record it read before it dropped the connection: the record is
// never sent again, the upload stops with the failure message.
TEST_F(UpgrateTest, AConnectionDroppedBeforeTheReplyEndsTheUploadAndSendsNothingTwice) {
  for (const Then drop : {Then::Close, Then::Reset}) {
    SCOPED_TRACE(drop == Then::Close ? "closed" : "reset");
    const LoopbackServer server{[&](const ReceivedRequest& r) {
      return r.overall == 1 ? Answer{"", drop} : Answer{ok("ok")};
    }};
    Tupgrate_form form{short_timeouts()};
    form.exchange_host = server.host_port();
    form.lan_host = lan_.host_port();
    fakes_.messages->shown.clear();
    ingred_sprav.assign({{"c", "a", "1", "2", "3", "4", "5", "6"},
                         {"c", "b", "1", "2", "3", "4", "5", "6"},
                         {"c", "c", "1", "2", "3", "4", "5", "6"}});
    bluda_sprav.assign({{"x", "", "", ""}});

    form.BitBtn1Click();

    std::vector<std::string> targets;
    for (const auto& r : server.requests()) targets.push_back(U(TargetOf(r)));
    EXPECT_THAT(targets, ElementsAre("/rbase.php?crc=15&action=ri&msg=C|A|1|2|3|4|5|6",
                                     "/rbase.php?crc=15&action=ri&msg=C|B|1|2|3|4|5|6"));
    EXPECT_THAT(fakes_.messages->texts(), ElementsAre(kFailure));
  }
}

TEST_F(UpgrateTest, RedirectsAndSilentServersCountAsFailures) {
  const std::string cases[] = {
      "HTTP/1.1 301 Moved Permanently\r\nLocation: http://elsewhere/\r\nContent-Length: 0\r\n\r\n",
      "HTTP/1.1 200 OK\r\nLocation: http://elsewhere/\r\nContent-Length: 0\r\n\r\n",
  };
  bluda_sprav.assign({{"x", "", "", ""}, {"y", "", "", ""}});
  for (const auto& reply : cases) {
    fakes_.messages->shown.clear();
    Script({Answer{reply}});
    const LoopbackServer server{[&](const ReceivedRequest&) { return Answer{reply}; }};
    form_.exchange_host = server.host_port();
    form_.BitBtn1Click();
    EXPECT_EQ(server.requests().size(), 1u) << reply;
    EXPECT_THAT(fakes_.messages->texts(), ElementsAre(kFailure)) << reply;
  }

  // A server that takes the request and never answers: the reply's time limit ends the upload.
  {
    fakes_.messages->shown.clear();
    const LoopbackServer server{[](const ReceivedRequest&) { return Answer{"", Then::Hang}; }};
    form_.exchange_host = server.host_port();
    form_.BitBtn1Click();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_THAT(fakes_.messages->texts(), ElementsAre(kFailure));
  }

  // Nobody listening.
  {
    fakes_.messages->shown.clear();
    std::string closed_port;
    {
      const LoopbackServer gone;
      closed_port = gone.host_port();
    }
    form_.exchange_host = closed_port;
    form_.BitBtn1Click();
    EXPECT_THAT(fakes_.messages->texts(), ElementsAre(kFailure));
    EXPECT_EQ(form_.ProgressBar1.Position(), 0);
  }
}

TEST_F(UpgrateTest, CookiesCarryOverToTheNextPress) {
  bluda_sprav.assign({{"x", "", "", ""}});
  Script({Answer{ok("ok", "Set-Cookie: session=42; Path=/\r\n")}});

  form_.BitBtn1Click();
  form_.BitBtn1Click();

  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(requests[0].bytes, ::testing::Not(::testing::HasSubstr("Cookie:")));
  EXPECT_THAT(requests[1].bytes, ::testing::HasSubstr("\r\nCookie: session=42\r\n"));
}

TEST(UpgrateForm, ShowsItsNoticeAndAnEmptyStatus) {
  Tupgrate_form form;
  EXPECT_EQ(form.Label3.Caption(), "");
  EXPECT_TRUE(form.Memo1.ReadOnly());
  const auto lines = form.Memo1.Lines();
  ASSERT_EQ(lines.size(), 6u);
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].back(), ' ') << i;
  EXPECT_EQ(U(lines[4]), "распространяться в сети между пользователями Velmora «Тарвела» ");
  EXPECT_EQ(form.exchange_host, settings().exchange_host);
  EXPECT_EQ(form.lan_host, settings().lan_host);
}

}  // namespace
}  // namespace tarvela
