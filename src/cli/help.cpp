#include "cli/help.h"

#include <map>

namespace tarvela::cli {
namespace {

const char* const kOverview = R"(NAME
    tarvela-cli - dish and meal figures, pages and catalogue tools for Tarvela

SYNOPSIS
    tarvela-cli [--data DIR] COMMAND [OPTIONS] [ARGUMENTS]

DESCRIPTION
    Works on the catalogues of a Tarvela data folder: DIR/sprav/ingred.dat and
    DIR/sprav/bluda.dat. Unless --data names another, DIR is the program's own: the
    folder tarvela-cli stands in when that holds sprav/ (a portable folder), else the
    installed program's $XDG_DATA_HOME/tarvela (~/.local/share/tarvela), which the
    first command that reads it creates and fills with the starting catalogues.
    Every figure comes from the same code the program's windows run, so it
    reads exactly as the dish window and the calculator show it (hundredths, decimal
    comma). Output is UTF-8; the catalogue files stay Windows-1251.

COMMANDS
    dish NAME [--per100] [--scale 2x|4p|1500g] [--json]
        The dish's lines, its six totals, its values per 100 g, what one portion
        holds and where its energy comes from, as the dish window shows them;
        with --scale, the dish scaled as «Пересчитать…» scales it, not saved.
    meal ITEM:MASS ... [--json]
        A meal as the calculator builds it: its rows, its six totals, where its
        energy comes from and its shares of a day's reference intake.
    page dish NAME -o FILE
    page meal ITEM:MASS ... -o FILE
        Writes the page the dish window or the calculator would write, without opening it.
    check [--json]
        Lists what would trouble the windows in the two catalogues, household
        measures of sprav/measures.json that no ingredient answers to, and counts
        of sprav/portions.json that no dish answers to.
    measures NAME [--json]
        An ingredient's household measures (spoon, glass, piece...) in grams.
    export-csv ingredients|dishes [-o FILE]
        Writes a catalogue as UTF-8 CSV (to standard output without -o).
    import-csv ingredients FILE [--replace] [--dry-run]
        Adds and updates ingredients from a UTF-8 CSV file.
    diary add DATE MEAL ITEM:MASS ...
    diary show [DATE|--week] [--json]
    diary export-csv FROM TO [-o FILE]
    diary goals [--kcal N] [--fat N] [--protein N] [--carbohydrates N] [--json]
        The food diary (DIR/usr/diary.sqlite): keeps a meal by date, shows a day or
        a week against the day's goals, writes a period as CSV, shows or sets the goals.
    recipe FILE|- [--json] [--save-as NAME [--type T]]
        Reads a recipe's ingredient list: each line's food, grams and state; with
        --save-as, the found lines become a new dish.
    help [COMMAND]
        This text, or one command's.

NAMES
    A dish or ingredient name is compared in capitals, as the windows compare
    names. A name that matches none exactly is looked up as the windows' search
    finds rows (letter case alike, Ё read as Е, anywhere in the name): the one name
    that holds it is used and named on standard error; several are offered ("did
    you mean"), and none is an error.

OPTIONS
    --data DIR   the data folder whose sprav/ holds the catalogues
    --json       machine-readable output (dish, meal, check, measures): one JSON object,
                 every figure a JSON number
    -h, --help   help on the command given

EXIT STATUS
    0  success (check: no problem found)
    1  bad data: a missing dish or ingredient, a dish of the command that cannot be
       computed, a file that cannot be read or written, problems found by check, a
       refused import
    2  usage error: an unknown command or option, an option the command does not
       take, help on an unknown command, a mass that is neither digits with at most
       one decimal comma or point nor an amount with a unit

    Nothing is ever written when a command fails.

EXAMPLES
    tarvela-cli dish "борщ" --per100
    tarvela-cli meal "Гречка варёная:150" "dish:сырники:150" --json
    tarvela-cli meal "Мука пшеничная:2 ст. л." "Молоко 3,2%:1 стакан"
    tarvela-cli measures "Яйцо куриное"
    tarvela-cli page meal "Молоко 3,2%:200" "Хлеб ржаной:50" -o breakfast.htm
    tarvela-cli check && echo clean
    tarvela-cli export-csv ingredients -o ingredients.csv
    tarvela-cli import-csv ingredients ingredients.csv --dry-run
)";

const char* const kUsage = R"(usage: tarvela-cli [--data DIR] COMMAND [OPTIONS] [ARGUMENTS]
commands: dish, meal, page, check, measures, export-csv, import-csv, diary, help
'tarvela-cli --help' tells more, 'tarvela-cli help COMMAND' about one command.
)";

const std::map<std::string, std::string>& commands() {
  static const std::map<std::string, std::string> c = {
      {"dish", R"(USAGE
    tarvela-cli dish NAME [--per100] [--scale 2x|4p|1500g] [--json]

    Shows the dish NAME (upper or lower case alike) as the dish window shows it: one
    line per ingredient (ingredient, category, mass in grams, fat, water,
    carbohydrates, protein, kilocalories, each scaled to the line's mass and rounded
    to hundredths) and the six totals; then the totals per 100 g of the dish (each
    total times 100 divided by the total mass, as the calculator lists the dish) and
    the energy split: the shares of the energy of protein, fat and carbohydrates at
    4, 9 and 4 kcal per gram, in whole percentages, with "по составу: N ккал" when
    the stated kilocalories differ from that by more than 15 %. --per100 adds the
    line the calculator shows for the dish (another dish of the catalogue that
    cannot be computed is named on standard error and left out). --json prints one
    JSON object with "dish", "type", "lines", "totals", "per100" and "energy"
    ("protein", "fat", "carbohydrates" in percent, "kcal_by_composition",
    "stated_kcal_differs"); every figure is a JSON number, the window's text with
    its decimal comma read as a point (a text that is not a number stays a string),
    and the total mass comes without its "г." suffix.

    A dish with a count of portions (the dish window's «Порций:», kept in
    sprav/portions.json) also prints "на порцию (1 из 8): ..." with each of the six
    totals divided by the count, rounded to hundredths; --json has "portions" (the
    count, or null) and "per_portion" (the six figures named as in "totals", or
    null).

    --scale prints the dish made another size, as the dish window's «Пересчитать…»
    makes it, and saves nothing: 2x is twice the dish (1,5x and 0.5x alike), 4p
    is 4 portions (a whole number 1-99, for a dish with a count), 1500g a total of
    1500 grams; the Russian х, п and г do as well. Every line's mass is rounded to
    a whole gram when all the dish's masses are whole, else to a tenth, and the
    count of portions follows the dish. --per100 does not go with --scale.

    Exit status 1 when there is no such dish or a value of it does not parse, or
    when --scale asks for portions of a dish without a count; 2 for a --scale that
    is none of the three forms.

EXAMPLES
    tarvela-cli dish "Борщ"
    tarvela-cli dish "сырники" --per100 --json
    tarvela-cli dish "борщ" --scale 4p
)"},
      {"meal", R"(USAGE
    tarvela-cli meal ITEM:MASS ... [--json]

    Builds a meal in the calculator: each ITEM is an ingredient name, or a dish name
    after "dish:", and MASS its mass in grams: digits with at most one decimal comma
    or point ("12,5" or "12.5"), as the mass dialog takes it. Prints the
    calculation table (item, mass, fat, water, carbohydrates, protein, kilocalories)
    and the six totals as the calculator's labels show them, then the energy split
    (as for dish) and the shares of the adult reference intakes printed on food
    labels (energy 2000 kcal, fat 70 g, carbohydrates 260 g, protein 50 g; EU
    Regulation 1169/2011, Annex XIII) in whole percentages. --json prints "items",
    "totals", "energy" and "daily" ("fat", "protein", "carbohydrates", "kcal" in
    percent). The last ":" of an argument separates the mass, so names may hold
    colons. A dish of the catalogue that cannot be computed is named on standard
    error, and the meal goes on without it.

    An ingredient's MASS may also be an amount as a cook writes it, with a unit:
    "200 г", "0,5 кг", "2 ст. л.", "1 ч. л.", "1 ½ стакана", "2-3 зубчика" (a range
    counts as its middle), "3 шт.", "1 головка", "пучок", "щепотка", "кусок",
    "ломтик", "250 мл", "1 л". Grams and kilograms need nothing more; every other
    unit is weighed by the ingredient's household measures (see measures), and the
    row gets the grams, so --json's "mass" is always grams. A dish takes grams, or
    portions when it has a count of them: "dish:борщ:2п" (or 2p; 1,5п too) is 2 of
    its portions, the grams the calculator's mass dialog gives for them, and
    --json's item then has "portions" too.

    Exit status 1 when an item is not in the catalogues or cannot be computed or its
    ingredient lacks the measure, 2 for a mass that is neither such a number nor an
    amount with a unit, reads as 0 ("0", "00", "0,0") or is above 1 000 000 000 g, as
    the mass dialog refuses it.

EXAMPLES
    tarvela-cli meal "Гречка варёная:150" "Молоко 3,2%:200"
    tarvela-cli meal "dish:омлет:166" "Хлеб ржаной:30,5" --json
    tarvela-cli meal "Мука пшеничная:2 ст. л."
    tarvela-cli meal "dish:борщ:2п" "Хлеб ржаной:50"
)"},
      {"page", R"(USAGE
    tarvela-cli page dish NAME -o FILE
    tarvela-cli page meal ITEM:MASS ... -o FILE

    Writes the HTML page (Windows-1251) that the dish window's "Экспорт" or the
    calculator's export would write for the same dish or meal, to FILE, without
    opening it. FILE is replaced atomically. As the calculator names its pages, a
    meal page gets ".htm" after FILE unless FILE ends in it (in any letter case), and
    its title holds FILE without that extension. With -o - the page goes to
    standard output.

EXAMPLES
    tarvela-cli page dish "борщ" -o borsch.htm
    tarvela-cli page meal "Молоко 3,2%:200" "Хлеб ржаной:50" -o breakfast
)"},
      {"check", R"(USAGE
    tarvela-cli check [--json]

    Reads both catalogues and lists, as FILE:RECORD: PROBLEM (records counted from 1),
    every numeric field the ingredient window would not take (not digits with one
    decimal comma, negative, or above 1 000 000), every category or name longer
    than 32767 bytes, every dish mass above 1 000 000 000, every ingredient record of other than 8
    fields, every dish line whose ingredient is not in the catalogue or whose mass
    does not parse, every dish record of fewer than 4 fields, and every ingredient or
    dish name used twice (compared in capitals, as the windows compare names).
    As FILE: PROBLEM it also lists text that the reading of a catalogue skips (its
    length and byte offset; the first save over such a file keeps the old one as
    FILE.bak, or FILE.bak.N when that is taken), a last record of profiles.dat
    cut short (its bytes and offset; the first save keeps the file as
    profiles.dat.bak), and the temporary files of an interrupted save, which
    opening the folder has removed.

    It also reads sprav/measures.json and lists, as sprav/measures.json: PROBLEM, a
    file that cannot be read, measures of a food not in the catalogue, a name rule
    ("Мука…") that no ingredient's name starts with, and a category no ingredient
    has.

    Exit status 0 when nothing was found, 1 otherwise.

EXAMPLES
    tarvela-cli check
    tarvela-cli check --json
)"},
      {"measures", R"(USAGE
    tarvela-cli measures NAME [--json]

    Lists the household measures of the ingredient NAME (compared in capitals) as
    the mass dialog weighs them: one line per measure with its canonical unit, its
    grams and where the figure comes from in sprav/measures.json: the ingredient's
    own name, a name rule ("Мука…", the start of names), or its category; "по
    плотности" marks litres and glasses (200 ml) worked out from the grams of a
    millilitre. A note on the ingredient (the size its piece stands for) comes first.
    --json prints "ingredient", "category", "note" and "measures" ("unit", "grams",
    "from": food, name_rule or category, "source", "by_density").

    Exit status 1 when there is no such ingredient or the measures file is damaged.

EXAMPLES
    tarvela-cli measures "Яйцо куриное"
    tarvela-cli measures "Мука пшеничная" --json
)"},
      {"export-csv", R"(USAGE
    tarvela-cli export-csv ingredients|dishes [-o FILE]

    Writes UTF-8 CSV (RFC 4180, CR LF line ends) with a header row.
    ingredients: category,name,reserved,fat,protein,carbohydrates,kcal,water — one
    row per ingredient, numbers with a decimal point.
    dishes: dish,ingredient,mass,method,time,type — one row per ingredient line; a
    dish without lines gets one row with empty ingredient and mass.
    Without -o (or with -o -) the CSV goes to standard output.
    --semicolon writes the form Russian-locale spreadsheets read: ";" between the
    fields, decimal commas, and the columns as the windows name them, in the
    ingredient window's order (Категория;Наименование;Жиры;Вода;Углеводы;Белки;ККал;
    Резерв; for dishes Блюдо;Ингредиент;Масса;Способ;Время;Тип). -o refuses a path
    that is there and is not a regular file (a FIFO, a device).

EXAMPLES
    tarvela-cli export-csv dishes
    tarvela-cli export-csv ingredients --semicolon -o foods.csv
)"},
      {"import-csv", R"(USAGE
    tarvela-cli import-csv ingredients FILE [--replace] [--dry-run]

    Reads UTF-8 CSV with a header row naming the columns category, name, fat, water,
    carbohydrates, protein, kcal (and optionally reserved), in any order, or as the
    windows name them (Категория, Наименование, Жиры, Вода, Углеводы, Белки, ККал,
    Резерв; any letter case). The fields are separated by "," or, as Russian-locale
    spreadsheets write them, by ";" (told from the header line). Numbers may use a
    decimal point or comma and are stored with a comma; an empty number is stored
    as 0. A row whose name (compared in capitals) is in the catalogue updates
    that ingredient; other rows are added at the end. --replace makes the catalogue
    exactly the file's rows.

    Every row is refused, with its line number, that holds a value the ingredient
    window would not take (anything but digits with one decimal mark, such as 1e5
    or -1, or above 1 000 000), a category or name longer than 32767 bytes, a character that Windows-1251 cannot hold, a "|", "#", line break or
    Ctrl-Z (which the catalogue cannot store), a control character (such as NUL or
    TAB) in the category or the name, a name shorter than 3 characters, or a name
    already given earlier in the file. A file that is not UTF-8 is refused at the
    first line that is not. Prints what was added, changed, (removed)
    and refused. With any refusal, or with --dry-run, nothing is written; otherwise
    sprav/ingred.dat is replaced atomically, under the data folder's lock, so that
    the program's save or another import meanwhile is waited for (up to 15 s).

EXAMPLES
    tarvela-cli export-csv ingredients --semicolon -o foods.csv
    tarvela-cli import-csv ingredients foods.csv --dry-run
)"},
      {"recipe", R"(USAGE
    tarvela-cli recipe FILE|- [--json] [--save-as NAME [--type T]]

    Reads the ingredient list of a recipe, as pasted into the dish window's
    «Вставить рецепт…»: from FILE, or from standard input for -. The text is
    UTF-8 (a file that is not is read as Windows-1251). Each line gets the food of
    the catalogue it names, its grams (through the household measures of
    sprav/measures.json) and a state: найдено (found), уточните (ambiguous:
    several foods fit, or the food has no such measure), пропущено (skipped: no
    amount, a header, an empty or decoration line), не найдено (not found).
    Prints a table, tab-separated: text, food, grams, state; then the counts.
    --json: {"lines": [{"text", "food", "grams", "state"}]}, one entry a line;
    food is null when there is none, grams null when there are none (never for
    a line without an amount); state is found, ambiguous, skipped or not_found.

    --save-as NAME adds the found lines, in order, as a new dish of that name
    (method and time empty, the type given by --type); a name the catalogue
    has already, or a recipe with no found line, is refused (exit status 1).

EXAMPLES
    printf '2 яйца\n200 мл молока\nсоль по вкусу\n' | tarvela-cli recipe -
    printf '3 яйца\n50 г сыра\n' | tarvela-cli recipe - --save-as "Омлет с сыром"
)"},
      {"diary", R"(USAGE
    tarvela-cli diary add DATE MEAL ITEM:MASS ...
    tarvela-cli diary show [DATE|--week] [--json]
    tarvela-cli diary export-csv FROM TO [-o FILE]
    tarvela-cli diary goals [--kcal N] [--fat N] [--protein N] [--carbohydrates N] [--json]

    The food diary in DIR/usr/diary.sqlite, which the program's «Дневник питания»
    shows. The program and tarvela-cli may use it at the same time.

    add: builds the meal as the calculator does (items as 'meal' takes them:
    NAME:MASS for an ingredient, dish:NAME:MASS for a dish) and keeps it under the
    date (like 2027-01-31) and the meal: Завтрак, Обед, Ужин or Перекус (or
    breakfast, lunch, dinner, snack, in any letter case). Each item keeps its
    name, mass and figures as they are now; later changes of the catalogues do
    not change them.
    show: the day's meals with their items and totals, and the day's shares of
    its goals; DATE is today without one; --week shows the seven days up to
    DATE. --json: {"date", "meals": [{"meal", "items", "totals"}], "totals",
    "goals", "daily"}, totals named as 'meal --json' names them; with --week,
    {"from", "to", "days": [...], "totals"}.
    export-csv: the items of the days FROM to TO (both included) as UTF-8 CSV:
    date,meal,item,kind,mass,fat,water,carbohydrates,protein,kcal, numbers with a
    decimal point; to standard output without -o.
    goals: shows the day's goals (the adult reference intakes until set) and sets
    those given, each a number above 0.

    A damaged diary, or one written by a newer version, is refused (exit status
    1) and left as it is. show, export-csv and goals without options never create
    the file.

EXAMPLES
    tarvela-cli diary add 2027-01-31 Завтрак "Гречка варёная:150" "dish:сырники:150"
    tarvela-cli diary show 2027-01-31
)"},
      {"help", "USAGE\n    tarvela-cli help [COMMAND]\n\nEXAMPLES\n    tarvela-cli help meal\n"},
  };
  return c;
}

}  // namespace

bool has_help(const std::string& command) {
  return commands().count(command) != 0;
}

std::string usage_text() {
  return kUsage;
}

std::string help_text(const std::string& command) {
  if (command.empty()) return kOverview;
  const auto it = commands().find(command);
  return it == commands().end() ? kOverview : it->second;
}

}  // namespace tarvela::cli
