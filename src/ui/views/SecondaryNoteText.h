#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace vantry {

class KitText;

// The muted note of an empty state or a status line: the title (callout)
// and, only when there is one, the detail (subheadline), both "ink-muted"
// and wrapping. The caller stacks them; nothing wraps the two together.
// Callers pass translated text, or data shown as it is.
struct SecondaryNoteText {
    static std::vector<KitText*> make(const QString& title, const std::optional<QString>& detail = std::nullopt);
};

}  // namespace vantry
