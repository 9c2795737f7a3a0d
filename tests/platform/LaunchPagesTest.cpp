#include "platform/LaunchPages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vantry {
namespace launchPagesTest {
namespace {

// One maps line.
std::string line(std::string_view range, std::string_view perms, std::string_view rest) {
    return fmt::format("{} {} {}\n", range, perms, rest);
}

TEST(LaunchPages, OnlyReadOnlyPrivateFileMappingsAreListed) {
    struct Case {
        const char* what;
        std::string text;
        bool listed;
    };
    const std::vector<Case> cases = {
        {"a library's code", line("7f0000001000-7f0000002000", "r-xp", "00001000 fe:00 4242   /usr/lib/libQt6Core.so.6"), true},
        {"a library's read-only data", line("7f0000002000-7f0000004000", "r--p", "00002000 fe:00 4242   /usr/lib/libicudata.so"), true},
        {"a font file", line("7f0000004000-7f0000006000", "r--p", "00000000 fe:00 77   /usr/share/fonts/DejaVuSans.ttf"), true},
        {"writable data", line("7f0000006000-7f0000007000", "rw-p", "00003000 fe:00 4242   /usr/lib/libQt6Core.so.6"), false},
        {"writable code", line("7f0000007000-7f0000008000", "rwxp", "00004000 fe:00 4242   /usr/lib/libQt6Core.so.6"), false},
        {"anonymous read-only memory", line("7f000000a000-7f000000b000", "r--p", "00000000 00:00 0 "), false},
        {"the vDSO", line("7ffd00000000-7ffd00002000", "r-xp", "00000000 00:00 0                  [vdso]"), false},
        {"a shared file mapping", line("7f000000b000-7f000000c000", "r--s", "00000000 fe:00 88   /var/cache/fontconfig/x.cache"), false},
        {"a device", line("7f000000d000-7f000000e000", "r--p", "00000000 00:05 12   /dev/dri/renderD128"), false},
        {"a memory file", line("7f000000e000-7f000000f000", "r--p", "00000000 00:01 13   /memfd:xorg (deleted)"), false},
        {"a deleted file", line("7f000000f000-7f0000010000", "r-xp", "00000000 fe:00 14   /usr/lib/libold.so (deleted)"), false},
        {"an empty range", line("7f0000010000-7f0000010000", "r--p", "00000000 fe:00 4242   /usr/lib/libQt6Core.so.6"), false},
        {"no inode or path", line("7f0000011000-7f0000012000", "r--p", "00000000"), false},
    };
    for (const auto& c : cases) {
        auto found = readOnlyFileMappings(c.text);
        EXPECT_EQ(found.size(), c.listed ? 1u : 0u) << c.what;
    }

    // Several lines in one listing, each judged on its own; the last one is
    // cut short before its newline.
    std::string listing;
    for (const auto& c : cases) listing += c.text;
    listing += "7f0000020000-7f0000030000 r-xp 00000000 fe:00 4242   /usr/lib/libcut.so";
    EXPECT_EQ(readOnlyFileMappings(listing),
              (std::vector<PageRange>{{0x7f0000001000u, 0x7f0000002000u},
                                      {0x7f0000002000u, 0x7f0000004000u},
                                      {0x7f0000004000u, 0x7f0000006000u}}));
}

TEST(LaunchPages, CleanRunsEndAtCopiedAndSwappedPagesAndSpanAbsentOnes) {
    constexpr std::uint64_t present = std::uint64_t{1} << 63, swapped = std::uint64_t{1} << 62,
                            file = std::uint64_t{1} << 61, softDirty = std::uint64_t{1} << 55;
    // A frame number as a privileged reader sees it; an unprivileged one reads 0.
    constexpr std::uint64_t frame = 0x1234;
    constexpr std::uintptr_t at = 0x7f0000000000;
    constexpr std::size_t page = 4096;
    struct Case {
        const char* what;
        std::vector<std::uint64_t> entries;
        std::vector<PageRange> runs;
    };
    const std::vector<Case> cases = {
        {"no pages", {}, {}},
        {"all the file's own", {present | file, present | file, present | file}, {{at, at + 3 * page}}},
        {"frame numbers and soft-dirty do not matter",
         {present | file | frame, present | file | softDirty},
         {{at, at + 2 * page}}},
        {"a page copied on write stays",
         {present | file, present, present | file | frame},
         {{at, at + page}, {at + 2 * page, at + 3 * page}}},
        {"a copied page swapped out stays", {present | file, swapped, present | file}, {{at, at + page}, {at + 2 * page, at + 3 * page}}},
        {"absent pages at the ends are left out", {0, present | file, present | file, 0}, {{at + page, at + 3 * page}}},
        {"absent pages between the file's own join one run",
         {present | file, 0, 0, present | file, 0, present | file},
         {{at, at + 6 * page}}},
        {"an absent page beside a copied one does not carry the run over it",
         {present | file, 0, present, 0, present | file},
         {{at, at + page}, {at + 4 * page, at + 5 * page}}},
        {"only absent pages", {0, 0, 0}, {}},
        {"only copied pages", {present, present | frame}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanFilePageRuns(c.entries, at, page), c.runs) << c.what;
}

bool present(std::uint64_t entry) { return entry >> 63; }
bool filePage(std::uint64_t entry) { return (entry >> 61) & 1; }

// This process's page-table entries of [address, address + size), one a page
// (/proc/self/pagemap). mincore would not do: it tells whether file pages are
// in the page cache, mapped or not. The file is opened and the room made when
// the range is named, so a read right after a drop touches none of the
// program's constants: the first touch of one (the file's name among them)
// faults back in the whole folio of the page cache around it, and that may
// reach into the range.
class PageTableRange {
public:
    PageTableRange(const void* address, std::size_t size)
        : page_(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE))),
          first_(reinterpret_cast<std::uintptr_t>(address) / page_),
          entries_((reinterpret_cast<std::uintptr_t>(address) + size + page_ - 1) / page_ - first_),
          fd_(::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC)) {}
    ~PageTableRange() {
        if (fd_ >= 0) ::close(fd_);
    }
    PageTableRange(const PageTableRange&) = delete;
    PageTableRange& operator=(const PageTableRange&) = delete;

