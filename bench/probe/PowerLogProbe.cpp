// One read of the journal's power log in a process of its own, so its wall
// time and peak memory (the journalctl it runs included) can be set beside
// journalctl printing the same range alone.
//
//   vantry_power_probe <journalctl> [journal source arguments...]
//     prints: seconds events oldest-known
#include "platform/ProcessMemory.h"
#include "system/JournalPowerLog.h"

#include <chrono>
#include <cstdio>

namespace {

// Runs the given program wherever the reader asks for journalctl.
class RedirectedRunner final : public vantry::CommandRunner {
public:
    explicit RedirectedRunner(std::string program) : program_(std::move(program)) {}
    vantry::ShellResult run(const std::string&, const std::vector<std::string>& arguments,
                            std::optional<double> timeout) override {
        return vantry::runCommand(program_, arguments, timeout);
    }

private:
    std::string program_;
};

}  // namespace

int main(int argc, char** argv) {
    vantry::keepHeapSmall();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <journalctl> [journal source arguments...]\n", argv[0]);
        return 2;
    }
    vantry::JournalPowerLog::Parts parts;
    parts.runner = std::make_shared<RedirectedRunner>(argv[1]);
    for (int index = 2; index < argc; ++index) parts.journalSource.emplace_back(argv[index]);
    vantry::JournalPowerLog log(parts);
    const auto start = std::chrono::steady_clock::now();
    const vantry::PowerLogReading reading = log.read();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %zu %d\n", seconds, reading.events.size(), reading.oldest ? 1 : 0);
    return 0;
}
