#include "model/MacModelName.h"

#include "base/Text.h"

namespace vantry {

MacModelName MacModelName::fromProductName(const std::optional<std::string>& productName) {
    if (!productName || productName->empty()) return {"This Computer", std::nullopt};
    const std::string& name = *productName;
    const auto open = name.find('(');
    const auto close = name.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open) return {name, std::nullopt};
    std::string family = trimmed(std::string_view(name).substr(0, open), " \t");
    std::string variant = trimmed(std::string_view(name).substr(open + 1, close - open - 1), " \t");
    MacModelName model;
    model.family = family.empty() ? name : std::move(family);
    if (!variant.empty()) model.variant = std::move(variant);
    return model;
}

}  // namespace vantry
