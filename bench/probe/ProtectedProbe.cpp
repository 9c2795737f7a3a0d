// One protected-folder survey of a home in a process of its own, so its wall
// time and peak memory can be set beside du's. Linked with the engines only.
//
//   vantry_protected_probe <home>
//     seconds measured-bytes rows
//
// The home's system root is an empty private folder, so "/Users" is absent and
// the folder of homes is the home's parent (listed, never walked).
#include "disk/ProtectedFolder.h"
#include "platform/Log.h"
#include "platform/ProcessMemory.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    vantry::keepHeapSmall();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <home>\n", argv[0]);
        return 2;
    }
    std::string root = (std::filesystem::temp_directory_path() / "vantry-protected-probe-XXXXXX").string();
    if (!::mkdtemp(root.data())) return 1;
    vantry::Log::setEchoLevel(vantry::LogLevel::fault);

    vantry::Places::Sources sources;
    sources.home = std::filesystem::absolute(argv[1]).string();
    sources.systemRoot = root;
    sources.mountTableRoot = root;
    sources.uid = ::getuid();
    const vantry::Places places(sources);

    const auto start = std::chrono::steady_clock::now();
    auto rows = vantry::ProtectedFolder::survey(places);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(root);
    if (!rows) return 1;
    std::printf("%.6f %lld %zu\n", seconds, static_cast<long long>(vantry::ProtectedFolder::measuredBytes(*rows)),
                rows->size());
    return 0;
}
