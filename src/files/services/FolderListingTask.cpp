#include "files/services/FolderListingTask.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace vantry {

QCoro::Task<FolderListing::Listing> folderListing(std::string folder) {
    // Held in a variable: g++ 12 destroys a temporary inside co_await twice.
    auto future = QtConcurrent::run([folder = std::move(folder)] { return FolderListing::list(folder); });
    co_return co_await future;
}

}  // namespace vantry
