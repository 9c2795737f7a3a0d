#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The user's own documents: a Documents tree the tool writes under the build
// folder (drafts, byte-identical copies, loose files) looked through for
// real, this machine's ~/Documents when it holds files, and two real PDFs
// side by side on the versions page; a Downloads category and the
// screenshots page (this machine's captures, else written ones).
std::vector<Screen> diskDocumentsScreens();

}  // namespace vantry
