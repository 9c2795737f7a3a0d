#pragma once

#include "base/Outcome.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

// Shows an item selected in the desktop's file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus). Without such
// a file manager, or when it refuses, opens the folder that holds the item
// instead. Unavailable, and nothing tried, when neither a file manager on
// the bus (running or started on demand) nor an application that opens
// folders (inode/directory) is installed; otherwise done once asked. Returns at once; main thread only.
Outcome revealInFileManager(const std::string& path);

// Whether a file manager answers here: org.freedesktop.FileManager1 on the
// session bus (running or started on demand), or an installed application
// the desktop opens folders with (inode/directory). Unavailable, naming "a
// file manager", when neither; done otherwise. Main thread only; asked
// again after a few seconds, so controls built together ask once.
Outcome fileManagerPresence();

// Who answers whether a file manager is here: by default the session bus
// and the desktop's folder opener, as above; a test's desktop in its place;
// an empty one puts the default back. Main thread only.
void setFileManagerProbe(std::function<bool()> probe);

// Why Show in Files is not offered: "No file manager is installed"; nothing
// where one answers.
std::optional<std::string> revealUnavailableReason();

// The words of showing an item in the file manager.
inline constexpr OutcomeAct kRevealAct{"show", "shown"};

}  // namespace vantry
