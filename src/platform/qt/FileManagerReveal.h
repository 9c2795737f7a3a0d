#pragma once

#include <string>

namespace vantry {

// Shows an item selected in the desktop's file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus). Without such
// a file manager, or when it refuses, opens the folder that holds the item
// instead. Returns at once; main thread only.
void revealInFileManager(const std::string& path);

}  // namespace vantry
