#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace tarvela::qt {

// The model's Windows-1251 text <-> Qt's Unicode, through the store's table.
QString to_q(std::string_view cp1251);
// nullopt when the text holds a character Windows-1251 cannot hold.
std::optional<std::string> from_q(const QString& text);
// One typed character as a Windows-1251 byte; nullopt when there is none.
std::optional<char> char_from_q(QChar c);

}  // namespace tarvela::qt
