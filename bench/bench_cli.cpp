// check, export-csv and import-csv --dry-run of tarvela-cli on catalogues of
// 10,000 ingredients / 2,000 dishes and 100,000 / 20,000 (10 lines a dish), so
// that the growth shows. Each command runs in-process on files in a temp folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "cli/cli.h"
#include "store/literal.h"
#include "store/tables.h"

namespace fs = std::filesystem;
using namespace tarvela;

namespace {

std::string number(std::mt19937& rng, int max) {
  const int v = std::uniform_int_distribution<int>(0, max * 100)(rng);
  std::string s = std::to_string(v / 100);
  if (v % 100) s += "," + std::to_string(v % 100 + 100).substr(1);
  return s;
}

// A portable folder holding generated catalogues, made once per size.
const fs::path& folder(int ingredients) {
  static std::map<int, fs::path> made;
  auto it = made.find(ingredients);
  if (it != made.end()) return it->second;
  const fs::path dir =
      fs::temp_directory_path() /
      ("tarvela-bench-cli-" + std::to_string(::getpid()) + "-" + std::to_string(ingredients));
  fs::create_directories(dir / "sprav");
  std::mt19937 rng(7);
  std::vector<TSpravRow> ing, dishes;
  for (int i = 0; i < ingredients; ++i)
    ing.push_back({std::string("Овощи"_cp), std::string("Продукт №"_cp) + std::to_string(i + 1),
                   "0", number(rng, 40), number(rng, 30), number(rng, 80), number(rng, 900),
                   number(rng, 95)});
  std::uniform_int_distribution<int> any(0, ingredients - 1);
  for (int d = 0; d < ingredients / 5; ++d) {
    TSpravRow row{std::string("БЛЮДО №"_cp) + std::to_string(d + 1)};
    for (int k = 0; k < 10; ++k) {
      row.push_back(ing[static_cast<size_t>(any(rng))][1]);
      row.push_back(number(rng, 300));
    }
    row.insert(row.end(), {std::string("Варить"_cp), "30", std::string("ПЕРВОЕ"_cp)});
    dishes.push_back(std::move(row));
  }
  write_file_atomic(dir / kIngredFile, serialize_catalogue(ing));
  write_file_atomic(dir / kBludaFile, serialize_catalogue(dishes));
  std::ostringstream csv, err;
  cli::run({"export-csv", "ingredients", "-o", (dir / "in.csv").string()}, dir.string(), csv, err);
  return made.emplace(ingredients, dir).first->second;
}

void run_command(benchmark::State& state, const std::vector<std::string>& args) {
  const fs::path& dir = folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ostringstream out, err;
    const int status = cli::run(args, dir.string(), out, err);
    if (status != cli::kOk) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().size());
  }
  state.counters["ingredients"] = static_cast<double>(state.range(0));
  state.counters["dishes"] = static_cast<double>(state.range(0) / 5);
}

void BM_Check(benchmark::State& state) {
  run_command(state, {"check"});
}
void BM_ExportIngredients(benchmark::State& state) {
  run_command(state, {"export-csv", "ingredients"});
}
void BM_ExportDishes(benchmark::State& state) {
  run_command(state, {"export-csv", "dishes"});
}
void BM_ImportDryRun(benchmark::State& state) {
  const fs::path& dir = folder(static_cast<int>(state.range(0)));
  run_command(state, {"import-csv", "ingredients", (dir / "in.csv").string(), "--dry-run"});
}

}  // namespace

BENCHMARK(BM_Check)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportIngredients)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDishes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDryRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int n : {10000, 100000}) {
    std::error_code ec;
    fs::remove_all(folder(n), ec);
  }
  return 0;
}
