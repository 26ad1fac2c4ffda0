// What a screen reader meets in each window: every control it can act on has
// a Russian name, read through Qt's accessibility interface.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

#include "app/help_unit.h"
#include "app/main_unit.h"
#include "bluda/bluda_unit.h"
#include "calc/calc_unit.h"
#include "fakes.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "ingred/ingred_unit.h"
#include "profile/profile_unit.h"
#include "qt/view.h"
#include "upgrate/upgrate_unit.h"

namespace tarvela {
namespace {

bool acts(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
      return true;
    default:
      return false;
  }
}

bool has_cyrillic(const QString& text) {
  for (QChar c : text)
    if (c.script() == QChar::Script_Cyrillic) return true;
  return false;
}

// Every control under `node` that a screen reader would stop at, with its name.
void collect(QAccessibleInterface* node, std::vector<std::pair<QString, QString>>& out,
             int depth = 0) {
  if (!node || depth > 12) return;
  if (node->state().invisible) return;
  if (acts(node->role())) {
    QObject* o = node->object();
    out.emplace_back(o ? o->objectName() + " (" + o->metaObject()->className() + ")" : "?",
                     node->text(QAccessible::Name));
    // A table's or a list's cells are its data, named by their texts.
    if (node->role() == QAccessible::Table || node->role() == QAccessible::List) return;
  }
  for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), out, depth + 1);
}

class Accessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat",
                  "Крупы|Рис|0|0,7|7|79|344|14#\n"
                  "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\n");
    dir.WriteUtf8("sprav/bluda.dat", "КАША|РИС|200|МОЛОКО|150|Варить|20|ЗАВТРАК#\n");
    CreateForms(dir.path());
  }
  void TearDown() override {
    qt::destroy_views();
    DestroyForms();
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

TEST_F(Accessibility, EveryControlOfEveryWindowHasARussianName) {
  ui::Form* forms[] = {main_form, ingred_form,  add_ingred_form, edit_massa_form, bludo_form,
                       calc_form, profile_form, upgrate_form,    help_form};
  for (ui::Form* form : forms) {
    SCOPED_TRACE(form->Name());
    qt::dispatch([form] {
      if (form->OnShow) form->OnShow();
    });
    qt::View& view = qt::view_of(*form);
    view.sync(true);
    view.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.widget()));

    std::vector<std::pair<QString, QString>> controls;
    collect(QAccessible::queryAccessibleInterface(view.widget()), controls);
    EXPECT_FALSE(controls.empty());
    for (const auto& [object, name] : controls)
      EXPECT_TRUE(has_cyrillic(name))
          << object.toStdString() << " is named \"" << name.toStdString() << "\"";
    view.widget()->hide();
  }
}

TEST_F(Accessibility, GridsAndSearchFieldsSayWhatTheyListAndSearch) {
  qt::dispatch([] { calc_form->FormShow(); });
  qt::View& view = qt::view_of(*calc_form);
  view.sync(true);
  const std::pair<const char*, const char*> names[] = {
      {"StringGrid1", "Ингредиенты"}, {"Search1", "Поиск ингредиентов"},
      {"StringGrid2", "Блюда"},       {"Search2", "Поиск блюд"},
      {"StringGrid3", "Калькуляция"}, {"SpeedButton4", "Экспорт в HTML"}};
  for (const auto& [object, name] : names) {
    auto* w = view.widget()->findChild<QWidget*>(object);
    ASSERT_NE(w, nullptr) << object;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr) << object;
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(name)) << object;
  }
}

// The controls whose names Qt would take from elsewhere: a picture, the
// clear button of a search field, a box named by its value, a window by its
// caption.
TEST_F(Accessibility, TheLogoTheClearButtonsTheTypeBoxAndTheCalculatorAreNamed) {
  const auto name_of = [](QWidget* w, QAccessible::Text which = QAccessible::Name) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(which) : QString();
  };
  qt::View& main = qt::view_of(*main_form);
  main.sync(true);
  EXPECT_EQ(name_of(main.widget()->findChild<QWidget*>("Image1")),
            QString::fromUtf8("Логотип — открыть сайт"));

  ui::Form* searched[] = {ingred_form, add_ingred_form, bludo_form, calc_form, help_form};
  for (ui::Form* form : searched) {
    SCOPED_TRACE(form->Name());
    qt::View& view = qt::view_of(*form);
    view.sync(true);
    for (QLineEdit* field : view.widget()->findChildren<QLineEdit*>()) {
      if (!field->objectName().startsWith("Search")) continue;
      const QList<QToolButton*> clear = field->findChildren<QToolButton*>();
      ASSERT_FALSE(clear.isEmpty()) << field->objectName().toStdString();
      for (QToolButton* b : clear) EXPECT_EQ(name_of(b), QString::fromUtf8("Очистить поиск"));
    }
  }

  qt::dispatch([] { bludo_form->FormShow(); });
  qt::View& dishes = qt::view_of(*bludo_form);
  dishes.sync(true);
  EXPECT_EQ(name_of(dishes.widget()->findChild<QWidget*>("ComboBox1")),
            QString::fromUtf8("Тип блюда"));

  qt::View& calc = qt::view_of(*calc_form);
  calc.sync(true);
  EXPECT_EQ(name_of(calc.widget()), QString::fromUtf8("calc_form"));
  EXPECT_EQ(name_of(calc.widget(), QAccessible::Description), QString::fromUtf8("Калькулятор"));
}

}  // namespace
}  // namespace tarvela
