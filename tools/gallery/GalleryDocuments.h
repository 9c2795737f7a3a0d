#pragma once

#include <string>

namespace vantry {

// Puts in the gallery's computer's home what its user made and fetched:
// pictures and screen captures in ~/Pictures, PDF documents and notes in
// ~/Documents, an archive, a table and a copy of a guide in ~/Downloads.
// Drawn here rather than kept as files, so each is a real picture, PDF or
// tar archive of a few kilobytes. Needs the GUI application.
void writeGalleryDocuments(const std::string& home);

}  // namespace vantry
