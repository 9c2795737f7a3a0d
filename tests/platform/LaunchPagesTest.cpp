#include "platform/LaunchPages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantry {
namespace launchPagesTest {
namespace {

// One smaps entry with the fields the reader looks at.
std::string entry(std::string_view header, int rss, int anonymous = 0, int swap = 0, int locked = 0,
                  std::string_view flags = "rd mr mw me") {
    return fmt::format(
        "{}\nSize:               64 kB\nRss:                {} kB\nPss:                {} kB\n"
        "Shared_Clean:       {} kB\nPrivate_Dirty:      {} kB\nAnonymous:          {} kB\nSwap:               {} kB\n"
        "SwapPss:            0 kB\nLocked:             {} kB\nTHPeligible:    0\nVmFlags: {} \n",
        header, rss, rss, rss - anonymous, anonymous, anonymous, swap, locked, flags);
}

TEST(LaunchPages, OnlyCleanReadOnlyPrivateFileMappingsAreReleasable) {
    struct Case {
        const char* what;
        std::string text;
        bool releasable;
    };
    const std::vector<Case> cases = {
        {"a library's code",
         entry("7f0000001000-7f0000002000 r-xp 00001000 fe:00 4242   /usr/lib/libQt6Core.so.6", 4, 0, 0, 0,
               "rd ex mr mw me sd"),
         true},
        {"a library's read-only data", entry("7f0000002000-7f0000004000 r--p 00002000 fe:00 4242   /usr/lib/libicudata.so", 8),
         true},
        {"a font file", entry("7f0000004000-7f0000006000 r--p 00000000 fe:00 77   /usr/share/fonts/DejaVuSans.ttf", 8), true},
        {"writable data", entry("7f0000006000-7f0000007000 rw-p 00003000 fe:00 4242   /usr/lib/libQt6Core.so.6", 4, 4, 0, 0, "rd wr mr mw me ac sd"),
         false},
        {"relocated read-only data (copied on write)",
         entry("7f0000007000-7f0000009000 r--p 00004000 fe:00 4242   /usr/lib/libQt6Core.so.6", 8, 4), false},
        {"a copied page swapped out", entry("7f0000009000-7f000000a000 r--p 00005000 fe:00 4242   /usr/lib/libQt6Core.so.6", 0, 0, 4), false},
        {"anonymous read-only memory", entry("7f000000a000-7f000000b000 r--p 00000000 00:00 0 ", 4, 4), false},
        {"the vDSO", entry("7ffd00000000-7ffd00002000 r-xp 00000000 00:00 0                  [vdso]", 8), false},
        {"a shared file mapping", entry("7f000000b000-7f000000c000 r--s 00000000 fe:00 88   /var/cache/fontconfig/x.cache", 4, 0, 0, 0, "rd mr me ms sd"),
         false},
        {"locked pages", entry("7f000000c000-7f000000d000 r--p 00000000 fe:00 99   /usr/lib/liblocked.so", 4, 0, 0, 4, "rd mr mw me lo"),
         false},
        {"a device", entry("7f000000d000-7f000000e000 r--p 00000000 00:05 12   /dev/dri/renderD128", 4), false},
        {"a memory file", entry("7f000000e000-7f000000f000 r--p 00000000 00:01 13   /memfd:xorg (deleted)", 4), false},
        {"nothing resident", entry("7f000000f000-7f0000010000 r--p 00000000 fe:00 4242   /usr/lib/libQt6Core.so.6", 0), false},
    };
    for (const auto& c : cases) {
        auto found = releasableMappings(c.text);
        EXPECT_EQ(found.size(), c.releasable ? 1u : 0u) << c.what;
    }

    // Several entries in one listing, each judged on its own fields; the
    // last one is cut short before its flags.
    std::string listing;
    for (const auto& c : cases) listing += c.text;
    std::string cut = entry("7f0000020000-7f0000030000 r-xp 00000000 fe:00 4242   /usr/lib/libcut.so", 64);
    listing += cut.substr(0, cut.find("VmFlags"));
    auto found = releasableMappings(listing);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].start, 0x7f0000001000u);
    EXPECT_EQ(found[0].end, 0x7f0000002000u);
    EXPECT_EQ(found[0].residentBytes, 4u * 1024);
    EXPECT_EQ(found[2].start, 0x7f0000004000u);
    EXPECT_EQ(found[2].residentBytes, 8u * 1024);
}

// The resident kB of this process's mapping starting at `address`, from smaps.
// The part of [address, address + size) this process has mapped in, by its
// page table (/proc/self/pagemap: bit 63 is "present"). mincore would not do:
// it tells whether file pages are in the page cache, mapped or not.
long residentKilobytes(const void* address, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(address) / page;
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(address) + size + page - 1) / page;
    std::vector<std::uint64_t> entries(last - first);
    const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const auto bytes = static_cast<ssize_t>(entries.size() * sizeof(std::uint64_t));
    const bool read = ::pread(fd, entries.data(), bytes, static_cast<off_t>(first * sizeof(std::uint64_t))) == bytes;
    ::close(fd);
    if (!read) return -1;
    long resident = 0;
    for (std::uint64_t entry : entries) resident += (entry >> 63) ? static_cast<long>(page / 1024) : 0;
    return resident;
}

bool underDebugger() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("TracerPid:")) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
    return false;
}

