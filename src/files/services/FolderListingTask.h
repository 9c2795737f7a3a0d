#pragma once

#include "files/FolderListing.h"

#include <QCoroTask>

#include <string>

namespace vantry {

// The folder's listing, made on a background thread; the caller resumes on
// its own thread with the result.
QCoro::Task<FolderListing::Listing> folderListing(std::string folder);

}  // namespace vantry
