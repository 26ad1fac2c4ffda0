// «Вставить рецепт…» on screen: a real recipe pasted into the dialog, its
// table, and the lines it adds to the dish as one step to undo.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <optional>

#include "bluda/bluda_unit.h"
#include "fakes.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "qt/view.h"
#include "screenshot.h"
#include "show_window.h"
#include "store/measures.h"
#include "store/tables.h"
#include "ui/scoped_form.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;

constexpr const char* kSyrniki =
    "Сырники\n"
    "\n"
    "Ингредиенты:\n"
    "• Творог 9% — 500 г\n"
    "• Яйца — 2 шт.\n"
    "• Мука — 4 ст. л.\n"
    "• Сахар — 2–3 ст. л.\n"
    "• Ванильный сахар — 1 пакетик (10 г)\n"
    "• Соль — щепотка\n"
    "• Изюм — ½ стакана (по желанию)\n"
    "• Мясной бульон — 100 мл\n"
    "• Растительное масло для жарки\n";

class RecipeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path starting = TARVELA_STARTING_DATA;
    dir.WriteBytes("sprav/ingred.dat", read_file(starting / "ingred.dat"));
    dir.WriteBytes("sprav/measures.json", read_file(starting / "measures.json"));
    dir.WriteUtf8("sprav/bluda.dat", "ЗАВТРАК|САХАР|10||1|#\n");
    LoadIngred();
    LoadBluda();
    LoadMeasures();
    mass_dialog.emplace(edit_massa_form);
    picker.emplace(add_ingred_form);
    dish_window.emplace(bludo_form);
    window = testing::show_window(*bludo_form);
    bludo_form->ListBox1.SetItemIndex(0);
    bludo_form->ListBox1Click();
    qt::sync_visible_views();
    QApplication::clipboard()->clear();  // an opening pastes what it holds
  }
  void TearDown() override {
    qt::destroy_views();
    dish_window.reset();
    picker.reset();
    mass_dialog.reset();
    bludo_buf.clear();
    measures = Measures();
  }
  static QString Cell(QTableView* t, int row, int col) {
    return t->model()->data(t->model()->index(row, col)).toString();
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  std::optional<ui::ScopedForm<Tedit_massa_form>> mass_dialog;
  std::optional<ui::ScopedForm<Tadd_ingred_form>> picker;
  std::optional<ui::ScopedForm<Tbludo_form>> dish_window;
  QWidget* window = nullptr;
};

TEST_F(RecipeViewTest, APastedRecipeIsReadLiveAndAddedAsOneStep) {
  bool shown = false;
  fakes.runner->Queue(bludo_form->RecipeForm, [&](ui::Form& form) {
    QWidget* dialog = testing::show_window(form);
    auto* text = dialog->findChild<QPlainTextEdit*>("Memo1");
    auto* table = dialog->findChild<QTableView*>("StringGrid1");
    auto* add = dialog->findChild<QPushButton*>("Button1");
    ASSERT_TRUE(text && table && add);
    EXPECT_TRUE(text->hasFocus());
    EXPECT_FALSE(add->isEnabled());
    text->insertPlainText(QString::fromUtf8(kSyrniki));
    ASSERT_EQ(table->model()->rowCount(), 12);
    EXPECT_EQ(Cell(table, 3, 1), QString::fromUtf8("Творог 4%"));
    EXPECT_EQ(Cell(table, 3, 3), QString::fromUtf8("500"));
    EXPECT_EQ(Cell(table, 3, 4), QString::fromUtf8("найдено"));
    EXPECT_EQ(Cell(table, 4, 1), QString::fromUtf8("Яйцо куриное"));
    // «½ стакана» is shown as the reader took it.
    EXPECT_EQ(Cell(table, 9, 2), QString::fromUtf8("0,5 стакан"));
    EXPECT_EQ(Cell(table, 10, 4), QString::fromUtf8("уточните"));
    EXPECT_EQ(Cell(table, 11, 4), QString::fromUtf8("пропущено"));
    EXPECT_TRUE(add->isEnabled());

    // The drop-down of the doubtful line offers the other broths.
    table->setCurrentIndex(table->model()->index(10, 1));
    table->edit(table->model()->index(10, 1));
    auto* box = table->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->count(), 2);
    EXPECT_EQ(box->itemText(1), QString::fromUtf8("Бульон говяжий"));
    box->setCurrentIndex(1);
    emit box->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(Cell(table, 10, 1), QString::fromUtf8("Бульон говяжий"));
    EXPECT_EQ(Cell(table, 10, 4), QString::fromUtf8("найдено"));

    table->resizeColumnsToContents();
    testing::SaveScreenshot(dialog, "recipe_dialog");
    QTest::mouseClick(add, Qt::LeftButton);
    shown = true;
  });
  QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(shown);
  auto* grid = window->findChild<QTableView*>("StringGrid1");
  // The dish's own line, then the eight the recipe gave.
  ASSERT_EQ(grid->model()->rowCount(), 9);
  EXPECT_EQ(Cell(grid, 1, 1), QString::fromUtf8("ТВОРОГ 4%"));
  EXPECT_EQ(Cell(grid, 8, 1), QString::fromUtf8("БУЛЬОН ГОВЯЖИЙ"));
  EXPECT_EQ(Cell(grid, 1, 2), QString::fromUtf8("500"));
  EXPECT_TRUE(window->isWindowModified());
  testing::SaveScreenshot(window, "recipe_added_to_dish");

  auto* undo = window->findChild<QAction*>("Undo");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->text(), QString::fromUtf8("Отменить: вставка рецепта"));
  undo->trigger();
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_FALSE(window->isWindowModified());
}

