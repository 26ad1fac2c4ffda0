// tarvela-cli's catalogue commands on generated catalogues of 10,000
// ingredients / 2,000 dishes and 100,000 / 20,000 (5 to 15 lines a dish), so
// that the growth shows. Names are two to four Cyrillic words of 20 to 40
// bytes, as real ones are (longer than a string's small buffer). Each command
// runs in-process on files in a temporary folder; each has a baseline that
// moves the same bytes through the file system and does nothing else.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "cli/cli.h"
#include "store/cp1251.h"
#include "store/tables.h"
#include "store/text.h"

namespace fs = std::filesystem;
using namespace tarvela;

namespace {

// Word bank for fresh_name(), kept in UTF-8 as the source is and converted by cp() each time a
// word is drawn.
const char* const kWords[] = {
    "молоко",
    "сыр",
    "твёрдый",
    "пастеризованное",
    "кефир",
    "нежирный",
    "говядина",
    "свинина",
    "отварная",
    "тушёная",
    "жареная",
    "курица",
    "филе",
    "грудка",
    "бедро",
    "картофель",
    "молодой",
    "морковь",
    "свёкла",
    "капуста",
    "белокочанная",
    "цветная",
    "лук",
    "репчатый",
    "зелёный",
    "чеснок",
    "перец",
    "сладкий",
    "красный",
    "горошек",
    "консервированный",
    "фасоль",
    "белая",
    "гречка",
    "ядрица",
    "рис",
    "круглозёрный",
    "пшено",
    "овсяные",
    "хлопья",
    "мука",
    "пшеничная",
    "ржаная",
    "хлеб",
    "батон",
    "нарезной",
    "масло",
    "сливочное",
    "подсолнечное",
    "рафинированное",
    "сметана",
    "жирная",
    "творог",
    "домашний",
    "яйцо",
    "куриное",
    "перепелиное",
    "яблоко",
    "антоновка",
    "груша",
    "слива",
    "вишня",
    "без",
    "косточки",
    "смородина",
    "чёрная",
    "клюква",
    "мёд",
    "цветочный",
    "сахар",
    "песок",
    "соль",
    "поваренная",
    "йодированная",
    "треска",
    "свежемороженая",
    "сельдь",
    "солёная",
    "минтай",
    "судак",
    "окунь",
    "морской",
    "кальмар",
    "креветки",
};

// The conversion's result is dereferenced unchecked, so the argument must be text that
// Windows-1251 can hold; the callers pass only the Cyrillic literals of this benchmark.
std::string cp(const std::string& utf8) {
  return *utf8_to_cp1251(utf8);
}

// A name of two to four words, 20 to 40 bytes in Windows-1251; not yet used.
std::string fresh_name(std::mt19937& rng, std::set<std::string>& used, bool capital) {
  // The upper bound is inclusive, hence the minus one.
  std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> count(2, 4);
  for (;;) {
    std::string name;
    const int n = count(rng);
    for (int k = 0; k < n; ++k) {
      if (k) name += ' ';
      name += cp(kWords[word(rng)]);
    }
    // Windows-1251 takes one byte a letter, so size() counts letters. A name out of range is
    // dropped and drawn again, which uses up random numbers but gives the same names for the same
    // seed.
    if (name.size() < 20 || name.size() > 40) continue;
    if (capital) name = ru_upper(name);
    // Uniqueness is judged on the upper-cased form, because dish lines hold ingredient names
    // upper-cased: two names differing only in case would become one there. One set serves
    // ingredients, dishes and the new import rows, so none of them collide.
    if (used.insert(ru_upper(name)).second) return name;
  }
}

// Draws hundredths and writes them with a decimal comma. Adding 100 and cutting the first digit
// keeps the leading zero: 1205 gives "12" and 105, so "12,05"; 1250 gives "12,50"; 1200 gives
// plain "12".
std::string number(std::mt19937& rng, int max) {
  const int v = std::uniform_int_distribution<int>(0, max * 100)(rng);
  std::string s = std::to_string(v / 100);
  if (v % 100) s += "," + std::to_string(v % 100 + 100).substr(1);
  return s;
}

struct Folder {
  fs::path dir;
  std::string ingred_bytes, bluda_bytes, csv_bytes;
  std::vector<std::string> ingredient_names;  // UTF-8
};

// A data folder holding generated catalogues, made once per size, with the
// CSV an import reads: every ingredient, a tenth of them changed, and 1 %
// new ones.
std::map<int, Folder> made;

const Folder& folder(int ingredients) {
  auto it = made.find(ingredients);
  if (it != made.end()) return it->second;
  Folder f;
  f.dir = fs::temp_directory_path() /
          ("tarvela-bench-cli-" + std::to_string(::getpid()) + "-" + std::to_string(ingredients));
  fs::create_directories(f.dir / "sprav");
  std::mt19937 rng(7);
  std::set<std::string> used;
  const std::string categories[] = {cp("Овощи"), cp("Молочные продукты"), cp("Мясо и птица"),
                                    cp("Крупы"), cp("Рыба и морепродукты")};
  std::vector<TSpravRow> ing, dishes;
  for (int i = 0; i < ingredients; ++i)
    ing.push_back({categories[i % 5], fresh_name(rng, used, false), "0", number(rng, 40),
                   number(rng, 30), number(rng, 80), number(rng, 900), number(rng, 95)});
  std::uniform_int_distribution<int> any(0, ingredients - 1);
  std::uniform_int_distribution<int> lines(5, 15);
  for (int d = 0; d < ingredients / 5; ++d) {
    TSpravRow row{fresh_name(rng, used, true)};
    for (int k = lines(rng); k > 0; --k) {
      row.push_back(ru_upper(ing[static_cast<size_t>(any(rng))][1]));
      row.push_back(number(rng, 300));
    }
    row.insert(row.end(), {cp("Варить"), "30", cp("ПЕРВОЕ")});
    dishes.push_back(std::move(row));
  }
  for (const auto& row : ing) f.ingredient_names.push_back(cp1251_to_utf8(row[1]));
  f.ingred_bytes = serialize_catalogue(ing);
  f.bluda_bytes = serialize_catalogue(dishes);
  write_file_atomic(f.dir / kIngredFile, f.ingred_bytes);
  write_file_atomic(f.dir / kBludaFile, f.bluda_bytes);

  std::vector<TSpravRow> incoming = ing;
  for (size_t i = 0; i < incoming.size(); i += 10) incoming[i][7] = number(rng, 95);
  for (int i = 0; i < ingredients / 100; ++i)
    incoming.push_back({categories[0], fresh_name(rng, used, false), "0", "1", "2", "3", "4", "5"});
  const fs::path source = f.dir / "source";
  fs::create_directories(source / "sprav");
  write_file_atomic(source / kIngredFile, serialize_catalogue(incoming));
  std::ostringstream out, err;
  cli::run({"export-csv", "ingredients", "-o", (f.dir / "in.csv").string()}, source.string(), out,
           err);
  f.csv_bytes = read_file(f.dir / "in.csv");
  return made.emplace(ingredients, std::move(f)).first->second;
}

void count_rows(benchmark::State& state) {
  state.counters["ingredients"] = static_cast<double>(state.range(0));
  state.counters["dishes"] = static_cast<double>(state.range(0) / 5);
}

void run_command(benchmark::State& state, const std::vector<std::string>& args) {
  // On the first use of a size this generates the catalogues, which is why it stands before the
  // timed loop.
  const Folder& f = folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ostringstream out, err;
    const int status = cli::run(args, f.dir.string(), out, err);
    // A failed command is reported with its own error text, so it does not pass for a fast one.
    if (status != cli::kOk) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().size());
  }
  count_rows(state);
}