    // The entries now; none when they cannot be read.
    std::vector<std::uint64_t> entries() { return read() ? entries_ : std::vector<std::uint64_t>{}; }

    // How much of the range is mapped in now, in kB; -1 when it cannot be read.
    long residentKilobytes() {
        if (!read()) return -1;
        return static_cast<long>(std::count_if(entries_.begin(), entries_.end(), present)) * static_cast<long>(page_ / 1024);
    }

private:
    bool read() {
        const auto bytes = static_cast<ssize_t>(entries_.size() * sizeof(std::uint64_t));
        return fd_ >= 0 &&
               ::pread(fd_, entries_.data(), static_cast<std::size_t>(bytes), static_cast<off_t>(first_ * sizeof(std::uint64_t))) == bytes;
    }

    std::uintptr_t page_;
    std::uintptr_t first_;
    std::vector<std::uint64_t> entries_;
    int fd_;
};

std::vector<std::uint64_t> pagemapEntries(const void* address, std::size_t size) {
    return PageTableRange(address, size).entries();
}

long residentKilobytes(const void* address, std::size_t size) {
    return PageTableRange(address, size).residentKilobytes();
}

// A number of this process's status ("TracerPid:", "VmLck:"); 0 when absent.
long statusNumber(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return 0;
}

bool underDebugger() { return statusNumber("TracerPid:") != 0; }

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

    PageTableRange middle(table + kEdge, kTableSize - 2 * kEdge);
    auto released = releaseLaunchPages();
    EXPECT_EQ(middle.residentKilobytes(), 0);
    EXPECT_GE(released.residentBytes, kTableSize);
    EXPECT_GE(released.mappings, 1u);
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