struct TempFile {
    TempFile(std::size_t size) : bytes(size) {
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
        char name[] = "/tmp/vantry-launch-pages-XXXXXX";
        fd = ::mkstemp(name);
        path = name;
        if (fd >= 0 && ::write(fd, bytes.data(), size) != static_cast<ssize_t>(size)) {
            ::close(fd);
            fd = -1;
        }
    }
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        ::unlink(path.c_str());
    }
    char* map(int protection, int flags) const {
        void* at = ::mmap(nullptr, bytes.size(), protection, flags, fd, 0);
        return at == MAP_FAILED ? nullptr : static_cast<char*>(at);
    }

    std::vector<char> bytes;
    std::string path;
    int fd = -1;
};

long sum(const char* data, std::size_t size) {
    long total = 0;
    for (std::size_t i = 0; i < size; i += 512) total += data[i];
    return total;
}

// Read-only data of this program, large enough to span many pages. Only its
// middle is checked: a fault on a neighbouring page maps the pages around it
// back in (the kernel's fault-around, 64 KiB by default).
constexpr std::size_t kTableSize = 512 * 1024;
constexpr std::size_t kEdge = 128 * 1024;
constexpr std::array<unsigned char, kTableSize> tablePattern() {
    std::array<unsigned char, kTableSize> table{};
    for (std::size_t i = 0; i < kTableSize; i += 4) {
        table[i] = static_cast<unsigned char>(i / 4096 + 1);
        table[i + 1] = static_cast<unsigned char>(i * 7);
        table[i + 2] = 0x5a;
        table[i + 3] = static_cast<unsigned char>(i >> 10);
    }
    return table;
}
alignas(4096) constexpr std::array<unsigned char, kTableSize> kTable = tablePattern();

TEST(LaunchPages, LoadedReadOnlyPagesLeaveTheResidentSetAndReadBackTheSame) {
    if (underDebugger()) GTEST_SKIP() << "nothing is given back under a debugger";
    const char* table = reinterpret_cast<const char*>(kTable.data());
    volatile long read = sum(table, kTableSize);
    (void)read;
    ASSERT_GE(residentKilobytes(table, kTableSize), static_cast<long>(kTableSize / 1024));

    auto released = releaseLaunchPages();
    EXPECT_GE(released.residentBytes, kTableSize);
    EXPECT_GE(released.mappings, 1u);
    EXPECT_EQ(residentKilobytes(table + kEdge, kTableSize - 2 * kEdge), 0);
    const auto expected = tablePattern();
    EXPECT_EQ(std::memcmp(table, expected.data(), kTableSize), 0);
}

// A file the program mapped itself could be unmapped by another thread at
// any moment and its addresses reused: it is never dropped.
TEST(LaunchPages, AFileTheProcessMappedItselfStaysResident) {
    if (underDebugger()) GTEST_SKIP() << "nothing is given back under a debugger";
    constexpr std::size_t kSize = 256 * 1024;
    TempFile file(kSize);
    ASSERT_GE(file.fd, 0);
    char* mapped = file.map(PROT_READ, MAP_PRIVATE);
    ASSERT_NE(mapped, nullptr);
    volatile long read = sum(mapped, kSize);
    (void)read;
    const long resident = residentKilobytes(mapped, kSize);
    ASSERT_GE(resident, static_cast<long>(kSize / 1024));

    releaseLaunchPages();
    EXPECT_EQ(residentKilobytes(mapped, kSize), resident);
    EXPECT_EQ(std::memcmp(mapped, file.bytes.data(), kSize), 0);
    ::munmap(mapped, kSize);
}

// Memory the process wrote, or shares, is never dropped, even where it is
// read-only by now: its contents would be lost or its pages still in use.
TEST(LaunchPages, WrittenAndSharedMemoryKeepsItsContents) {
    if (underDebugger()) GTEST_SKIP() << "nothing is given back under a debugger";
    constexpr std::size_t kSize = 64 * 1024;
    TempFile file(kSize);
    ASSERT_GE(file.fd, 0);
    const std::vector<char> written(kSize, 'w');

    // A private file mapping written to, then made read-only (as the loader
    // does with relocated data).
    char* relocated = file.map(PROT_READ | PROT_WRITE, MAP_PRIVATE);
    ASSERT_NE(relocated, nullptr);
    std::memcpy(relocated, written.data(), kSize);
    ASSERT_EQ(::mprotect(relocated, kSize, PROT_READ), 0);
    // A private file mapping written to and still writable.
    char* writable = file.map(PROT_READ | PROT_WRITE, MAP_PRIVATE);
    ASSERT_NE(writable, nullptr);
    std::memcpy(writable, written.data(), kSize);
    // Anonymous memory made read-only.
    void* anonymousAt = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(anonymousAt, MAP_FAILED);
    char* anonymous = static_cast<char*>(anonymousAt);
    std::memcpy(anonymous, written.data(), kSize);
    ASSERT_EQ(::mprotect(anonymous, kSize, PROT_READ), 0);
    // A shared mapping of the file, read.
    char* shared = file.map(PROT_READ, MAP_SHARED);
    ASSERT_NE(shared, nullptr);
    volatile long read = sum(shared, kSize);
    (void)read;
    const long sharedResident = residentKilobytes(shared, kSize);
    ASSERT_GT(sharedResident, 0);

    releaseLaunchPages();
    EXPECT_EQ(std::memcmp(relocated, written.data(), kSize), 0);
    EXPECT_EQ(std::memcmp(writable, written.data(), kSize), 0);
    EXPECT_EQ(std::memcmp(anonymous, written.data(), kSize), 0);
    EXPECT_EQ(residentKilobytes(shared, kSize), sharedResident);
    for (char* mapping : {relocated, writable, anonymous, shared}) ::munmap(mapping, kSize);
}

}  // namespace
}  // namespace launchPagesTest
}  // namespace vantry
