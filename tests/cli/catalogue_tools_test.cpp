#include <gtest/gtest.h>

#include "cli/catalogue_tools.h"
#include "cli/csv.h"
#include "fakes.h"
#include "store/tables.h"

namespace tarvela::cli {
namespace {

using testing::W;

TEST(Csv, ReadsQuotedFieldsAsRfc4180Says) {
  CsvError err{0, ""};
  const auto recs = read_csv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",,x\nlast", &err);
  EXPECT_TRUE(err.message.empty());
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].fields, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
  EXPECT_EQ(recs[1].fields, (std::vector<std::string>{"two\r\nlines", "", "x"}));
  EXPECT_EQ(recs[2].line, 4u);
  EXPECT_EQ(recs[2].fields, std::vector<std::string>{"last"});
  EXPECT_EQ(csv_line({"a", "b,c", "q\"", ""}), "a,\"b,c\",\"q\"\"\",\r\n");

  // A record read after a wider or a narrower one keeps nothing of it.
  const auto widths = read_csv("a,b,c\nx\n,,\n", &err);
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_EQ(widths[1].fields, std::vector<std::string>{"x"});
  EXPECT_EQ(widths[2].fields, (std::vector<std::string>{"", "", ""}));

  // A comma that ends the text ends an empty last field. The text has
  // nothing after it in memory, so that the sanitizer build sees a read past
  // its end.
  const std::vector<char> trailing = {'a', ','};
  const auto last = read_csv(std::string_view(trailing.data(), trailing.size()), &err);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].fields, (std::vector<std::string>{"a", ""}));
}

TEST(Csv, ReportsMalformedInputWithItsLine) {
  for (const char* bad : {"a\r\nb\"c\r\n", "a\r\n\"open", "\"x\"y\r\n"}) {
    CsvError err{0, ""};
    read_csv(bad, &err);
    EXPECT_FALSE(err.message.empty()) << bad;
  }
}

TSprav table_of(const std::vector<TSpravRow>& rows) {
  TSprav table;
  table.assign(rows);
  return table;
}

std::vector<TSpravRow> ingredients() {
  return {{W("Молочные"), W("Молоко 3,2%"), "0", "3,25", "3,15", "4,8", "61", "88,13"},
          {W("Овощи"), W("Морковь"), "0", "0,24", "0,93", "9,58", "41", "88,29"},
          {W("Бакалея"), W("Соль \"Экстра\", йодированная"), "0", "0", "0", "0", "0", "0,2"}};
}

TEST(CsvExportImport, RoundTripIntoAnEmptyCatalogueIsByteForByte) {
  const auto rows = ingredients();
  const std::string csv = export_ingredients_csv(table_of(rows));
  EXPECT_NE(csv.find("3.25"), std::string::npos);  // decimal point in the CSV
  ImportResult r = import_ingredients_csv({}, csv, false);
  EXPECT_TRUE(r.refused.empty());
  EXPECT_EQ(r.added.size(), 3u);
  TSprav table;
  apply_import(r, table);
  EXPECT_EQ(serialize_catalogue(table.copy_rows()), serialize_catalogue(rows));
}

TEST(CsvImport, UpdatesByNameAddsTheRestOrReplacesAll) {
  const std::string csv =
      "name,category,fat,water,carbohydrates,protein,kcal\r\n"
      "МОРКОВЬ,Овощи,\"0,3\",88,9.5,1,40\r\n"
      "Свёкла,Овощи,0.17,87.58,9.56,1.61,43\r\n";
  ImportResult merged = import_ingredients_csv(table_of(ingredients()), csv, false);
  ASSERT_TRUE(merged.refused.empty());
  EXPECT_EQ(merged.changed, std::vector<std::string>{"МОРКОВЬ"});
  EXPECT_EQ(merged.added, std::vector<std::string>{"Свёкла"});
  TSprav table;
  table.assign(ingredients());
  apply_import(merged, table);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0], ingredients()[0]);
  EXPECT_EQ(table[1], (TSpravRow{W("Овощи"), W("МОРКОВЬ"), "0", "0,3", "1", "9,5", "40", "88"}));
  EXPECT_EQ(table[2], ingredients()[2]);
  EXPECT_EQ(table[3][1], W("Свёкла"));
  EXPECT_EQ(table[3][3], "0,17");

  ImportResult replaced = import_ingredients_csv(table_of(ingredients()), csv, true);
  EXPECT_EQ(replaced.removed.size(), 2u);
  apply_import(replaced, table);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0][1], W("МОРКОВЬ"));
}

