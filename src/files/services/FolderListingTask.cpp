#include "files/services/FolderListingTask.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace vantry {

QCoro::Task<FolderListing::Listing> folderListing(std::string folder) {
    co_return co_await QtConcurrent::run([folder = std::move(folder)] { return FolderListing::list(folder); });
}

}  // namespace vantry
