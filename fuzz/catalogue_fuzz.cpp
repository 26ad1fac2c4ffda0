// The catalogue reader: whatever the bytes, what is read and written reads
// back equal, as an ingredient catalogue (normalised and padded) as well, and
// what the reading skips lies inside the file, in order. A table reading the
// bytes as ingredients holds what normalising and padding the rows gives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_common.h"
#include "store/tables.h"

using namespace tarvela;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<IgnoredText> ignored;
  std::vector<TSpravRow> rows = parse_catalogue(bytes, &ignored);

  size_t end = 0;
  for (const IgnoredText& t : ignored) {
    fuzz::require(t.length > 0 && t.offset >= end && t.offset + t.length <= size,
                  "ignored text out of order or outside the file");
    end = t.offset + t.length;
  }

  const std::string written = serialize_catalogue(rows);
  std::vector<IgnoredText> ignored_again;
  fuzz::require(parse_catalogue(written, &ignored_again) == rows, "written rows read back changed",
                written);
  fuzz::require(ignored_again.empty(), "a written catalogue has text the reading skips", written);

  normalise_ingredients(rows);
  pad_ingredients(rows);
  TSprav table;
  std::vector<IgnoredText> ignored_by_table;
  table.read_text(std::string(bytes), true, &ignored_by_table);
  fuzz::require(table.copy_rows() == rows, "the table's ingredient rows differ from the rules");
  fuzz::require(ignored_by_table == ignored, "the table skipped other text");
  fuzz::require(serialize_catalogue(table) == serialize_catalogue(rows),
                "the table writes other bytes");

  std::vector<TSpravRow> loaded = parse_catalogue(serialize_catalogue(rows));
  normalise_ingredients(loaded);
  pad_ingredients(loaded);
  fuzz::require(loaded == rows, "an ingredient catalogue saved and loaded changed");
  return 0;
}
