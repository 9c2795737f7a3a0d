#pragma once

#include "files/FileCandidate.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <unicode/locid.h>
#include <unistd.h>

#include <string>

namespace vantry::test {

// Sets ICU's default locale for the scope (the process's C locale stays).
class ScopedIcuLocale {
public:
    explicit ScopedIcuLocale(const char* id) : saved_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(id), status);
    }
    ~ScopedIcuLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }
    ScopedIcuLocale(const ScopedIcuLocale&) = delete;
    ScopedIcuLocale& operator=(const ScopedIcuLocale&) = delete;

private:
    icu::Locale saved_;
};

// A candidate at `path` (its name the last component) of the given size and category.
inline FileCandidate candidate(const std::string& path, std::int64_t bytes,
                               DiskCategoryID category = DiskCategoryID::documents) {
    FileCandidate file;
    file.path = path;
    file.name = path.substr(path.rfind('/') + 1);
    file.bytes = bytes;
    file.category = category;
    return file;
}

// A home folder of its own ("<folder>/homes/ada") with its place table over a
// recorded mount table that holds only "/".
struct FixtureHome {
    FixtureHome()
        : home(folder.mkdir("homes/ada")), places([this] {
              folder.write("table/proc/self/mountinfo", "22 1 259:2 / / rw - ext4 /dev/vda rw\n");
              Places::Sources sources;
              sources.home = home;
              sources.mountTableRoot = folder / "table";
              sources.uid = ::getuid();
              return Places(sources);
          }()) {}

    TempFolder folder;
    std::string home;
    Places places;
};

}  // namespace vantry::test
