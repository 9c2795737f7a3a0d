#pragma once

#include "files/DeletionGuard.h"

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Why a folder offered to the watched list was not taken.
enum class WatchedFolderError {
    notLocal,        // a dropped address that is not a file on this computer
    missing,         // nothing is there (or a link leads nowhere)
    notAFolder,      // a file
    unreadable,      // a folder Vantry may not list
    homeFolder,      // the home folder itself
    protectedPlace,  // the top of a disk, or a place the deletion guard protects
};

// The sentence a toast shows.
std::string userMessage(WatchedFolderError error);

// Screens a folder before it joins the watched list, so a stale-build
// cleanup never takes a system or personal place for its root: the path is
// resolved (links and "..") and must be a folder Vantry can list, other than
// the home folder, "/" and any place the deletion guard refuses. A folder
// already listed, under its own text or one that resolves to the same
// folder, answers that listed text, so adding it changes nothing. The removal
// funnel still screens every removal on its own.
std::expected<std::string, WatchedFolderError> checkWatchedFolder(std::string_view path, const std::string& home,
                                                                  const std::vector<std::string>& listed,
                                                                  const DeletionGuard::Lists& lists);
std::expected<std::string, WatchedFolderError> checkWatchedFolder(std::string_view path,
                                                                  const std::vector<std::string>& listed);

}  // namespace vantry
