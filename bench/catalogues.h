#pragma once

// Generated catalogues for the window benchmarks: ingredients with realistic
// names and random values, and dishes of 5 to 15 lines of them.

#include <cstdint>
#include <string>
#include <vector>

#include "names.h"
#include "store/literal.h"
#include "store/tables.h"

namespace tarvela::bench {

// A small deterministic generator, so that every run measures the same catalogues.
struct Lcg {
  uint64_t state = 0x2545F4914F6CDD1DULL;
  uint32_t next(uint32_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>((state >> 33) % bound);
  }
};

inline std::string decimal(Lcg& rng, uint32_t whole) {
  return std::to_string(rng.next(whole)) + "," + std::to_string(rng.next(100));
}

// Fills both global tables.
inline void make_catalogues(int ingredients, int dishes) {
  Lcg rng;
  std::vector<TSpravRow> ingredient_rows;
  ingredient_rows.reserve(static_cast<size_t>(ingredients));
  for (int i = 0; i < ingredients; ++i)
    ingredient_rows.push_back({std::string("Категория "_cp) + std::to_string(i % 40),
                               realistic_name_numbered(i), "0", decimal(rng, 40), decimal(rng, 30),
                               decimal(rng, 80), std::to_string(rng.next(900)), decimal(rng, 100)});
  ingred_sprav.assign(ingredient_rows);

  std::vector<TSpravRow> dish_rows;
  dish_rows.reserve(static_cast<size_t>(dishes));
  for (int d = 0; d < dishes; ++d) {
    TSpravRow row{realistic_name_numbered(d * 7 + 3)};
    const uint32_t lines = 5 + rng.next(11);
    for (uint32_t l = 0; l < lines; ++l) {
      row.push_back(
          realistic_name_numbered(static_cast<int>(rng.next(static_cast<uint32_t>(ingredients)))));
      row.push_back(std::to_string(1 + rng.next(500)));
    }
    row.push_back(std::string("Варить до готовности."_cp));
    row.push_back(std::to_string(5 + rng.next(120)));
    row.push_back(std::string("ТИП "_cp) + std::to_string(d % 12));
    dish_rows.push_back(std::move(row));
  }
  bluda_sprav.assign(dish_rows);
}

// The generated catalogues of the window benchmarks (100,000 ingredients,
// 20,000 dishes) for one benchmark's run, emptied after it.
struct ScopedCatalogues {
  explicit ScopedCatalogues(int ingredients = 100'000, int dishes = 20'000) {
    make_catalogues(ingredients, dishes);
  }
  ~ScopedCatalogues() {
    ingred_sprav.clear();
    bluda_sprav.clear();
  }
  ScopedCatalogues(const ScopedCatalogues&) = delete;
  ScopedCatalogues& operator=(const ScopedCatalogues&) = delete;
};

}  // namespace tarvela::bench
