#pragma once

#include <optional>
#include <string>

namespace vantry {

// Puts plain text on the clipboard in place of what was there. A secret is
// marked so that clipboard managers do not keep it in their history.
void copyPlainText(const std::string& text, bool secret = false);

// The clipboard's plain text; nothing when it holds no text (an image alone).
std::optional<std::string> pasteboardPlainText();

// Empties the clipboard.
void clearPasteboard();

}  // namespace vantry
