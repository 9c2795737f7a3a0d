#pragma once

#include "quicktools/services/AwakeChildLauncher.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry::test {

// Starts nothing: records each Keep Awake child asked for, lets the test
// end it on its own (`exited`, with status 0 unless told how) and notes
// whether the app ended it.
class FakeAwakeLauncher final : public AwakeChildLauncher {
public:
    struct Launch {
        std::string program;
        std::vector<std::string> arguments;
        std::function<void(AwakeChildEnd)> report;
        std::shared_ptr<bool> ended = std::make_shared<bool>(false);

        void exited(AwakeChildEnd end = {}) const { report(end); }
    };
    std::vector<Launch> launches;
    bool fails = false;

    std::unique_ptr<AwakeChild> launch(const std::string& program, const std::vector<std::string>& arguments,
                                       std::function<void(AwakeChildEnd)> exited) override {
        if (fails) return nullptr;
        launches.push_back({program, arguments, std::move(exited)});
        return std::make_unique<Child>(launches.back().ended);
    }

private:
    class Child final : public AwakeChild {
    public:
        explicit Child(std::shared_ptr<bool> ended) : ended_(std::move(ended)) {}
        void end() override { *ended_ = true; }

    private:
        std::shared_ptr<bool> ended_;
    };
};

}  // namespace vantry::test
