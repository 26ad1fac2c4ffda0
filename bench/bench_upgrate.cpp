// One press of "Обновить" with 10,000 ingredients and 2,000 dishes, against a loopback server that
// answers every request at once: the figures are the window's and the client's own cost per
// record (building the message, the request, the round trip on a reused connection, the reply).

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "store/literal.h"
#include "store/tables.h"
#include "ui/application.h"
#include "upgrate/upgrate_unit.h"

#include "instant_server.h"

namespace {

using namespace tarvela;

constexpr int kIngredients = 10'000;
constexpr int kDishes = 2'000;

// Shaped like the shipped catalogues: two-word Russian names, decimal commas, and an empty
// reserved field in every tenth ingredient, as the ingredient window leaves it.
void fill_catalogues() {
  std::vector<TSpravRow> ingredients;
  ingredients.reserve(kIngredients);
  for (int i = 0; i < kIngredients; ++i) {
    ingredients.push_back({std::string("Молочные продукты"_cp),
                           std::string("молоко коровье "_cp) + std::to_string(i),
                           i % 10 == 0 ? "" : "0", "3,2", "2,8", "4,7", "58", "88,5"});
  }
  ingred_sprav.assign(ingredients);

  std::vector<TSpravRow> dishes;
  dishes.reserve(kDishes);
  for (int d = 0; d < kDishes; ++d) {
    TSpravRow row{std::string("БОРЩ УКРАИНСКИЙ "_cp) + std::to_string(d)};
    for (int k = 0; k < 6; ++k) {
      row.push_back(std::string("МОЛОКО КОРОВЬЕ "_cp) + std::to_string(d * 6 + k));
      row.push_back("150,5");
    }
    row.push_back(std::string("Варить на медленном огне, затем настоять под крышкой."_cp));
    row.push_back("90");
    row.push_back(std::string("ПЕРВЫЕ БЛЮДА"_cp));
    dishes.push_back(std::move(row));
  }
  bluda_sprav.assign(dishes);
}

void BM_UploadBothCatalogues(benchmark::State& state) {
  InstantServer server;
  Tupgrate_form form;
  form.exchange_host = server.host_port();
  fill_catalogues();
  constexpr long kPerUpload = kIngredients + kDishes;
  for (auto _ : state) {
    const long before = server.requests();
    form.BitBtn1Click();
    if (server.requests() - before != kPerUpload) {
      state.SkipWithError("the upload did not send every record");
      break;
    }
  }
  const auto n = static_cast<double>(state.iterations() * kPerUpload);
  state.counters["requests"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["per_request"] =
      benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UploadBothCatalogues)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
