// A disk's figures as df gives them: used is its blocks less its free blocks,
// available is what an ordinary user may still write, and the blocks the
// file system keeps for root are neither. Expected answers come from df's
// own definitions over generated counts, and from df itself over a real
// ext4 file system that keeps a reserve.
#include "disk/DiskHomeBarSegments.h"
#include "disk/DiskHomeVerdict.h"
#include "disk/DiskLedger.h"
#include "model/VolumeCapacityReading.h"
#include "platform/CommandRunner.h"
#include "platform/VolumeCapacity.h"
#include "support/GenProperty.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"
#include "system/SystemVitals.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vantry {
namespace volumeFiguresTest {
namespace {

struct DfCounts {
    std::uint64_t blocks = 0, free = 0, available = 0, blockSize = 0;
    std::int64_t size() const { return static_cast<std::int64_t>(blocks * blockSize); }
    std::int64_t used() const { return static_cast<std::int64_t>((blocks - free) * blockSize); }
    std::int64_t avail() const { return static_cast<std::int64_t>(available * blockSize); }
    std::int64_t reserve() const { return static_cast<std::int64_t>((free - available) * blockSize); }
};

rc::Gen<DfCounts> dfCounts() {
    return rc::gen::exec([] {
        DfCounts counts;
        counts.blockSize = *rc::gen::element<std::uint64_t>(512ULL, 1024ULL, 4096ULL, 65536ULL);
        counts.blocks = *rc::gen::inRange<std::uint64_t>(1, 4'000'000'000'000ULL / counts.blockSize);
        counts.free = *rc::gen::inRange<std::uint64_t>(0, counts.blocks + 1);
        // ext4 keeps 5 % by default; a file system may keep none or all of its free blocks.
        counts.available = *rc::gen::oneOf(rc::gen::just(counts.free), rc::gen::just<std::uint64_t>(0),
                                           rc::gen::inRange<std::uint64_t>(0, counts.free + 1));
        return counts;
    });
}

std::map<std::string, std::int64_t> spans(const DiskLedger& ledger) {
    std::map<std::string, std::int64_t> bytes;
    for (const auto& segment : capacitySegments(ledger)) bytes[segment.id] = segment.bytes;
    return bytes;
}

VANTRY_PROPERTY(VolumeFiguresProperty, UsedAndAvailableAreDfsOnEveryPage, ()) {
    const DfCounts df = *dfCounts();
    const VolumeCapacity capacity = volumeCapacityFromBlocks(df.blocks, df.free, df.available, df.blockSize);
    const DiskLedger ledger = DiskLedger{}.withVolume(VolumeCapacityReading::of(capacity));

    RC_ASSERT(ledger.capacityBytes == df.size());
    RC_ASSERT(ledger.usedBytes() == df.used());
    RC_ASSERT(ledger.freeSpace.importantUsageBytes == df.avail());

    // Explore's bar: what can go and what else is in use make df's used,
    // the reserve stands apart, and the spans fill the disk.
    const auto bar = spans(ledger);
    std::int64_t whole = 0;
    for (const auto& [id, bytes] : bar) whole += bytes;
    RC_ASSERT(whole == df.size());
    RC_ASSERT(bar.at("safe") + bar.at("used") == df.used());
    RC_ASSERT(bar.at("available") == df.avail());
    RC_ASSERT((bar.contains("reserved") ? bar.at("reserved") : 0) == df.reserve());

    // The home's sentence measures against df's used.
    const DiskHomeVerdict verdict = DiskHomeVerdict::make(ledger, {}, {}, {});
    RC_ASSERT(verdict.usedBytes == df.used());

    // The Overview's figures, held in gigabytes of 10^9 bytes.
    VitalsSnapshot vitals;
    DiskReading::of(capacity).fill(vitals);
    RC_ASSERT(std::llround(vitals.diskUsedGB * 1e9) == df.used());
    RC_ASSERT(std::llround(vitals.diskFreeGB * 1e9) == df.avail());
    RC_ASSERT(std::llround(vitals.diskTotalGB * 1e9) == df.size());
}

// A removal frees the user's space, never the reserve's: the reserve stays
// as it was, and used falls by what went.
VANTRY_PROPERTY(VolumeFiguresProperty, ARemovalLeavesTheReserveAsItWas, ()) {
    const DfCounts df = *dfCounts();
    const std::int64_t inUse = df.used();
    const std::int64_t held = *rc::gen::inRange<std::int64_t>(0, inUse + 1);
    const std::int64_t removed = *rc::gen::inRange<std::int64_t>(0, held + 1);
    DiskLedger ledger = DiskLedger{}.withVolume(VolumeCapacityReading::of(
        volumeCapacityFromBlocks(df.blocks, df.free, df.available, df.blockSize)));
    ledger.categories = {DiskCategoryTotals{DiskCategoryID::downloads, held, 0, 1}};
    const DiskLedger after = ledger.applying({{DiskCategoryID::downloads, CategoryRemoval{removed, 0, 1}}});
    RC_ASSERT(after.freeSpace.reservedBytes == df.reserve());
    RC_ASSERT(after.usedBytes() == inUse - removed);
    RC_ASSERT(after.freeSpace.importantUsageBytes == df.avail() + removed);
}

// df -B1 over a real ext4 that keeps 5 % for root, before and after 3 MB
// are written and removed: the reading says what df says.
struct DfLine {
    std::int64_t size = -1, used = -1, avail = -1;
};

DfLine dfOf(const std::string& folder) {
    const auto result = runCommand("df", {"-B1", "--output=size,used,avail", folder}, 30.0);
    DfLine line;
    std::istringstream out(result.out);
    std::string header;
    std::getline(out, header);
    out >> line.size >> line.used >> line.avail;
    return line;
}

TEST(VolumeFigures, AReadingOfARealExt4SaysWhatDfSays) {
    test::TempFolder folder;
    const std::string image = folder / "disk.img";
    const std::string mountPoint = folder / "disk";
    std::filesystem::create_directories(mountPoint);
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        test::SandboxChecks check;
        { std::ofstream(image).close(); }
        if (::truncate(image.c_str(), 64 * 1024 * 1024) != 0) return "could not size the image";
        const auto made = runCommand("mkfs.ext4", {"-q", "-F", "-m", "5", image}, 60.0);
        if (made.exit != 0) throw test::SandboxSkip{"mkfs.ext4 is not there: " + made.err};
        const auto mounted = runCommand("mount", {"-o", "loop", image, mountPoint}, 60.0);
        if (mounted.exit != 0) throw test::SandboxSkip{"no loop device to mount on: " + mounted.err};
        auto compare = [&](const std::string& when) {
            ::sync();
            const DfLine df = dfOf(mountPoint);
            const auto reading = VolumeCapacityReading::read(mountPoint);
            check(reading.has_value(), when + ": the volume reads");
            if (!reading) return;
            const DiskLedger ledger = DiskLedger{}.withVolume(*reading);
            check(ledger.capacityBytes == df.size, when + ": size " + std::to_string(ledger.capacityBytes) +
                                                       " where df says " + std::to_string(df.size));
            check(ledger.usedBytes() == df.used, when + ": used " + std::to_string(ledger.usedBytes()) +
                                                     " where df says " + std::to_string(df.used));
            check(ledger.freeSpace.importantUsageBytes == df.avail,
                  when + ": available " + std::to_string(ledger.freeSpace.importantUsageBytes) + " where df says " +
                      std::to_string(df.avail));
            check(ledger.freeSpace.reservedBytes > 0, when + ": the root reserve is there");
        };
        compare("empty");
        {
            std::ofstream out(mountPoint + "/three-megabytes.bin", std::ios::binary);
            out << std::string(3'000'000, 'v');
        }
        compare("with a file");
        std::filesystem::remove(mountPoint + "/three-megabytes.bin");
        compare("after the removal");
        ::umount2(mountPoint.c_str(), MNT_DETACH);
        return check.failures();
    });
}

}  // namespace
}  // namespace volumeFiguresTest
}  // namespace vantry
