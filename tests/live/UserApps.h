#pragma once

#include "live/LiveFixture.h"

#include <QProcess>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantry::live {

class LiveRun;

// Programs of the app's user that the Running page shows as apps: each a copy
// of sleep under the home named by a desktop entry of its own.
namespace userApps {

// A program of the user's in the home at `program`: a copy of `tool` named
// `name` by a desktop entry of its own, whose Exec line passes `arguments`.
void install(const std::filesystem::path& home, const std::filesystem::path& tool,
             const std::filesystem::path& program, const std::string& name, const std::string& arguments);

// The names of the programs every visit's home holds.
const std::vector<std::string>& names();

// Adds the programs and their entries to the home.
void prepare(LiveFixture& fixture);

// The programs started from their entries as the app's user, ended when it
// goes; false (a failure said) when one does not start.
class Running {
public:
    explicit Running(LiveRun& run);
    ~Running();
    bool started() const { return started_; }

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
    bool started_ = true;
};

}  // namespace userApps

}  // namespace vantry::live
