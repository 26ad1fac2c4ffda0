/*
 * Converts one byte to one UTF-16 unit and back, so lengths match both ways; a failed conversion
 * gives up the whole text instead of substituting characters.
 */
#include "qt/convert.h"

#include "store/cp1251.h"

namespace tarvela::qt {

QString to_q(std::string_view cp1251) {
  // The buffer starts unset, so the loop has to write all size() units.
  QString out(static_cast<qsizetype>(cp1251.size()), Qt::Uninitialized);
  QChar* d = out.data();
  for (size_t i = 0; i < cp1251.size(); ++i)
    d[i] = QChar(cp1251_to_unicode(static_cast<unsigned char>(cp1251[i])));
  return out;
}

std::optional<std::string> from_q(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar c : text) {
    const int b = unicode_to_cp1251(c.unicode());
    if (b < 0) return std::nullopt;
    out += static_cast<char>(b);
  }
  return out;
}

std::optional<char> char_from_q(QChar c) {
  const int b = unicode_to_cp1251(c.unicode());
  if (b < 0) return std::nullopt;
  return static_cast<char>(b);
}

}  // namespace tarvela::qt
