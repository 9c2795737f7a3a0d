#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantry {

// The app's stand-in for the platform's defaults command, run as
// "vantry --defaults write|read|delete <key> [value]": it switches the
// feature flags, which the app's windows never write. It starts no window and
// needs no display. A write goes through the app's own domain store, which
// re-reads the file under the folder's lock and changes only the one key, so
// a running copy's writes are never lost and the running copy follows the
// change through its file watch.
namespace DefaultsCommand {

// Exit statuses: done; the key has no value (read); a mistake in the command
// (unknown verb or key, a value that is not a boolean); the file could not be
// written.
inline constexpr int kDone = 0;
inline constexpr int kNoValue = 1;
inline constexpr int kUsage = 2;
inline constexpr int kNotWritten = 3;

// True when the arguments (after the program name) ask for this command.
bool isRequested(const std::vector<std::string>& arguments);

// Runs the command; what it reads goes to `out`, what went wrong to `err`.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace DefaultsCommand

}  // namespace vantry
