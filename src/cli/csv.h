#pragma once

// RFC 4180 CSV: fields separated by ",", records by CR LF (a lone LF is
// accepted on reading), a field quoted with '"' when it holds a comma, a
// quote or a line break, a quote inside doubled.

#include <string>
#include <string_view>
#include <vector>

namespace tarvela::cli {

struct CsvRecord {
  std::vector<std::string> fields;
  size_t line = 0;  // the line the record starts on, from 1
};

struct CsvError {
  size_t line;
  std::string message;
};

// Reads the whole text; on malformed input (a quote inside an unquoted field,
// an unterminated quote) fills error and returns what was read before it.
std::vector<CsvRecord> read_csv(std::string_view text, CsvError* error);

std::string csv_field(std::string_view field);
std::string csv_line(const std::vector<std::string>& fields);

}  // namespace tarvela::cli
