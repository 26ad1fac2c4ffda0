#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QStackedBarSeries>

#include "app/main_unit.h"
#include "calc/calc_unit.h"
#include "diary/diary_unit.h"
#include "fakes.h"
#include "qt/view.h"
#include "screenshot.h"
#include "show_window.h"
#include "store/decimal.h"

namespace tarvela {
namespace {

using testing::W;

// A month of meals up to today, as the user would have kept them.
void keep_a_month(const std::filesystem::path& dir) {
  diary::Diary d(diary::Diary::file_in(dir));
  const std::string today = diary::today();
  auto entry = [](const char* name, int mass, int kcal_per_100g, bool dish = false) {
    diary::Entry e;
    e.dish = dish;
    e.name = W(name);
    e.mass = std::to_string(mass);
    auto part = [&](int per_100g) { return for_mass(std::to_string(per_100g), e.mass); };
    e.per_100g = {"5", "60", "20", "8", std::to_string(kcal_per_100g)};
    e.figures = {part(5), part(60), part(20), part(8), part(kcal_per_100g)};
    return e;
  };
  for (int i = 0; i < 30; ++i) {
    const std::string date = diary::add_days(today, -i);
    d.add_meal(date, diary::Meal::Breakfast,
               {entry("Каша овсяная", 200 + i * 7 % 90, 88), entry("Молоко 2%", 150, 50)});
    d.add_meal(date, diary::Meal::Lunch,
               {entry("БОРЩ", 300, 47, true), entry("КОТЛЕТЫ", 120 + i * 13 % 80, 237, true)});
    if (i % 3) d.add_meal(date, diary::Meal::Dinner, {entry("Плов", 250 + i * 11 % 100, 160)});
    if (i % 2) d.add_meal(date, diary::Meal::Snack, {entry("Яблоки", 150, 47)});
  }
  d.set_goals({1800, 60, 90, 220, true});
}

class DiaryView : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat", "Овощи|Морковь|0|0,24|0,93|9,58|41|88,29#\r\n");
    dir.WriteUtf8("sprav/bluda.dat", "");
    CreateForms(dir.path());
  }
  void TearDown() override {
    qt::destroy_views();
    DestroyForms();
  }
  template <typename W>
  W* child(QWidget* window, const char* name) {
    return window->findChild<W*>(name);
  }
  int bars(QWidget* window) {
    auto* chart = child<QChartView>(window, "Chart");
    for (QAbstractSeries* s : chart->chart()->series())
      if (auto* stacked = qobject_cast<QStackedBarSeries*>(s))
        return stacked->barSets()[0]->count();
    return -1;
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

TEST_F(DiaryView, AMonthOfMealsTheDayAgainstItsGoalsAndTheChart) {
  keep_a_month(dir.path());
  QWidget* window = testing::show_window(*diary_form);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Дневник питания"));
  auto* days = child<QListView>(window, "DayList");
  ASSERT_EQ(days->model()->rowCount(), 30);
  EXPECT_TRUE(
      days->model()->index(0, 0).data().toString().endsWith(QString::fromUtf8("(сегодня)")));
  auto* items = child<QTableView>(window, "ItemGrid");
  EXPECT_EQ(items->model()->rowCount(), 4);  // today: breakfast and lunch, of two each
  EXPECT_EQ(items->model()->index(0, 0).data().toString(), QString::fromUtf8("Завтрак"));
  EXPECT_TRUE(
      child<QLabel>(window, "GoalKcal")->text().contains(QString::fromUtf8(" из 1800 ккал (")));
  EXPECT_EQ(bars(window), 30);
  testing::SaveScreenshot(window, "diary_form");

  // A click on a day shows it.
  const QRect third = days->visualRect(days->model()->index(2, 0));
  QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(diary_form->ShownDate(), diary::add_days(diary::today(), -2));
  EXPECT_EQ(child<QLabel>(window, "DayCaption")->text().toStdString(),
            testing::U(diary::date_caption(diary_form->ShownDate())));
  EXPECT_EQ(items->model()->rowCount(), 5);  // and a dinner

  // Delete on the day's table removes its current item once the user agrees.
  items->setFocus();
  QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                    items->visualRect(items->model()->index(0, 1)).center());
  QTest::keyClick(items, Qt::Key_Delete);
  EXPECT_EQ(fakes.messages->questions.size(), 1u);
  EXPECT_EQ(items->model()->rowCount(), 4);

  // The chart's period from its box.
  auto* period = child<QComboBox>(window, "PeriodBox");
  period->setCurrentIndex(0);
  emit period->activated(0);
  EXPECT_EQ(bars(window), 7);
  testing::SaveScreenshot(window, "diary_form_week");
}

TEST_F(DiaryView, AnEmptyDiaryShowsTodayAndNothingToChange) {
  QWidget* window = testing::show_window(*diary_form);
  EXPECT_EQ(child<QListView>(window, "DayList")->model()->rowCount(), 1);
  EXPECT_FALSE(child<QPushButton>(window, "RemoveButton")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(window, "CalcButton")->isEnabled());
  EXPECT_TRUE(child<QPushButton>(window, "GoalsButton")->isEnabled());
  EXPECT_EQ(bars(window), 30);
  testing::SaveScreenshot(window, "diary_form_empty");
}

TEST_F(DiaryView, TheSmallWindowsShowTheirFields) {
  diary_entry_form->DateEdit.SetText("2027-01-31");
  diary_entry_form->MealBox.SetItemIndex(1);
  QWidget* entry = testing::show_window(*diary_entry_form);
  EXPECT_EQ(child<QComboBox>(entry, "MealBox")->currentText(), QString::fromUtf8("Обед"));
  EXPECT_FALSE(child<QComboBox>(entry, "MealBox")->isEditable());
  testing::SaveScreenshot(entry, "diary_entry_form");
  // Enter in the field takes the answer; Esc, shown again, cancels.
  auto* date = child<QLineEdit>(entry, "DateEdit");
  QTest::keyClick(date, Qt::Key_Return);
  EXPECT_EQ(diary_entry_form->Tag(), 1);
  entry = testing::show_window(*diary_entry_form);
  QTest::keyClick(child<QLineEdit>(entry, "DateEdit"), Qt::Key_Escape);
  EXPECT_EQ(diary_entry_form->Tag(), 0);
  entry->hide();
  goals_form->KcalEdit.SetText("2000");
  QWidget* goals = testing::show_window(*goals_form);
  EXPECT_EQ(child<QLineEdit>(goals, "KcalEdit")->text(), "2000");
  testing::SaveScreenshot(goals, "goals_form");
}

TEST_F(DiaryView, CtrlDInTheCalculatorAsksWhereToKeepTheMeal) {
  keep_a_month(dir.path());
  QWidget* calc = testing::show_window(*calc_form);
  calc_form->SetCalculation({{W("Морковь"), "100", "0,24", "88,29", "9,58", "0,93", "41"}});
  qt::view_of(*calc_form).sync();
  // The day's shares are of the diary's goals, and their tool tip says so.
  auto* kcal_share = child<QLabel>(calc, "DailyKcal");
  EXPECT_EQ(kcal_share->text(), QString::fromUtf8("2 % суточной нормы"));  // 41 of 1800
  EXPECT_TRUE(kcal_share->toolTip().contains(QString::fromUtf8("цели дневника питания")));
  auto* button = child<QToolButton>(calc, "DiaryButton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->toolTip().contains("Ctrl+D"));
  bool asked = false;
  fakes.runner->Queue(*diary_entry_form, [&](ui::Form&) {
    asked = true;
    diary_entry_form->CancelButton.UserClick();
  });
  QTest::keyClick(calc, Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(asked);
  testing::SaveScreenshot(calc, "calc_form_with_diary");
}

}  // namespace
}  // namespace tarvela
