#pragma once

#include <optional>

namespace vantry {

// The platform's button roles the sheets and confirmations name: cancel and
// destructive. Only the destructive role changes a button's look; neither is
// ever the Return default.
enum class ButtonRole { cancel, destructive };

constexpr bool isDestructive(std::optional<ButtonRole> role) {
    return role == ButtonRole::destructive;
}

}  // namespace vantry
