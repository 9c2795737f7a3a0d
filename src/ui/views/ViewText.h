#pragma once

#include "base/TextCase.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// A view's text from the model's UTF-8 strings.
inline QString viewText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The same for a text the model may not have.
inline std::optional<QString> viewTextIfAny(const std::optional<std::string>& text) {
    return text ? std::optional(viewText(*text)) : std::nullopt;
}

// What a person typed, as the model takes it: UTF-8 without the spaces and
// tabs around it.
inline std::string typedText(const QString& text) {
    return std::string(trimmedHorizontally(text.toStdString()));
}

}  // namespace vantry
