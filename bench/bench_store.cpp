// Loads and saves of a large generated catalogue (100,000 ingredients, 20,000 dishes of 10 lines),
// each set against a plain read or write of the same bytes in the same run. The load that counts
// is the one in a fresh process (BM_Fresh): each turn starts this program anew, as a start-up does.
// After the run a table gives every operation's time and its ratio to that plain read or write. The
// save syncs its file to the disk, and so does the plain write it is set against; "no fsync" is the
// same work without the sync (serialising plus a plain write), set against a plain write without
// one.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/literal.h"
#include "store/tables.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace tarvela;

constexpr int kIngredients = 100'000;
constexpr int kDishes = 20'000;
constexpr int kLinesPerDish = 10;

// --- the generated catalogue ----------------------------------------------------

const std::string_view kCategories[] = {"Молочные продукты"_cp,
                                        "Мясо"_cp,
                                        "Птица"_cp,
                                        "Рыба и морепродукты"_cp,
                                        "Крупы"_cp,
                                        "Овощи"_cp,
                                        "Фрукты"_cp,
                                        "Ягоды"_cp,
                                        "Хлеб и выпечка"_cp,
                                        "Орехи"_cp,
                                        "Масла"_cp,
                                        "Кондитерские изделия"_cp,
                                        "Напитки"_cp,
                                        "Бобовые"_cp,
                                        "Грибы"_cp,
                                        "Специи"_cp};
const std::string_view kFoods[] = {
    "Молоко"_cp,   "Сыр"_cp,    "Творог"_cp,       "Кефир"_cp,     "Говядина"_cp, "Свинина"_cp,
    "Баранина"_cp, "Курица"_cp, "Индейка"_cp,      "Треска"_cp,    "Сёмга"_cp,    "Гречка"_cp,
    "Рис"_cp,      "Пшено"_cp,  "Овсянка"_cp,      "Картофель"_cp, "Морковь"_cp,  "Свёкла"_cp,
    "Капуста"_cp,  "Лук"_cp,    "Яблоко"_cp,       "Груша"_cp,     "Клюква"_cp,   "Смородина"_cp,
    "Хлеб"_cp,     "Батон"_cp,  "Грецкий орех"_cp, "Фундук"_cp,    "Масло"_cp,    "Печенье"_cp,
    "Горох"_cp,    "Фасоль"_cp, "Шампиньоны"_cp,   "Укроп"_cp};
const std::string_view kKinds[] = {
    "сырой"_cp,    "отварной"_cp,   "жареный"_cp,      "тушёный"_cp, "запечённый"_cp,
    "копчёный"_cp, "солёный"_cp,    "замороженный"_cp, "сушёный"_cp, "консервированный"_cp,
    "домашний"_cp, "фермерский"_cp, "обезжиренный"_cp, "цельный"_cp, "очищенный"_cp};
const std::string_view kGrades[] = {
    "высший сорт"_cp, "первый сорт"_cp, "без кожи"_cp, "на кости"_cp, "в собственном соку"_cp,
    "2,5%"_cp,        "3,2%"_cp,        "ГОСТ"_cp,     "весовой"_cp};
const std::string_view kDishNames[] = {
    "Борщ"_cp,    "Щи"_cp,   "Гречневая каша"_cp, "Сырники"_cp, "Пельмени"_cp, "Винегрет"_cp,
    "Котлеты"_cp, "Плов"_cp, "Оливье"_cp,         "Голубцы"_cp, "Солянка"_cp,  "Блины"_cp};
const std::string_view kMethods[] = {"Варка"_cp,     "Жарка"_cp,   "Тушение"_cp,
                                     "Запекание"_cp, "На пару"_cp, "Без обработки"_cp};
const std::string_view kTypes[] = {"Первое"_cp, "Второе"_cp,  "Салат"_cp,  "Гарнир"_cp,
                                   "Десерт"_cp, "Закуска"_cp, "Напиток"_cp};