// A private file mapping with one page written through it and then made
// read-only again, as the loader leaves relocated data: the written page is
// the process's own copy and stays, the file's pages around it go.
TEST(LaunchPages, ACopiedOnWritePageStaysWhileTheCleanRunsGo) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    constexpr std::size_t kPages = 32, kWritten = 13;
    TempFile file(kPages * page);
    ASSERT_GE(file.fd, 0);
    char* mapped = file.map(PROT_READ | PROT_WRITE, MAP_PRIVATE);
    ASSERT_NE(mapped, nullptr);
    volatile long read = sum(mapped, kPages * page);
    (void)read;
    std::memset(mapped + kWritten * page, 'w', page);
    ASSERT_EQ(::mprotect(mapped, kPages * page, PROT_READ), 0);
    auto before = pagemapEntries(mapped, kPages * page);
    ASSERT_EQ(before.size(), kPages);
    for (std::size_t index = 0; index < kPages; ++index) {
        ASSERT_TRUE(present(before[index])) << index;
        // What an unprivileged reader sees: the flag bits, whatever the frame.
        ASSERT_EQ(filePage(before[index]), index != kWritten) << index;
    }

    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(pagemap, 0);
    const auto released =
        releaseCleanFilePages(pagemap, {reinterpret_cast<std::uintptr_t>(mapped), reinterpret_cast<std::uintptr_t>(mapped) + kPages * page});
    ::close(pagemap);
    EXPECT_EQ(released, (ReleasedPages{1, (kPages - 1) * page}));

    auto after = pagemapEntries(mapped, kPages * page);
    ASSERT_EQ(after.size(), kPages);
    for (std::size_t index = 0; index < kPages; ++index) EXPECT_EQ(present(after[index]), index == kWritten) << index;
    std::vector<char> expected = file.bytes;
    std::memset(expected.data() + kWritten * page, 'w', page);
    EXPECT_EQ(std::memcmp(mapped, expected.data(), kPages * page), 0);
    ::munmap(mapped, kPages * page);
}

// A mapping resident here and there, as code is after a few rounds of use:
// the holes between its pages join the runs, yet only the pages that were
// resident count as given back, and every byte reads back the same.
TEST(LaunchPages, ASparselyResidentMappingGoesWholeAndCountsOnlyItsPages) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    constexpr std::size_t kPages = 64;
    TempFile file(kPages * page);
    ASSERT_GE(file.fd, 0);
    char* mapped = file.map(PROT_READ, MAP_PRIVATE);
    ASSERT_NE(mapped, nullptr);
    volatile long read = sum(mapped, kPages * page);
    (void)read;
    // Holes of one, two and five pages, and an absent last page.
    for (std::size_t hole : {3u, 7u, 8u, 20u, 21u, 22u, 23u, 24u, 63u}) {
        ASSERT_EQ(::madvise(mapped + hole * page, page, MADV_DONTNEED), 0);
    }
    const long resident = residentKilobytes(mapped, kPages * page);
    ASSERT_EQ(resident, static_cast<long>((kPages - 9) * page / 1024));

    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(pagemap, 0);
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const auto released = releaseCleanFilePages(pagemap, {start, start + kPages * page});
    ::close(pagemap);
    EXPECT_EQ(released, (ReleasedPages{1, static_cast<std::size_t>(resident) * 1024}));
    EXPECT_EQ(residentKilobytes(mapped, kPages * page), 0);
    EXPECT_EQ(std::memcmp(mapped, file.bytes.data(), kPages * page), 0);
    ::munmap(mapped, kPages * page);
}

