#pragma once

#include "live/LiveFixture.h"

#include <QProcessEnvironment>

#include <functional>
#include <string>
#include <vector>

namespace vantry::live {

// One short extra start of the app with something changed: the home, the
// preferences or the environment. Each runs after the base check as a start
// of its own (steps::shortVisit) and fails the same way. To add one, add a
// row to the table in LiveVariants.cpp.
struct LiveVariant {
    std::string name;  // also the name `--only` takes
    std::function<void(LiveFixture&)> fixture;
    std::function<void(QProcessEnvironment&)> environment;
};

const std::vector<LiveVariant>& liveVariants();

}  // namespace vantry::live