template <typename T, size_t N>
const T& pick(const T (&items)[N], std::mt19937& rng) {
  return items[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

// A decimal-comma number with up to `decimals` fraction digits, as the catalogue stores it.
std::string number(std::mt19937& rng, int max, int decimals) {
  int scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const int v = std::uniform_int_distribution<int>(0, max * scale)(rng);
  std::string s = std::to_string(v / scale);
  int frac = v % scale;
  if (frac != 0) {
    std::string digits = std::to_string(frac + scale).substr(1);
    while (digits.back() == '0') digits.pop_back();
    s += ',' + digits;
  }
  return s;
}

std::vector<TSpravRow> make_ingredients() {
  std::mt19937 rng(2024);
  std::vector<TSpravRow> rows;
  rows.reserve(kIngredients);
  for (int i = 0; i < kIngredients; ++i) {
    std::string name(pick(kFoods, rng));
    name += ' ';
    name += pick(kKinds, rng);
    if (i % 3 != 0) {
      name += ", ";
      name += pick(kGrades, rng);
    }
    name += " \xB9" + std::to_string(i + 1);  // "№": the names stay distinct
    rows.push_back({std::string(pick(kCategories, rng)), std::move(name), "0", number(rng, 40, 1),
                    number(rng, 30, 1), number(rng, 80, 2), number(rng, 900, 0),
                    number(rng, 95, 1)});
  }
  return rows;
}

std::vector<TSpravRow> make_dishes(const std::vector<TSpravRow>& ingredients) {
  std::mt19937 rng(1917);
  std::uniform_int_distribution<size_t> any(0, ingredients.size() - 1);
  std::vector<TSpravRow> rows;
  rows.reserve(kDishes);
  for (int i = 0; i < kDishes; ++i) {
    TSpravRow row;
    row.reserve(4 + 2 * kLinesPerDish);
    row.push_back(std::string(pick(kDishNames, rng)) + ' ' + std::string(pick(kKinds, rng)) +
                  " \xB9" + std::to_string(i + 1));
    for (int k = 0; k < kLinesPerDish; ++k) {
      row.push_back(ingredients[any(rng)][1]);
      row.push_back(number(rng, 300, 1));
    }
    row.push_back(std::string(pick(kMethods, rng)));
    row.push_back(std::to_string(std::uniform_int_distribution<int>(5, 180)(rng)));
    row.push_back(std::string(pick(kTypes, rng)));
    rows.push_back(std::move(row));
  }
  return rows;
}

// --- plain file access, the yardsticks -----------------------------------------------

std::string plain_read(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string());
  struct stat st {};
  ::fstat(fd, &st);
  std::string out(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n <= 0) throw std::runtime_error("cannot read " + path.string());
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return out;
}

// synced: the bytes are on the disk before it returns, as a save's are.
void plain_write(const fs::path& path, std::string_view bytes, bool synced) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("cannot write " + path.string());
    done += static_cast<size_t>(n);
  }
  if (synced && ::fsync(fd) != 0) throw std::runtime_error("cannot sync " + path.string());
  if (::close(fd) != 0) throw std::runtime_error("cannot close " + path.string());
}

// The program folder of the run, with both catalogues written once.
struct Folder {
  Folder() {
    path = fs::temp_directory_path() / ("tarvela-bench-" + std::to_string(::getpid()));
    fs::create_directories(path / "sprav");
    prog_path = path;
    ingredients = make_ingredients();
    dishes = make_dishes(ingredients);
    plain_write(path / kIngredFile, serialize_catalogue(ingredients), false);
    plain_write(path / kBludaFile, serialize_catalogue(dishes), false);
    LoadIngred();
    LoadBluda();
    if (ingred_sprav.copy_rows() != ingredients || bluda_sprav.copy_rows() != dishes)
      throw std::runtime_error("the catalogue does not load back as generated");
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
  std::vector<TSpravRow> ingredients, dishes;
};

Folder& folder() {
  static Folder f;
  return f;
}

size_t file_size(const char* rel) {
  return fs::file_size(folder().path / rel);
}

// --- the benchmarks ----------------------------------------------------------------

void BM_PlainRead(benchmark::State& state, const char* rel) {
  const fs::path path = folder().path / rel;
  for (auto _ : state) benchmark::DoNotOptimize(plain_read(path));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file_size(rel)));
}