TEST(LaunchPages, GivesBackAfterPackagesOnceFilePagesHaveGrownOrTheWholeHasReachedItsCeiling) {
    constexpr std::size_t mb = 1024 * 1024;
    const PackageGiveBack limits{4 * mb, 40 * mb};
    struct Case {
        const char* what;
        std::optional<ResidentSize> now;
        std::optional<std::size_t> left;
        bool givesBack;
    };
    const std::vector<Case> cases = {
        {"no growth", ResidentSize{34 * mb, 20 * mb}, 20 * mb, false},
        {"grown less than the least", ResidentSize{37 * mb, 23 * mb}, 20 * mb, false},
        {"grown by exactly the least", ResidentSize{38 * mb, 24 * mb}, 20 * mb, true},
        {"grown by more", ResidentSize{39 * mb, 31 * mb}, 20 * mb, true},
        {"shrunk since (the kernel reclaimed some)", ResidentSize{30 * mb, 12 * mb}, 20 * mb, false},
        {"grown little, but at the ceiling", ResidentSize{40 * mb, 22 * mb}, 20 * mb, true},
        {"grown little, above the ceiling (the heap grew)", ResidentSize{47 * mb, 21 * mb}, 20 * mb, true},
        {"no give-back measured yet", ResidentSize{30 * mb, 21 * mb}, std::nullopt, true},
        {"the size unreadable now", std::nullopt, 20 * mb, true},
    };
    for (const auto& c : cases) EXPECT_EQ(givesBackAfterPackages(c.now, c.left, limits), c.givesBack) << c.what;
}

TEST(LaunchPages, GivesBackAtRestOnlyAtTheCeilingOnceFilePagesHaveGrownAndNotTooSoon) {
    constexpr std::size_t mb = 1024 * 1024;
    using std::chrono::seconds;
    const RestGiveBack limits{1 * mb, 46 * mb, seconds(300)};
    struct Case {
        const char* what;
        std::optional<ResidentSize> now;
        std::optional<std::size_t> left;
        seconds since;
        bool givesBack;
    };
    const std::vector<Case> cases = {
        {"below the ceiling, grown a lot", ResidentSize{45 * mb, 30 * mb}, 20 * mb, seconds(900), false},
        {"at the ceiling, grown by the least", ResidentSize{46 * mb, 21 * mb}, 20 * mb, seconds(300), true},
        {"above the ceiling, grown less than the least (the heap grew)", ResidentSize{49 * mb, 20 * mb + mb / 2},
         20 * mb, seconds(900), false},
        {"above the ceiling, grown, but too soon after the last", ResidentSize{49 * mb, 25 * mb}, 20 * mb,
         seconds(299), false},
        {"above the ceiling, shrunk since (the kernel reclaimed some)", ResidentSize{47 * mb, 12 * mb}, 20 * mb,
         seconds(900), false},
        {"no give-back yet (the launch has not settled)", ResidentSize{60 * mb, 40 * mb}, std::nullopt,
         seconds(900), false},
        {"the size unreadable now", std::nullopt, 20 * mb, seconds(900), false},
    };
    for (const auto& c : cases) EXPECT_EQ(givesBackAtRest(c.now, c.left, c.since, limits), c.givesBack) << c.what;
}

