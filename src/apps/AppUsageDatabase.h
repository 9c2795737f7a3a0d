#pragma once

#include "base/Dates.h"

#include <expected>
#include <map>
#include <optional>
#include <string>

namespace vantry {

// The system's record of which app was in use until when: a SQLite file in
// the user's Library, read only, never written. Missing on Linux, where the
// answer is empty.
namespace AppUsageDatabase {

// <home>/Library/Application Support/Knowledge/knowledgeC.db
std::string databasePath(const std::string& home);

// Bundle identifier -> the latest end of a recorded use. A missing file
// gives nothing silently; a live file that cannot be read is read once more
// from a private snapshot, which is removed before answering.
std::map<std::string, Date> lastUsedDates();
std::map<std::string, Date> lastUsedDates(const std::string& home);

// The dates of one file opened read-only through a URI ("?mode=ro", and
// "&immutable=1" when the file is a copy nobody writes), or SQLite's words
// for what went wrong.
std::expected<std::map<std::string, Date>, std::string> query(const std::string& path, bool immutable);

// Copies the database and its "-wal" and "-shm" files into a new folder only
// the user can enter (mode 0700, unpredictable name) under $XDG_RUNTIME_DIR,
// else the temporary folder; answers the copy's path, or nothing (and no
// folder left behind).
std::optional<std::string> makeSnapshot(const std::string& path);
// Removes the copy's folder with everything in it; failures are ignored.
void removeSnapshot(const std::string& copyPath);

// The folder snapshots are made in: $XDG_RUNTIME_DIR when it is a folder of
// this user, else $TMPDIR, else "/tmp".
std::string snapshotParent();

}  // namespace AppUsageDatabase

}  // namespace vantry