// The table a load replaces is emptied outside the timing: freeing the rows
// the last load made is not this load's work.
void BM_Load(benchmark::State& state, const char* rel, TSprav& table, void (*load)()) {
  folder();
  for (auto _ : state) {
    state.PauseTiming();
    table.clear();
    state.ResumeTiming();
    load();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file_size(rel)));
}

// The same bytes written and synced, as a save writes and syncs them; unsynced
// for the save's work less the fsync.
void BM_PlainWrite(benchmark::State& state, const char* rel, bool synced) {
  const std::string bytes = plain_read(folder().path / rel);
  const fs::path path = folder().path / "sprav/plain.dat";
  for (auto _ : state) plain_write(path, bytes, synced);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_Save(benchmark::State& state, const char* rel, TSprav& table, void (*save)()) {
  folder();
  table.set_load_state(LoadState::Loaded);
  for (auto _ : state) save();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file_size(rel)));
}

// The save's work less the fsync: serialise the table, write the bytes plainly.
void BM_SaveNoFsync(benchmark::State& state, const char* rel, const TSprav& table) {
  const fs::path path = folder().path / "sprav/nofsync.dat";
  for (auto _ : state) plain_write(path, serialize_catalogue(table), false);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file_size(rel)));
}

void BM_Serialize(benchmark::State& state, const TSprav& table) {
  folder();
  for (auto _ : state) benchmark::DoNotOptimize(serialize_catalogue(table));
}

void BM_Parse(benchmark::State& state, const char* rel) {
  const std::string bytes = plain_read(folder().path / rel);
  std::vector<TSpravRow> rows;
  for (auto _ : state) {
    state.PauseTiming();
    rows = {};  // freed outside the timing, as in BM_Load
    state.ResumeTiming();
    rows = parse_catalogue(bytes);
    benchmark::DoNotOptimize(rows.data());
  }
}

// --- a fresh process each time ---------------------------------------------------------
// A loop keeps the file's bytes in the CPU's caches and the heap's pages mapped from one turn to
// the next, which a start-up never has. Here every turn starts this program anew ("--fresh"),
// which times the one operation alone and writes the nanoseconds it took to its output.

int fresh_child(const char* what, const char* dir) {
  const auto start = std::chrono::steady_clock::now();
  if (std::strcmp(what, "read-ingred") == 0) {
    benchmark::DoNotOptimize(plain_read(fs::path(dir) / kIngredFile));
  } else if (std::strcmp(what, "read-bluda") == 0) {
    benchmark::DoNotOptimize(plain_read(fs::path(dir) / kBludaFile));
  } else {
    prog_path = dir;
    if (std::strcmp(what, "load-ingred") == 0)
      LoadIngred();
    else
      LoadBluda();
  }
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now() - start);
  std::printf("%lld\n", static_cast<long long>(ns.count()));
  return 0;
}

void BM_Fresh(benchmark::State& state, const char* what, const char* rel) {
  const std::string dir = folder().path.string();
  for (auto _ : state) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>("bench_store"), const_cast<char*>("--fresh"),
                    const_cast<char*>(what), const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid = 0;
    const int err = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buf[64];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (err == 0) ::waitpid(pid, &status, 0);
    if (err != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
      state.SkipWithError("the fresh process failed");
      break;
    }
    state.SetIterationTime(std::stod(text) * 1e-9);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file_size(rel)));
}

// The machine is shared, so each figure is the median of five repetitions.
#define STORE_BENCH(name, ...)         \
  BENCHMARK_CAPTURE(name, __VA_ARGS__) \
      ->Unit(benchmark::kMillisecond)  \
      ->UseRealTime()                  \
      ->Repetitions(5)                 \
      ->ReportAggregatesOnly(true)

#define FRESH_BENCH(name, ...)         \
  BENCHMARK_CAPTURE(name, __VA_ARGS__) \
      ->Unit(benchmark::kMillisecond)  \
      ->UseManualTime()                \
      ->Iterations(20)                 \
      ->Repetitions(5)                 \
      ->ReportAggregatesOnly(true)

