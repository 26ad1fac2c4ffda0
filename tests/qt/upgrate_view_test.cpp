#include "qt/upgrate_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "fakes.h"
#include "loopback_server.h"
#include "qt/convert.h"
#include "store/tables.h"

namespace tarvela {
namespace {

using net::testing::LoopbackServer;
using testing::W;

class UpgrateViewTest : public ::testing::Test {
 protected:
  UpgrateViewTest() {
    form_.exchange_host = server_.host_port();
    view_.sync(true);
    window_->show();
    QCoreApplication::processEvents();  // lets the notice lay itself out at the window's width
  }
  ~UpgrateViewTest() override { qt::destroy_views(); }

  template <typename T>
  T* Find(const char* name) {
    T* widget = window_->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  void SaveScreenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("TARVELA_SCREENSHOT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    ASSERT_TRUE(window_->grab().save(dir + "/" + name + ".png"));
  }

  testing::Fakes fakes_;
  testing::ProgramDir dir_;
  LoopbackServer server_;
  Tupgrate_form form_;
  qt::View& view_ = qt::view_of(form_);
  QWidget* window_ = view_.widget();
};

TEST_F(UpgrateViewTest, ShowsTheWarningTheNoticeAndTheButton) {
  EXPECT_EQ(window_->windowTitle(), "Форма обновления справочников");
  // Resizable: the frame is not fixed at one size.
  EXPECT_NE(window_->minimumSize(), window_->maximumSize());

  for (const char* name : {"Label1", "Label2"}) {
    auto* label = Find<QLabel>(name);
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << name;
    EXPECT_TRUE(label->font().bold()) << name;
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red)) << name;
  }
  EXPECT_EQ(Find<QLabel>("Label1")->text(), "ВНИМАНИЕ! Перед тем, как начать обновление,");
  EXPECT_EQ(Find<QLabel>("Label2")->text(), "убедитесь, что связь с \"Интернетом\" установлена.");
  EXPECT_EQ(Find<QLabel>("Label3")->text(), "");

  auto* button = Find<QPushButton>("BitBtn1");
  EXPECT_EQ(button->text(), "Обновить");
  EXPECT_FALSE(button->icon().isNull());

  auto* memo = Find<QPlainTextEdit>("Memo1");
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(memo->document()->defaultTextOption().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  EXPECT_LT(memo->font().pixelSize(), window_->font().pixelSize());
  EXPECT_EQ(memo->document()->blockCount(), 6);
  EXPECT_TRUE(memo->toPlainText().startsWith("Внимание! Обновление состоит из двух частей"));

  // Every control lies inside the window, and the notice shows all of its lines.
  for (QWidget* w : {static_cast<QWidget*>(Find<QLabel>("Label1")),
                     static_cast<QWidget*>(Find<QLabel>("Label3")),
                     static_cast<QWidget*>(Find<QProgressBar>("ProgressBar1")),
                     static_cast<QWidget*>(button), static_cast<QWidget*>(memo)}) {
    EXPECT_TRUE(window_->rect().contains(w->geometry())) << w->objectName().toStdString();
  }
  EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << "the notice does not fit";

  SaveScreenshot("upgrate_form");
}

TEST_F(UpgrateViewTest, AClickOnUpdateSendsTheCataloguesAndTheWidgetsFollow) {
  ingred_sprav.assign(
      {{"c", "a", "1", "2", "3", "4", "5", "6"}, {"c", "b", "1", "2", "3", "4", "5", "6"}});
  bluda_sprav.assign({{"x", "", "", ""}});
  auto* label3 = Find<QLabel>("Label3");
  auto* bar = Find<QProgressBar>("ProgressBar1");
  // What the window shows at each repaint the upload asks for.
  std::vector<std::pair<QString, int>> seen;
  ui::application().paint_hook = [&] {
    qt::sync_visible_views();
    seen.emplace_back(label3->text(), bar->value());
    if (seen.size() == 3) SaveScreenshot("upgrate_form_sending");
  };

  QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);

  EXPECT_EQ(server_.requests().size(), 3u);
  using Seen = std::pair<QString, int>;
  EXPECT_THAT(seen, ::testing::ElementsAre(Seen{"Отправка справочника ингредиентов ...", 0},
                                           Seen{"Отправка справочника ингредиентов ...", 0},
                                           Seen{"Отправка справочника ингредиентов ...", 1},
                                           Seen{"Отправка справочника блюд ...", 0},
                                           Seen{"Отправка справочника блюд ...", 0}));
  EXPECT_EQ(label3->text(), "Отправка справочника блюд ...");
  EXPECT_EQ(bar->value(), 0);
  EXPECT_THAT(fakes_.messages->texts(), ::testing::IsEmpty());
}

// Qt draws an empty range as a busy bar; the upload of an empty catalogue has
// one, and its bar stays empty.
TEST_F(UpgrateViewTest, AnEmptyRangeDrawsAnEmptyBarNeverABusyOne) {
  auto* bar = Find<QProgressBar>("ProgressBar1");
  struct Case {
    int max, position;
    bool empty;
  };
  for (const Case& c : {Case{0, 0, true}, Case{4, 2, false}, Case{0, 3, true}, Case{4, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.max) + " " + std::to_string(c.position));
    form_.ProgressBar1.SetMax(c.max);
    form_.ProgressBar1.SetPosition(c.position);
    view_.sync();
    EXPECT_LT(bar->minimum(), bar->maximum()) << "busy";
    EXPECT_EQ(bar->value() == bar->minimum(), c.empty);
    if (!c.empty) {
      EXPECT_EQ(bar->value(), c.position);
    }
  }
}

}  // namespace
}  // namespace tarvela
