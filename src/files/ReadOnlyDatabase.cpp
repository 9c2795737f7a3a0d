#include "files/ReadOnlyDatabase.h"

#include <sqlite3.h>

#include <string_view>

namespace vantry {

namespace {

// The characters a URI path keeps as they are.
bool keptInPath(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

ReadOnlyDatabase::ReadOnlyDatabase(sqlite3* database) : database_(database, &sqlite3_close) {}

std::string ReadOnlyDatabase::uri(const std::string& path, Access access) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded = "file:";
    for (unsigned char c : path) {
        if (keptInPath(c)) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded += {'%', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    encoded += "?mode=ro";
    if (access == Access::immutable) encoded += "&immutable=1";
    return encoded;
}

std::expected<ReadOnlyDatabase, std::string> ReadOnlyDatabase::open(const std::string& path, Access access) {
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(uri(path, access).c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    ReadOnlyDatabase database(opened);
    if (code != SQLITE_OK || !opened) return std::unexpected(opened ? std::string(sqlite3_errmsg(opened)) : "could not open");
    return database;
}

std::expected<void, std::string> ReadOnlyDatabase::each(const char* sql, const std::function<void(const Row&)>& row) const {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(database_.get(), sql, -1, &prepared, nullptr) != SQLITE_OK) {
        return std::unexpected(std::string(sqlite3_errmsg(database_.get())));
    }
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, &sqlite3_finalize);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) row(Row(statement.get()));
    if (step != SQLITE_DONE) return std::unexpected(std::string(sqlite3_errmsg(database_.get())));
    return {};
}

std::optional<std::string> ReadOnlyDatabase::Row::text(int column) const {
    if (sqlite3_column_type(statement_, column) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return std::nullopt;
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::optional<std::int64_t> ReadOnlyDatabase::Row::integer(int column) const {
    if (sqlite3_column_type(statement_, column) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(statement_, column);
}

std::optional<double> ReadOnlyDatabase::Row::real(int column) const {
    const int type = sqlite3_column_type(statement_, column);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_double(statement_, column);
}

}  // namespace vantry
