#include "disk/services/FileListPreparationTask.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace vantry {

QCoro::Task<PreparedFileList> prepareFileSectionsOffMain(std::vector<DiskFileSection> sections,
                                                         DiskFileSortOrder sortOrder, std::string query,
                                                         std::stop_token stop) {
    // Held in a variable: g++ 12 destroys a temporary inside co_await twice.
    auto future = QtConcurrent::run([sections = std::move(sections), sortOrder = std::move(sortOrder),
                                     query = std::move(query), stop] {
        return prepareFileSections(sections, sortOrder, query, stop);
    });
    co_return co_await future;
}

}  // namespace vantry