TEST(LaunchPages, StatmIsReadAsResidentAndFilePages) {
    constexpr std::size_t page = 4096;
    struct Case {
        const char* what;
        std::string_view text;
        std::optional<ResidentSize> size;
    };
    const std::vector<Case> cases = {
        {"a full line", "181234 9876 4321 12 0 5432 0\n", ResidentSize{9876 * page, 4321 * page}},
        {"no newline", "181234 9876 4321 12 0 5432 0", ResidentSize{9876 * page, 4321 * page}},
        {"cut after two fields", "181234 9876", std::nullopt},
        {"not numbers", "181234 9876 many 12 0 5432 0\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(residentSizeOfStatm(c.text, page), c.size) << c.what;
}

// The reading follows this process's own pages: a file read in through a
// mapping shows in its file pages and in the whole, and leaves both when
// unmapped.
TEST(LaunchPages, ResidentSizeFollowsAMappedFileReadIn) {
    constexpr std::size_t kSize = 8 * 1024 * 1024;
    TempFile file(kSize);
    ASSERT_GE(file.fd, 0);
    const auto before = residentSize();
    ASSERT_TRUE(before.has_value());
    char* mapped = file.map(PROT_READ, MAP_PRIVATE);
    ASSERT_NE(mapped, nullptr);
    volatile long read = sum(mapped, kSize);
    (void)read;
    const auto during = residentSize();
    ::munmap(mapped, kSize);
    const auto after = residentSize();
    ASSERT_TRUE(during && after);
    EXPECT_GE(during->files, before->files + kSize * 3 / 4);
    EXPECT_GE(during->total, before->total + kSize * 3 / 4);
    EXPECT_LE(after->files + kSize * 3 / 4, during->files);
    EXPECT_LE(after->total + kSize * 3 / 4, during->total);
}

// The same in a loaded object: a page of the program's read-only data
// patched in place keeps its bytes, the rest of the data goes.
constexpr std::size_t kPatchedSize = 256 * 1024;
constexpr unsigned char patchableByte(std::size_t i) { return static_cast<unsigned char>(i * 13 + 1); }
alignas(4096) constexpr std::array<unsigned char, kPatchedSize> kPatchable = [] {
    std::array<unsigned char, kPatchedSize> table{};
    for (std::size_t i = 0; i < kPatchedSize; i += 2) {
        table[i] = patchableByte(i);
        table[i + 1] = patchableByte(i + 1);
    }
    return table;
}();

TEST(LaunchPages, APatchedPageOfLoadedReadOnlyDataKeepsItsBytes) {
    if (underDebugger()) GTEST_SKIP() << "nothing is given back under a debugger";
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Read through a pointer the compiler cannot see through, so no read is folded.
    unsigned char* table = const_cast<unsigned char*>(kPatchable.data());
    asm volatile("" : "+r"(table));
    const std::size_t patched = kPatchedSize / page / 2;
    volatile long read = sum(reinterpret_cast<const char*>(table), kPatchedSize);
    (void)read;
    ASSERT_EQ(::mprotect(table + patched * page, page, PROT_READ | PROT_WRITE), 0);
    std::memset(table + patched * page, 'p', page);
    ASSERT_EQ(::mprotect(table + patched * page, page, PROT_READ), 0);

    PageTableRange patchedPage(table + patched * page, page);
    PageTableRange untouched(table + kEdge / 2, page * 4);
    releaseLaunchPages();
    EXPECT_EQ(untouched.residentKilobytes(), 0);
    EXPECT_EQ(patchedPage.residentKilobytes(), static_cast<long>(page / 1024));
    for (std::size_t i = 0; i < kPatchedSize; ++i) {
        const unsigned char expected = i / page == patched ? 'p' : patchableByte(i);
        ASSERT_EQ(table[i], expected) << i;
    }
}

// Under a tracer, or with memory locked, nothing is dropped: each in a child
// of its own, since neither can be undone in this process.
TEST(LaunchPages, ATracedOrLockingProcessDropsNothing) {
    if (underDebugger()) GTEST_SKIP() << "nothing is given back under a debugger";
    enum Outcome { kept = 0, dropped = 1, noFixture = 2 };
    struct Case {
        const char* what;
        bool (*become)();
    };
    const std::vector<Case> cases = {
        {"traced", [] { return ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0; }},
        {"locking a page", [] {
             // The system call itself: the sanitizers' mlock answers 0 and
             // locks nothing. The lock counts once the kernel shows it.
             static char locked[4096];
             return ::syscall(SYS_mlock, locked, sizeof locked) == 0 && statusNumber("VmLck:") > 0;
         }},
    };
    std::vector<std::string> unavailable;
    for (const auto& c : cases) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!c.become()) ::_exit(noFixture);
            const char* table = reinterpret_cast<const char*>(kTable.data());
            volatile long read = sum(table, kTableSize);
            (void)read;
            const bool nothing = releaseLaunchPages() == ReleasedPages{};
            const bool resident = residentKilobytes(table, kTableSize) >= static_cast<long>(kTableSize / 1024);
            ::_exit(nothing && resident ? kept : dropped);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        if (WEXITSTATUS(status) == noFixture) {
            unavailable.push_back(c.what);
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), kept) << c.what;
    }
    if (!unavailable.empty()) GTEST_SKIP() << "this machine refuses a child " << fmt::format("{}", fmt::join(unavailable, ", "));
}

}  // namespace
}  // namespace launchPagesTest
}  // namespace vantry
