// The patcher's texts are UTF-8 with "\r\n" line breaks; Qt's widgets break on "\n".
#pragma once

#include <QString>
#include <string>

namespace patcher {

inline QString to_qt_text(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace patcher
