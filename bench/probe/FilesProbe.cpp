// One measured run of a file engine in a process of its own, so its wall
// time and peak memory can be set beside another program's. Linked with the
// engines only, as a tool of that kind would be.
//
//   vantry_files_probe walk <root>            seconds items bytes
//   vantry_files_probe bare <root>            seconds items bytes (BareWalk.h, one thread)
//   vantry_files_probe bare-parallel <root>   seconds items bytes (BareWalk.h, one thread a core)
//   vantry_files_probe bare-kept <root>       seconds items bytes (the same, keeping every entry)
//   vantry_files_probe size <root>            seconds files bytes
//   vantry_files_probe ladder <root>          walk-seconds ladder-seconds confirmed
//     (then each duplicate set as jdupes prints one: its paths one a line,
//     and a blank line after it)
#include "BareWalk.h"
#include "files/FileDigest.h"
#include "files/FileInventory.h"
#include "platform/ProcessMemory.h"

#include <chrono>
#include <cstdio>
#include <vector>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const vantry::StopPredicate keepGoing = [] { return false; };

vantry::InventoryResult walk(const std::string& root) {
    return vantry::FileInventory::files(root, vantry::DiskCategoryID::documents, 256, keepGoing,
                                        [](const std::string&, std::int64_t, int) {});
}

}  // namespace

int main(int argc, char** argv) {
    vantry::keepHeapSmall();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s walk|bare|bare-parallel|bare-kept|size|ladder <root>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string root = argv[2];
    auto start = Clock::now();
    if (mode == "walk") {
        auto result = walk(root);
        std::printf("%.6f %zu %lld\n", secondsSince(start), result.items.size(),
                    static_cast<long long>(result.bytesSeen));
    } else if (mode == "bare" || mode == "bare-parallel" || mode == "bare-kept") {
        const auto count = mode == "bare" ? vantry::bench::bareWalk(root)
                                          : vantry::bench::bareParallelWalk(root, mode == "bare-kept");
        std::printf("%.6f %llu %llu\n", secondsSince(start), static_cast<unsigned long long>(count.items),
                    static_cast<unsigned long long>(count.bytes));
    } else if (mode == "size") {
        auto totals = vantry::FileInventory::allocatedSize(root, keepGoing);
        if (!totals) return 1;
        std::printf("%.6f %d %lld\n", secondsSince(start), totals->files, static_cast<long long>(totals->bytes));
    } else if (mode == "ladder") {
        auto result = walk(root);
        const double walked = secondsSince(start);
        start = Clock::now();
        auto confirmed = vantry::FileDigest::identicalFiles(result.items, {}, [] { return false; });
        const double laddered = secondsSince(start);
        std::printf("%.6f %.6f %zu\n", walked, laddered, confirmed.entries.size());
        // A set's entries come together; the lines go out in large writes.
        std::string lines;
        for (std::size_t index = 0; index < confirmed.entries.size(); ++index) {
            const auto& entry = confirmed.entries[index];
            if (index > 0 && entry.digest != confirmed.entries[index - 1].digest) lines.append(1, '\n');
            const auto [folder, name] = result.items.pathParts(entry.item);
            lines.append(folder).append(name).append(1, '\n');
            if (lines.size() >= (1 << 16)) {
                std::fwrite(lines.data(), 1, lines.size(), stdout);
                lines.clear();
            }
        }
        if (!confirmed.entries.empty()) lines.append(1, '\n');
        std::fwrite(lines.data(), 1, lines.size(), stdout);
        if (std::fflush(stdout) != 0) return 1;
    } else {
        return 2;
    }
    return 0;
}