TEST_F(RecipeViewTest, AnEmptyFieldTakesTheClipboardAndAnAddKeepsWhatIsLeft) {
  QApplication::clipboard()->setText(QString::fromUtf8(kSyrniki));
  bool shown = false;
  fakes.runner->Queue(bludo_form->RecipeForm, [&](ui::Form& form) {
    QWidget* dialog = testing::show_window(form);
    auto* text = dialog->findChild<QPlainTextEdit*>("Memo1");
    auto* table = dialog->findChild<QTableView*>("StringGrid1");
    auto* add = dialog->findChild<QPushButton*>("Button1");
    ASSERT_TRUE(text && table && add);
    // Pasted as the field's own paste: the table is filled at once, and the
    // field's undo takes the paste back.
    EXPECT_EQ(text->toPlainText(), QString::fromUtf8(kSyrniki));
    EXPECT_TRUE(text->document()->isUndoAvailable());
    ASSERT_EQ(table->model()->rowCount(), 12);
    EXPECT_EQ(Cell(table, 3, 1), QString::fromUtf8("Творог 4%"));
    EXPECT_EQ(Cell(table, 10, 4), QString::fromUtf8("уточните"));
    EXPECT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    shown = true;
  });
  QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(shown);
  auto* grid = window->findChild<QTableView*>("StringGrid1");
  ASSERT_EQ(grid->model()->rowCount(), 8);  // the dish's line and the seven found

  // The next opening shows the lines left, not the clipboard's text.
  QApplication::clipboard()->setText(QString::fromUtf8("Творог — 100 г\n"));
  shown = false;
  fakes.runner->Queue(bludo_form->RecipeForm, [&](ui::Form& form) {
    QWidget* dialog = testing::show_window(form);
    auto* text = dialog->findChild<QPlainTextEdit*>("Memo1");
    auto* table = dialog->findChild<QTableView*>("StringGrid1");
    auto* note = dialog->findChild<QLabel*>("Label4");
    ASSERT_TRUE(text && table && note);
    EXPECT_EQ(text->toPlainText(),
              QString::fromUtf8("Сырники\nИнгредиенты:\n• Мясной бульон — 100 мл\n"
                                "• Растительное масло для жарки\n"));
    EXPECT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(Cell(table, 2, 4), QString::fromUtf8("уточните"));
    EXPECT_EQ(note->text(), QString::fromUtf8("Добавлено: 7 строк; осталось: 4 — уточните их "
                                              "или добавьте вручную."));
    EXPECT_TRUE(note->isVisible());
    table->resizeColumnsToContents();
    testing::SaveScreenshot(dialog, "recipe_dialog_left");
    QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    shown = true;
  });
  QTest::mouseClick(window->findChild<QToolButton*>("BitBtn6"), Qt::LeftButton);
  ASSERT_TRUE(shown);
  EXPECT_EQ(grid->model()->rowCount(), 8);
}

TEST_F(RecipeViewTest, TheButtonNamesItsKeys) {
  auto* button = window->findChild<QToolButton*>("BitBtn6");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QString::fromUtf8("Вставить рецепт…"));
  EXPECT_TRUE(button->toolTip().contains("Ctrl+Shift+V")) << button->toolTip().toStdString();
}

}  // namespace
}  // namespace tarvela
