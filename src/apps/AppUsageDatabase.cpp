#include "apps/AppUsageDatabase.h"

#include "base/PathText.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <sqlite3.h>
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

// The characters a URL path keeps as they are.
bool isPathAllowed(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string percentEncodedPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : path) {
        if (isPathAllowed(c)) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[c >> 4]);
            encoded.push_back(kHex[c & 0xF]);
        }
    }
    return encoded;
}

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
    std::string uri = "file://" + percentEncodedPath(path) + "?mode=ro";
    if (immutable) uri += "&immutable=1";
    sqlite3* opened = nullptr;
    int code = sqlite3_open_v2(uri.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, &sqlite3_close);
    if (code != SQLITE_OK) {
        return std::unexpected(database ? std::string(sqlite3_errmsg(database.get())) : std::string("could not open"));
    }
    if (!database) return std::unexpected(std::string("could not open"));

    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(database.get(), kQuery, -1, &prepared, nullptr) != SQLITE_OK) {
        return std::unexpected(std::string(sqlite3_errmsg(database.get())));
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, &sqlite3_finalize);
    std::map<std::string, Date> dates;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        const double seconds = sqlite3_column_double(statement.get(), 1);
        if (!text || !(seconds > 0)) continue;
        dates[reinterpret_cast<const char*>(text)] = dateFromReferenceSeconds(seconds);
    }
    if (step != SQLITE_DONE) return std::unexpected(std::string(sqlite3_errmsg(database.get())));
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
