#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vantry {

// Another program's SQLite database, read and never written: opened through
// a URI with "?mode=ro" (and "&immutable=1" for a copy nobody writes, or a
// file whose locks are not to be waited for), so nothing is created beside
// it. The one way the app reads such a database.
class ReadOnlyDatabase {
public:
    enum class Access { readOnly, immutable };

    // The database, or SQLite's words for why it could not be opened.
    static std::expected<ReadOnlyDatabase, std::string> open(const std::string& path, Access access);

    // One row of a query, read by column number; nothing for a NULL or a
    // value of another type.
    class Row {
    public:
        explicit Row(sqlite3_stmt* statement) : statement_(statement) {}
        std::optional<std::string> text(int column) const;
        std::optional<std::int64_t> integer(int column) const;
        std::optional<double> real(int column) const;

    private:
        sqlite3_stmt* statement_;
    };

    // Hands each row of `sql` (a fixed query, no outside text in it) to
    // `row`, in the query's order; SQLite's words when it cannot be prepared
    // (a table of another shape) or stepped to its end.
    std::expected<void, std::string> each(const char* sql, const std::function<void(const Row&)>& row) const;

    // The file's URI as SQLite reads it: the path percent-encoded.
    static std::string uri(const std::string& path, Access access);

private:
    explicit ReadOnlyDatabase(sqlite3* database);
    std::shared_ptr<sqlite3> database_;
};

}  // namespace vantry
