#pragma once

#include "quicktools/services/AwakeChildLauncher.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry::test {

// Starts nothing: records each Keep Awake child asked for (and apart, each
// child whose output is followed), lets the test end it on its own
// (`exited`, with status 0 unless told how) or print a line, and notes
// whether the app ended it.
class FakeAwakeLauncher final : public AwakeChildLauncher {
public:
    struct Launch {
        std::string program;
        std::vector<std::string> arguments;
        std::function<void(AwakeChildEnd)> report;
        std::shared_ptr<bool> ended = std::make_shared<bool>(false);
        std::function<void(const std::string&)> line;

        void exited(AwakeChildEnd end = {}) const { report(end); }
        void prints(const std::string& text) const { line(text); }
    };
    std::vector<Launch> launches;
    std::vector<Launch> readers;
    bool fails = false;

    std::unique_ptr<AwakeChild> launch(const std::string& program, const std::vector<std::string>& arguments,
                                       std::function<void(AwakeChildEnd)> exited) override {
        if (fails) return nullptr;
        launches.push_back({program, arguments, std::move(exited)});
        return std::make_unique<Child>(launches.back().ended);
    }
    std::unique_ptr<AwakeChild> launchReading(const std::string& program, const std::vector<std::string>& arguments,
                                              std::function<void(const std::string&)> line,
                                              std::function<void(AwakeChildEnd)> exited) override {
        if (fails) return nullptr;
        readers.push_back({program, arguments, std::move(exited), std::make_shared<bool>(false), std::move(line)});
        return std::make_unique<Child>(readers.back().ended);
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
