#pragma once

#include <string>
#include <system_error>

namespace vantry {

// What the system says of an error number, in the C locale's words ("No such
// process", "Permission denied") whatever LANG or LC_MESSAGES the app runs
// under: the one way the system's own text enters a sentence, a detail or a
// log line, so an English sentence never carries "Kein passender Prozess
// gefunden". Any thread.
std::string systemErrorText(int errorNumber);
// The same for an error code of the system's categories; an error of a
// library's own category keeps its category's message.
std::string systemErrorText(const std::error_code& error);

}  // namespace vantry
