#pragma once

#include <string>

namespace vantry {

// Puts plain text on the clipboard in place of what was there. A secret is
// marked so that clipboard managers do not keep it in their history.
void copyPlainText(const std::string& text, bool secret = false);

}  // namespace vantry