void BM_Check(benchmark::State& state) {
  run_command(state, {"check"});
}
// Reading both catalogues' bytes.
void BM_CheckBaseline(benchmark::State& state) {
  const Folder& f = folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_file(f.dir / kIngredFile).size());
    benchmark::DoNotOptimize(read_file(f.dir / kBludaFile).size());
  }
  count_rows(state);
}

void BM_ExportIngredients(benchmark::State& state) {
  run_command(state, {"export-csv", "ingredients"});
}
void BM_ExportDishes(benchmark::State& state) {
  run_command(state, {"export-csv", "dishes"});
}
// Nothing is restored between iterations, as a dry run is expected to leave the catalogue alone.
void BM_ImportDryRun(benchmark::State& state) {
  const Folder& f = folder(static_cast<int>(state.range(0)));
  run_command(state, {"import-csv", "ingredients", (f.dir / "in.csv").string(), "--dry-run"});
}

// The import that writes: each run starts from the generated catalogue, so
// that every run changes a tenth of it and adds 1 %.
void BM_ImportWrite(benchmark::State& state) {
  const Folder& f = folder(static_cast<int>(state.range(0)));
  const std::vector<std::string> args = {"import-csv", "ingredients", (f.dir / "in.csv").string()};
  for (auto _ : state) {
    // Putting the original catalogue back is a synced write of its own and must stay out of the
    // import's time.
    state.PauseTiming();
    write_file_atomic(f.dir / kIngredFile, f.ingred_bytes);
    state.ResumeTiming();
    std::ostringstream out, err;
    if (cli::run(args, f.dir.string(), out, err) != cli::kOk)
      state.SkipWithError(err.str().c_str());
  }
  // The last iteration leaves an imported catalogue behind. The dry run and the exports registered
  // later share this folder and would otherwise find the changes already made and 1 % more rows.
  write_file_atomic(f.dir / kIngredFile, f.ingred_bytes);
  count_rows(state);
}
// Reading the CSV and the catalogue, and replacing the catalogue with bytes
// of the same size, synced as the save syncs.
void BM_ImportWriteBaseline(benchmark::State& state) {
  const Folder& f = folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_file(f.dir / "in.csv").size());
    benchmark::DoNotOptimize(read_file(f.dir / kIngredFile).size());
    write_file_atomic(f.dir / kIngredFile, f.ingred_bytes);
  }
  count_rows(state);
}