FRESH_BENCH(BM_Fresh, read_ingred, "read-ingred", kIngredFile);
FRESH_BENCH(BM_Fresh, LoadIngred, "load-ingred", kIngredFile);
FRESH_BENCH(BM_Fresh, read_bluda, "read-bluda", kBludaFile);
FRESH_BENCH(BM_Fresh, LoadBluda, "load-bluda", kBludaFile);
STORE_BENCH(BM_PlainRead, ingred, kIngredFile);
STORE_BENCH(BM_Load, LoadIngred, kIngredFile, ingred_sprav, LoadIngred);
STORE_BENCH(BM_Parse, ingred, kIngredFile);
STORE_BENCH(BM_PlainRead, bluda, kBludaFile);
STORE_BENCH(BM_Load, LoadBluda, kBludaFile, bluda_sprav, LoadBluda);
STORE_BENCH(BM_Parse, bluda, kBludaFile);
STORE_BENCH(BM_PlainWrite, ingred, kIngredFile, true);
STORE_BENCH(BM_PlainWrite, ingred_unsynced, kIngredFile, false);
STORE_BENCH(BM_Save, SaveIngred, kIngredFile, ingred_sprav, SaveIngred);
STORE_BENCH(BM_SaveNoFsync, SaveIngred, kIngredFile, ingred_sprav);
STORE_BENCH(BM_Serialize, ingred, ingred_sprav);
STORE_BENCH(BM_PlainWrite, bluda, kBludaFile, true);
STORE_BENCH(BM_PlainWrite, bluda_unsynced, kBludaFile, false);
STORE_BENCH(BM_Save, SaveBluda, kBludaFile, bluda_sprav, SaveBluda);
STORE_BENCH(BM_SaveNoFsync, SaveBluda, kBludaFile, bluda_sprav);
STORE_BENCH(BM_Serialize, bluda, bluda_sprav);

// Collects each benchmark's time per iteration (the median when repeated) for
// the table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
        ms[run.run_name.str()] = run.GetAdjustedRealTime();  // in milliseconds
      else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        ms[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> ms;
};

void print_ratios(const std::map<std::string, double>& ms) {
  const auto time = [&](const std::string& name) {
    for (const char* suffix : {"/repeats:5/real_time", "/iterations:20/repeats:5/manual_time"}) {
      const auto it = ms.find(name + suffix);
      if (it != ms.end()) return it->second;
    }
    return -1.0;
  };
  struct Line {
    const char* what;
    std::string op, base;
  };
  const Line lines[] = {
      {"LoadIngred, fresh process", "BM_Fresh/LoadIngred", "BM_Fresh/read_ingred"},
      {"LoadBluda, fresh process", "BM_Fresh/LoadBluda", "BM_Fresh/read_bluda"},
      {"LoadIngred", "BM_Load/LoadIngred", "BM_PlainRead/ingred"},
      {"LoadBluda", "BM_Load/LoadBluda", "BM_PlainRead/bluda"},
      {"SaveIngred (with fsync)", "BM_Save/SaveIngred", "BM_PlainWrite/ingred"},
      {"SaveIngred (no fsync)", "BM_SaveNoFsync/SaveIngred", "BM_PlainWrite/ingred_unsynced"},
      {"SaveBluda (with fsync)", "BM_Save/SaveBluda", "BM_PlainWrite/bluda"},
      {"SaveBluda (no fsync)", "BM_SaveNoFsync/SaveBluda", "BM_PlainWrite/bluda_unsynced"},
  };
  std::printf("\n%-28s %10s %12s %8s  (goal: 3x)\n", "operation", "time ms", "plain ms", "ratio");
  for (const auto& l : lines) {
    const double op = time(l.op), base = time(l.base);
    if (op < 0 || base <= 0) continue;
    std::printf("%-28s %10.2f %12.2f %7.2fx\n", l.what, op, base, op / base);
  }
  std::printf("files: ingred.dat %zu bytes (%d rows), bluda.dat %zu bytes (%d rows)\n",
              file_size(kIngredFile), kIngredients, file_size(kBludaFile), kDishes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--fresh") == 0) return fresh_child(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter.ms);
  benchmark::Shutdown();
  return 0;
}
