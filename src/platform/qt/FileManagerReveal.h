#pragma once

#include "base/Outcome.h"

#include <string>

namespace vantry {

// Shows an item selected in the desktop's file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus). Without such
// a file manager, or when it refuses, opens the folder that holds the item
// instead. Unavailable, and nothing tried, when neither a file manager on
// the bus (running or started on demand) nor an application that opens
// folders (inode/directory) is installed; otherwise done once asked. Returns at once; main thread only.
Outcome revealInFileManager(const std::string& path);

// The words of showing an item in the file manager.
inline constexpr OutcomeAct kRevealAct{"show", "shown"};

}  // namespace vantry