TEST(CsvImport, ManyRowsWithCarriageReturnsAloneAreEachReadOnce) {
  // Lines ended by CR alone: more rows than line feeds to count them by.
  std::string csv = "category,name,fat,water,carbohydrates,protein,kcal\r";
  for (int i = 0; i < 40; ++i) csv += "Овощи,Овощ номер " + std::to_string(i) + ",1,2,3,4,5\r";
  csv += "Овощи,ОВОЩ НОМЕР 7,1,2,3,4,5\r";
  const ImportResult r = import_ingredients_csv(table_of(ingredients()), csv, false);
  EXPECT_EQ(r.added.size(), 40u);
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_EQ(r.refused[0], "line 42: the name 'ОВОЩ НОМЕР 7' appears twice in the file");
}

TEST(CsvImport, RefusesBadRowsWithTheirLineNumbers) {
  struct Case {
    const char* row;
    const char* why;
  };
  const Case cases[] = {
      {"Овощи,Лук,abc,1,1,1,1", "not a number"},
      {"Овощи,Лук,1.2.3,1,1,1,1", "not a number"},
      {"Овощи,Лук 😀,1,1,1,1,1", "Windows-1251"},
      {"Овощи,Лук|репчатый,1,1,1,1,1", "cannot store"},
      {"Овощи,\"Лук\r\nрепчатый\",1,1,1,1,1", "cannot store"},
      {"Овощи,Лу,1,1,1,1,1", "at least 3"},
      {"Овощи,Лук,1,1,1", "fields"},
      // What the ingredient window's fields would not take.
      {"Овощи,Лук,1e499,1,1,1,1", "'1e499' is not a number"},
      {"Овощи,Лук,1,-1,1,1,1", "'-1' is negative"},
      {"Овощи,Лук,1,1,1000000.01,1,1", "'1000000.01' is above 1 000 000"},
      {"Овощи,Лук,1,1,1, 1,1", "' 1' is not a number"},
      {"Овощи,Лук,1,1,1,+1,1", "'+1' is not a number"},
      {"Овощи,Лук,1,1,1,1,0x10", "'0x10' is not a number"},
      {"Овощи,Лук,1,1,1,1,1", nullptr},  // a control row: every case above differs in one field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string csv = std::string(
                                "category,name,fat,water,carbohydrates,protein,kcal\r\nОвощи,"
                                "Чеснок,0,58,33,6,149\r\n") +
                            c.row + "\r\n";
    const ImportResult r = import_ingredients_csv(table_of(ingredients()), csv, false);
    if (!c.why) {
      EXPECT_TRUE(r.refused.empty()) << r.refused[0];
      continue;
    }
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].rfind("line 3: ", 0), 0u) << r.refused[0];
    EXPECT_NE(r.refused[0].find(c.why), std::string::npos) << r.refused[0];
  }
  EXPECT_FALSE(import_ingredients_csv({}, "name,colour\r\n", false).refused.empty());
  // The limits themselves are what the window takes.
  const std::string edge = "category,name,fat,water,carbohydrates,protein,kcal\r\n" +
                           std::string(kMaxNameBytes, 'a') + "," + std::string(kMaxNameBytes, 'b') +
                           ",1000000,0,0.5,,1\r\n";
  EXPECT_TRUE(import_ingredients_csv({}, edge, false).refused.empty());
  const std::string too_long = "name,fat,water,carbohydrates,protein,kcal,category\r\n" +
                               std::string(kMaxNameBytes + 1, 'b') + ",1,1,1,1,1,x\r\n";
  const auto r = import_ingredients_csv({}, too_long, false);
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_EQ(r.refused[0], "line 2: name is longer than 32767 bytes");
}

TEST(CsvImport, ReadsWhatRussianSpreadsheetsWrite) {
  const std::vector<TSpravRow> expected = {
      {W("Крупы"), W("Гречка; ядрица"), "0", "3,4", "12,6", "68", "343", "11"}};
  const struct {
    const char* what;
    std::string csv;
  } forms[] = {
      {"the window's columns, in its words and order",
       "Категория;Наименование;Жиры;Вода;Углеводы;Белки;ККал\r\n"
       "Крупы;\"Гречка; ядрица\";3,4;11;68;12,6;343\r\n"},
      {"with a byte-order mark, other letter case and the reserved column",
       "\xEF\xBB\xBFкатегория;НАИМЕНОВАНИЕ;жиры;ВОДА;углеводы;белки;ккал;Резерв\n"
       "Крупы;\"Гречка; ядрица\";3,4;11;68;12,6;343;0\n"},
      {"English names with semicolons",
       "name;category;fat;water;carbohydrates;protein;kcal\r\n"
       "\"Гречка; ядрица\";Крупы;3.4;11;68;12,6;343\r\n"},
      {"commas as ever",
       "category,name,fat,water,carbohydrates,protein,kcal\r\n"
       "Крупы,Гречка; ядрица,3.4,11,68,\"12,6\",343\r\n"},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.what);
    ImportResult r = import_ingredients_csv({}, f.csv, false);
    ASSERT_TRUE(r.refused.empty()) << r.refused[0];
    TSprav table;
    apply_import(r, table);
    EXPECT_EQ(table.copy_rows(), expected);
  }
}

