#pragma once

#include <QString>

#include <string_view>

namespace vantry {

// A view's text from the model's UTF-8 strings.
inline QString viewText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vantry
