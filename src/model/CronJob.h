#pragma once

#include <string>

namespace vantry {

// One job of the user's crontab, shown and never changed.
struct CronJob {
    std::string id;
    std::string schedule;
    std::string command;
    std::string raw;
};

}  // namespace vantry