TEST(CsvExportImport, TheSemicolonFormRoundTripsAndReadsAsTheWindowShowsIt) {
  const auto rows = ingredients();
  const std::string csv = export_ingredients_csv(table_of(rows), ';');
  EXPECT_EQ(csv.substr(0, csv.find('\r')),
            "Категория;Наименование;Жиры;Вода;Углеводы;Белки;ККал;Резерв");
  EXPECT_NE(csv.find("\r\nМолочные;Молоко 3,2%;3,25;88,13;4,8;3,15;61;0\r\n"), std::string::npos)
      << csv;
  ImportResult r = import_ingredients_csv({}, csv, false);
  ASSERT_TRUE(r.refused.empty()) << r.refused[0];
  TSprav table;
  apply_import(r, table);
  EXPECT_EQ(table.copy_rows(), rows);

  size_t skipped = 0;
  const std::string dishes = export_dishes_csv(
      table_of({{W("СУП"), W("МОРКОВЬ"), "12,5", W("Варить"), "5", ""}}), &skipped, ';');
  EXPECT_EQ(dishes, "Блюдо;Ингредиент;Масса;Способ;Время;Тип\r\nСУП;МОРКОВЬ;12,5;Варить;5;\r\n");
}

TEST(Check, FindsEachKindOfTroubleOnce) {
  auto ing = ingredients();
  ing.push_back({W("Овощи"), W("морковь"), "0", "1", "1", "1", "1", "1"});  // same name in capitals
  ing.push_back({W("Овощи"), W("Лук"), "0", "1", "x", "1", "1", "1"});      // protein not a number
  ing.push_back({W("Овощи"), W("Укроп")});                                  // short
  // Numbers the ingredient window would not take, each reported once.
  ing.push_back({W("Овощи"), W("Репа"), "0", "1e499", "-5", "1000001", "1", "1"});
  const std::vector<TSpravRow> dishes = {
      {W("САЛАТ"), W("МОРКОВЬ"), "100", W("ЩАВЕЛЬ"), "50", "", "5",
       W("САЛАТ")},                                   // unknown ingredient
      {W("Салат"), "", "", ""},                       // same dish name
      {W("СУП"), W("МОРКОВЬ"), "1.5.", "", "1", ""},  // mass not a number
      {W("КОРОТКОЕ"), "x"},                           // short dish
  };
  const auto found = check_catalogues(table_of(ing), table_of(dishes));
  std::vector<std::string> seen;
  for (const auto& f : found)
    seen.push_back(f.file + ":" + std::to_string(f.record) + ": " + f.problem);
  ASSERT_EQ(found.size(), 10u) << ::testing::PrintToString(seen);
  EXPECT_NE(seen[0].find("sprav/ingred.dat:4: name 'морковь' is already used by record 2"),
            std::string::npos);
  EXPECT_NE(seen[1].find("sprav/ingred.dat:5: protein 'x' is not a number"), std::string::npos);
  EXPECT_NE(seen[2].find("sprav/ingred.dat:6: short ingredient record: 2 fields"),
            std::string::npos);
  EXPECT_EQ(seen[3], "sprav/ingred.dat:7: fat '1e499' is not a number");
  EXPECT_EQ(seen[4], "sprav/ingred.dat:7: protein '-5' is negative");
  EXPECT_EQ(seen[5], "sprav/ingred.dat:7: carbohydrates '1000001' is above 1 000 000");
  seen.erase(seen.begin() + 3, seen.begin() + 6);
  EXPECT_NE(seen[3].find("sprav/bluda.dat:1: line 2: ingredient 'ЩАВЕЛЬ' is not in the catalogue"),
            std::string::npos);
  EXPECT_NE(seen[4].find("sprav/bluda.dat:2: dish 'Салат' is already used by record 1"),
            std::string::npos);
  EXPECT_NE(seen[5].find("sprav/bluda.dat:3: line 1: mass '1.5.' is not a number"),
            std::string::npos)
      << seen[5];
  EXPECT_NE(seen[6].find("sprav/bluda.dat:4: dish record of 2 fields"), std::string::npos);
  EXPECT_TRUE(check_catalogues(table_of(ingredients()), {}).empty());
}

}  // namespace
}  // namespace tarvela::cli
