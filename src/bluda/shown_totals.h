#pragma once

#include "store/totals.h"

namespace tarvela {

// The dish window and the calculator show their six totals in value labels of
// the same names: Label8 the mass, then fat, protein, carbohydrates, water and
// kilocalories in Label10, Label11, Label13, Label17 and Label16.
template <typename Window>
Totals shown_totals(const Window& w) {
  return {w.Label8.Caption(),  w.Label10.Caption(), w.Label11.Caption(),
          w.Label13.Caption(), w.Label17.Caption(), w.Label16.Caption()};
}

}  // namespace tarvela
