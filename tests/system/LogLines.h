#pragma once

#include "platform/Log.h"

#include <algorithm>
#include <string_view>

namespace vantry::test {

// How many lines of the in-memory log ring contain the text.
inline int logLinesContaining(std::string_view text) {
    auto lines = Log::recent();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogRecord& record) {
        return record.message.find(text) != std::string::npos;
    }));
}

}  // namespace vantry::test
