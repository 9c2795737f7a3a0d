#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The user's own documents: a Documents tree the tool writes under the build
// folder (drafts, byte-identical copies, loose files) looked through for
// real, the gallery's computer's ~/Documents, and two of its PDFs side by
// side on the versions page; a Downloads category and the screenshots page
// (its captures).
std::vector<Screen> diskDocumentsScreens();

}  // namespace vantry