// A meal of range(0) items over the 10,000 ingredients, each named exactly:
// the growth from 1,000 to 8,000 items shows whether it stays linear (it
// took 1.5 s at 4,000 and 6 s at 8,000 when the calculator totalled the meal
// at every item).
std::vector<std::string> meal_args(int items) {
  const Folder& f = folder(10000);
  std::vector<std::string> args = {"meal"};
  for (int i = 0; i < items; ++i)
    args.push_back(f.ingredient_names[static_cast<size_t>(i * 7) % f.ingredient_names.size()] +
                   ":" + std::to_string(10 + i % 90));
  return args;
}
void BM_Meal(benchmark::State& state) {
  const Folder& f = folder(10000);
  const std::vector<std::string> args = meal_args(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ostringstream out, err;
    if (cli::run(args, f.dir.string(), out, err) != cli::kOk)
      state.SkipWithError(err.str().c_str());
  }
  state.counters["items"] = static_cast<double>(state.range(0));
}
// The same command with one item: loading, the calculator's show and the
// printing, all but the items.
void BM_MealBaseline(benchmark::State& state) {
  const Folder& f = folder(10000);
  const std::vector<std::string> args = meal_args(1);
  for (auto _ : state) {
    std::ostringstream out, err;
    if (cli::run(args, f.dir.string(), out, err) != cli::kOk)
      state.SkipWithError(err.str().c_str());
  }
}

}  // namespace

BENCHMARK(BM_Check)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWriteBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDryRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportIngredients)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Meal)->Arg(1000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MealBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDishes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Written out instead of BENCHMARK_MAIN() because the folders may go only after the last benchmark
// has used them.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [n, f] : made) {
    // With an error code the removal does not throw, so a folder that can't be deleted does not
    // fail the run.
    std::error_code ec;
    fs::remove_all(f.dir, ec);
  }
  return 0;
}
