#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/sprav.h"

namespace tarvela {

// The catalogue text format of ingred.dat and bluda.dat: fields separated by
// "|", records ended by "#"; line breaks carry no meaning. TSprav::read_text
// reads it into a table.
// What the reading skips goes to *ignored when it is given.
std::vector<TSpravRow> parse_catalogue(std::string_view bytes,
                                       std::vector<IgnoredText>* ignored = nullptr);
std::string serialize_catalogue(const std::vector<TSpravRow>& rows);
std::string serialize_catalogue(const TSprav& table);
// Empty numeric fields become "0" and "." becomes "," from field 2 on.
void normalise_ingredients(std::vector<TSpravRow>& rows);
// Ingredient rows shorter than 8 fields gain "0" fields, so that no window
// reads past the end of a row.
void pad_ingredients(std::vector<TSpravRow>& rows);

}  // namespace tarvela
