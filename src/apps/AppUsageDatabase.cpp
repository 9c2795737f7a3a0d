#include "apps/AppUsageDatabase.h"

#include "base/PathText.h"
#include "files/ReadOnlyDatabase.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace vantry::AppUsageDatabase {

namespace {

constexpr const char* kQuery =
    "SELECT ZVALUESTRING, MAX(ZENDDATE) FROM ZOBJECT\n"
    "WHERE ZSTREAMNAME IN ('/app/usage', '/app/inFocus', '/app/activity')\n"
    "  AND ZVALUESTRING IS NOT NULL\n"
    "GROUP BY ZVALUESTRING";

bool isOwnFolder(const std::string& path) {
    struct stat status {};
    return path.starts_with('/') && ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string databasePath(const std::string& home) {
    return joinPath(home, "Library/Application Support/Knowledge/knowledgeC.db");
}

std::expected<std::map<std::string, Date>, std::string> query(const std::string& path, bool immutable) {
    auto database = ReadOnlyDatabase::open(
        path, immutable ? ReadOnlyDatabase::Access::immutable : ReadOnlyDatabase::Access::readOnly);
    if (!database) return std::unexpected(database.error());
    std::map<std::string, Date> dates;
    auto read = database->each(kQuery, [&dates](const ReadOnlyDatabase::Row& row) {
        const auto id = row.text(0);
        const auto seconds = row.real(1);
        if (!id || !seconds || !(*seconds > 0)) return;
        dates[*id] = dateFromReferenceSeconds(*seconds);
    });
    if (!read) return std::unexpected(read.error());
    return dates;
}

std::string snapshotParent() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && isOwnFolder(runtime)) return runtime;
    if (const char* temporary = std::getenv("TMPDIR"); temporary && isOwnFolder(temporary)) return temporary;
    return "/tmp";
}

std::optional<std::string> makeSnapshot(const std::string& path) {
    std::string pattern = snapshotParent() + "/vantry-knowledge-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return std::nullopt;  // mode 0700
    const std::filesystem::path folder(buffer.data());
    const std::filesystem::path copy = folder / lastPathComponent(path);
    std::error_code error;
    std::filesystem::copy_file(path, copy, error);
    if (error) {
        std::filesystem::remove_all(folder, error);
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        if (::access(companion.c_str(), F_OK) != 0) continue;
        std::error_code ignored;
        std::filesystem::copy_file(companion, folder / lastPathComponent(companion), ignored);
    }
    return copy.string();
}

void removeSnapshot(const std::string& copyPath) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(copyPath).parent_path(), ignored);
}

std::map<std::string, Date> lastUsedDates(const std::string& home) {
    const std::string path = databasePath(home);
    if (::access(path.c_str(), F_OK) != 0) return {};
    auto live = query(path, false);
    if (live) return *live;
    appsLog().info("knowledgeC read failed ({}); retrying on a snapshot", live.error());
    auto snapshot = makeSnapshot(path);
    if (!snapshot) return {};
    std::map<std::string, Date> dates;
    if (auto copied = query(*snapshot, true)) {
        dates = std::move(*copied);
    } else {
        appsLog().error("knowledgeC unreadable, last-used dates unavailable: {}", copied.error());
    }
    removeSnapshot(*snapshot);
    return dates;
}

std::map<std::string, Date> lastUsedDates() { return lastUsedDates(homeFolder()); }

}  // namespace vantry::AppUsageDatabase
