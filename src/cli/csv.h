#pragma once

// RFC 4180 CSV: fields separated by ",", records by CR LF (a lone LF is
// accepted on reading), a field quoted with '"' when it holds a comma, a
// quote or a line break, a quote inside doubled. The separator may be ";"
// instead, as spreadsheets write CSV where the decimal mark is a comma.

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

// Reads a text record by record. A record read into the same CsvRecord as
// the one before reuses its storage, so that a large file costs no allocation
// a field.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text, char separator = ',');
  // False at the end of the text, and on malformed input (a quote inside an
  // unquoted field, an unterminated quote), which error() then describes.
  bool next(CsvRecord& record);
  const CsvError* error() const { return error_.message.empty() ? nullptr : &error_; }

 private:
  bool fail(size_t line, const char* message);

  std::string_view text_;
  char separator_;
  size_t i_ = 0, line_ = 1;
  CsvError error_{0, ""};
};

// Reads the whole text; on malformed input fills error and returns what was
// read before it.
std::vector<CsvRecord> read_csv(std::string_view text, CsvError* error);

std::string csv_field(std::string_view field, char separator = ',');
std::string csv_line(const std::vector<std::string>& fields, char separator = ',');

// The separator of a text, told from its first line: ";" when that holds
// more of them than commas (a Russian-locale spreadsheet), else ",".
char detect_separator(std::string_view text);

}  // namespace tarvela::cli
