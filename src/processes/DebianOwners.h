#pragma once

#include <fcntl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Which Debian package owns a file, read from dpkg's own database: the file
// lists <admin>/info/<package>.list and the status file <admin>/status,
// through SystemRoot. Only the files whose names end in the kept suffix
// (".desktop") are remembered, and they are kept between readings: a reading
// reads again only the lists that changed since the last one (a package
// installed, upgraded or removed), the status file only for the owning
// packages among those, and nothing at all while the info folder is as it
// was. A list is changed when its name is new or now names another file
// (dpkg renames a new list into place); one rewritten in place, which dpkg
// never does, is not read again. No tool is run. Thread-safe.
class DebianOwners {
public:
    struct Package {
        std::string name;  // without ":<architecture>"
        std::string version;
        std::optional<std::int64_t> installedKiB;
        std::string maintainer;  // the name, without the address
        friend bool operator==(const Package&, const Package&) = default;
    };

    // What one reading read.
    struct Reading {
        std::vector<std::string> listsRead;  // the list files' names, sorted
        bool statusRead = false;
        friend bool operator==(const Reading&, const Reading&) = default;
    };

    // dpkg's admin folder as the system names it: $DPKG_ADMINDIR (dpkg's own
    // setting, which dpkg-query follows too) when set, else "/var/lib/dpkg".
    static std::string adminFolder();

    // The one kept for the admin folder as SystemRoot resolves it now.
    static std::shared_ptr<DebianOwners> shared();

    explicit DebianOwners(std::string resolvedAdminFolder, std::string keptSuffix = ".desktop");

    // The owning package of each of `paths` (as dpkg lists them) that some
    // list names, after a reading; a file two packages list goes to the
    // first by name. A missing admin folder owns nothing.
    std::map<std::string, Package> owners(const std::vector<std::string>& paths);

    Reading lastReading() const;
    int readings() const;

    // The lines of a list file that end in `suffix`.
    static std::vector<std::string> keptLines(std::string_view list, std::string_view suffix);
    // The stanzas of a status file for the packages in `wanted`: the first
    // stanza of each name that is not "not-installed".
    static std::map<std::string, Package> parseStatus(std::string_view status, const std::set<std::string>& wanted);

private:
    struct Stamp {
        std::int64_t modifiedNs = 0;
        std::int64_t size = 0;
        std::uint64_t inode = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct List {
        std::uint64_t inode = 0;  // as the folder's listing gives it
        std::string package;
        std::vector<std::string> paths;
    };

    void refresh();
    // `path` relative to the open folder `folder`, or absolute (AT_FDCWD).
    static std::optional<Stamp> stampOf(const std::string& path, int folder = AT_FDCWD);

    const std::string admin_;
    const std::string suffix_;
    mutable std::mutex mutex_;
    std::optional<Stamp> infoFolder_;
    std::map<std::string, List> lists_;                     // by list file name
    std::map<std::string, std::set<std::string>> ownersOf_;  // path → packages listing it
    std::map<std::string, Package> facts_;                  // the owning packages' status
    Reading last_;
    int readings_ = 0;
};

}  // namespace vantry
