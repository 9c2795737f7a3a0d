#pragma once

#include "live/LiveFixture.h"

#include <QProcessEnvironment>

#include <functional>
#include <string>
#include <vector>

namespace vantry::live {

class LiveRun;

// One short extra start of the app with something changed: the home, the
// preferences or the environment. Each runs after the base check as a start
// of its own and fails the same way. To add one, add a row to the table in
// LiveVariants.cpp: a name, what it changes, and (when the pages alone do not
// show it) its own few steps.
struct LiveVariant {
    std::string name;  // also the name `--only` takes
    std::function<void(LiveFixture&)> fixture;
    std::function<void(QProcessEnvironment&)> environment;
    // Runs once the first window is up; steps::shortVisit when empty.
    std::function<void(LiveRun&)> steps;
};

const std::vector<LiveVariant>& liveVariants();

}  // namespace vantry::live
