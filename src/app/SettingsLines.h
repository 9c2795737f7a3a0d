#pragma once

#include "base/Dates.h"

#include <string>
#include <string_view>

namespace vantry {

// Short texts the settings tabs show for stored entries.
namespace SettingsLines {

// A kept path by its last two parts ("/Library/Caches/com.example.app" ->
// "Caches/com.example.app", "/tmp" -> "tmp"); a path with no part ("/",
// "") stays as it is.
std::string keepListShortName(std::string_view path);

// A never-suggest entry read as a path: its last part without the extension
// ("/Applications/Slack.app" -> "Slack"); the entry itself when that leaves nothing.
std::string neverSuggestDisplayName(std::string_view entry);

// One finished sweep: its local time on a 12-hour clock without a marker
// ("3:05", whatever the locale), " · ", and the gigabytes freed, whole.
std::string sweepLine(Date time, double gigabytes, const std::string& locale);

}  // namespace SettingsLines

}  // namespace vantry
