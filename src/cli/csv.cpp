#include "cli/csv.h"

#include <algorithm>

namespace tarvela::cli {

CsvReader::CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;  // a byte-order mark from a spreadsheet
}

bool CsvReader::fail(size_t line, const char* message) {
  error_ = {line, message};
  i_ = text_.size();
  return false;
}

bool CsvReader::next(CsvRecord& rec) {
  if (i_ >= text_.size()) return false;
  rec.line = line_;
  size_t count = 0;
  for (;;) {
    if (rec.fields.size() <= count) rec.fields.emplace_back();
    std::string& field = rec.fields[count++];
    field.clear();
    if (i_ < text_.size() && text_[i_] == '"') {  // a comma may end the text
      ++i_;
      for (;;) {
        const size_t quote = text_.find('"', i_);
        if (quote == std::string_view::npos) return fail(rec.line, "unterminated quoted field");
        const std::string_view part = text_.substr(i_, quote - i_);
        line_ += static_cast<size_t>(std::count(part.begin(), part.end(), '\n'));
        field += part;
        i_ = quote + 1;
        if (i_ < text_.size() && text_[i_] == '"') {
          field += '"';
          ++i_;
          continue;
        }
        break;
      }
      if (i_ < text_.size() && text_[i_] != separator_ && text_[i_] != '\r' && text_[i_] != '\n')
        return fail(line_, "text after a closing quote");
    } else {
      const char stops[] = {separator_, '\r', '\n', '\0'};
      const size_t end = std::min(text_.find_first_of(stops, i_), text_.size());
      const std::string_view part = text_.substr(i_, end - i_);
      if (part.find('"') != std::string_view::npos)
        return fail(line_, "a quote inside an unquoted field");
      field += part;
      i_ = end;
    }
    if (i_ >= text_.size()) break;
    if (text_[i_] == separator_) {
      ++i_;
      continue;
    }
    if (text_[i_] == '\r') ++i_;
    if (i_ < text_.size() && text_[i_] == '\n') ++i_;
    ++line_;
    break;
  }
  rec.fields.resize(count);
  return true;
}

std::vector<CsvRecord> read_csv(std::string_view text, CsvError* error) {
  std::vector<CsvRecord> records;
  CsvReader reader(text);
  CsvRecord rec;
  while (reader.next(rec)) records.push_back(rec);
  if (error && reader.error()) *error = *reader.error();
  return records;
}

std::string csv_field(std::string_view field, char separator) {
  const char specials[] = {separator, '"', '\r', '\n', '\0'};
  if (field.find_first_of(specials) == std::string_view::npos) return std::string(field);
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string csv_line(const std::vector<std::string>& fields, char separator) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += separator;
    out += csv_field(fields[i], separator);
  }
  out += "\r\n";
  return out;
}

char detect_separator(std::string_view text) {
  const std::string_view first = text.substr(0, text.find('\n'));
  return std::count(first.begin(), first.end(), ';') > std::count(first.begin(), first.end(), ',')
             ? ';'
             : ',';
}

}  // namespace tarvela::cli
