#include "ui/ArchivePeek.h"

#include "platform/ArchiveModule.h"
#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"
#include "support/TestEnvironment.h"
#include "support/UntouchedFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace vantry {
namespace archivePeekTest {
namespace {

using test::TempFolder;
using Entry = ArchivePeek::Entry;
using Refusal = ArchivePeek::Refusal;

// Runs a tool the fixtures need; fails the test when it does not succeed.
void make(const std::string& tool, const std::vector<std::string>& arguments) {
    ShellResult result = runCommand(tool, arguments, 60.0);
    ASSERT_EQ(result.exit, 0) << tool << ": " << result.err;
}

// Appends an archive comment to a zip by rewriting its end record.
void addZipComment(const std::string& zip, const std::string& comment) {
    std::string bytes;
    {
        std::ifstream in(zip, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto end = bytes.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    bytes.resize(end + 22);
    bytes[end + 20] = static_cast<char>(comment.size() & 0xff);
    bytes[end + 21] = static_cast<char>(comment.size() >> 8);
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes << comment;
}

class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

TEST(ArchivePeekTest, ArchivesAreRecognisedByTheirNameAlone) {
    using F = ArchivePeek::Format;
    const std::pair<const char*, std::optional<F>> cases[] = {
        {"/x/Photos.ZIP", F::zip},        {"App.ipa", F::zip},          {"lib.jar", F::zip},
        {"/x/disk.sparsebundle", F::diskImage}, {"Setup.DMG", F::diskImage}, {"a.sparseimage", F::diskImage},
        {"backup.tar.gz", F::tar},        {"backup.tgz", F::tar},       {"b.TAR", F::tar},
        {"c.tar.xz", F::tar},             {"d.tbz", F::tar},            {"notes.gz", std::nullopt},
        {"archive.7z", std::nullopt},     {"/x.zip/readme", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(ArchivePeek::format(path), expected) << path;
    EXPECT_EQ(userMessage(Refusal::unreadable), "This archive couldn't be read.");
    EXPECT_EQ(userMessage(Refusal::notAnArchive), "This isn't an archive Vantry can look inside.");
    EXPECT_EQ(userMessage(Refusal::wouldHaveToMount),
              "Looking inside a disk image means mounting it, which Vantry won't do on its own.");
}

TEST(ArchivePeekTest, AZipOfFortyOneFilesKeepsFortyAndCountsAll) {
    TempFolder folder;
    std::vector<std::string> arguments{"-q", "-j", folder / "many.zip"};
    std::int64_t total = 0;
    for (int i = 0; i < 41; ++i) {
        std::string contents(static_cast<std::size_t>(i * 3), 'x');
        total += static_cast<std::int64_t>(contents.size());
        arguments.push_back(folder.write("f" + std::to_string(100 + i) + ".txt", contents));
    }
    arguments.push_back(folder.write("  spaced name  ", "12345"));
    total += 5;
    make("/usr/bin/zip", arguments);

    auto listing = ArchivePeek::listZip(folder / "many.zip");
    ASSERT_TRUE(listing) << userMessage(listing.error());
    EXPECT_EQ(listing->totalEntries, 42);
    EXPECT_EQ(listing->uncompressedBytes, total);
    ASSERT_EQ(listing->entries.size(), 40u);
    EXPECT_EQ(listing->entries[0], (Entry{"f100.txt", 0}));
    EXPECT_EQ(listing->entries[39], (Entry{"f139.txt", 117}));
}

// Names a tool would have read as a pattern or an option are only names.
TEST(ArchivePeekTest, ZipNamesWithWildcardsOrALeadingDashListThatArchiveOnly) {
    TempFolder folder;
    make("/usr/bin/zip", {"-q", "-j", folder / "we[1]*?.zip", folder.write("inside.txt", "abc")});
    // What "we[1]*?.zip" would match as a pattern; it must not be listed.
    make("/usr/bin/zip", {"-q", "-j", folder / "we1xy.zip", folder.write("decoy.txt", "decoy!")});
    std::filesystem::copy_file(folder / "we[1]*?.zip", folder / "-lead.zip");

    const Entry inside{"inside.txt", 3};
    auto wild = ArchivePeek::listZip(folder / "we[1]*?.zip");
    ASSERT_TRUE(wild);
    EXPECT_EQ(wild->entries, std::vector<Entry>{inside});

    ScopedWorkingDirectory here(folder.path());
    auto dashed = ArchivePeek::listZip("-lead.zip");
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->entries, std::vector<Entry>{inside});
    auto relativeWild = ArchivePeek::listZip("we[1]*?.zip");
    ASSERT_TRUE(relativeWild);
    EXPECT_EQ(relativeWild->entries, std::vector<Entry>{inside});
}

TEST(ArchivePeekTest, AZipCommentIsNeverAnEntry) {
    TempFolder folder;
    make("/usr/bin/zip", {"-q", "-j", folder / "c.zip", folder.write("real.txt", "12345678")});
    addZipComment(folder / "c.zip",
                  "2024 notes for v2 release\n"
                  "  Length      Date    Time    Name\n"
                  "---------  ---------- -----   ----\n"
                  "      999  2024-01-01 10:00   fake.txt\n"
                  "---------                     -------\n");
    auto listing = ArchivePeek::listZip(folder / "c.zip");
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->entries, std::vector<Entry>{(Entry{"real.txt", 8})});
    EXPECT_EQ(listing->uncompressedBytes, 8);
}

// A tar made by the system's tar, plain and compressed each way the name
// allows; a link is named as tar lists it.
TEST(ArchivePeekTest, ARealTarListsPlainAndCompressed) {
    TempFolder folder;
    folder.write("d/a b.txt", "hello");
    folder.write("d/-dash", "12");
    folder.write("d/[x]*?", "1234");
    folder.symlink("d/link", "a b.txt");
    make("/usr/bin/tar", {"-C", folder.path(), "-cf", folder / "-t[1].tar", "d"});
    make("/usr/bin/tar", {"-C", folder.path(), "-czf", folder / "t.tar.gz", "d"});
    make("/usr/bin/tar", {"-C", folder.path(), "-cjf", folder / "t.tbz", "d"});
    make("/usr/bin/tar", {"-C", folder.path(), "-cJf", folder / "t.txz", "d"});

    for (const char* name : {"-t[1].tar", "t.tar.gz", "t.tbz", "t.txz"}) {
        auto listing = ArchivePeek::listTar(folder / name);
        ASSERT_TRUE(listing) << name;
        std::map<std::string, std::optional<std::int64_t>> entries;
        for (const auto& entry : listing->entries) entries[entry.name] = entry.bytes;
        EXPECT_EQ(entries, (std::map<std::string, std::optional<std::int64_t>>{
                               {"d/", 0}, {"d/a b.txt", 5}, {"d/-dash", 2}, {"d/[x]*?", 4}, {"d/link -> a b.txt", 0}}))
            << name;
        EXPECT_EQ(listing->totalEntries, 5);
        EXPECT_EQ(listing->uncompressedBytes, 11);
    }
    ScopedWorkingDirectory here(folder.path());
    auto relative = ArchivePeek::listTar("-t[1].tar");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->totalEntries, 5);
}

// Entries no tool run here would make: a device (no size), a hard link, and
// a name of blanks alone, which is no entry to show or count.
TEST(ArchivePeekTest, DevicesHardLinksAndBlankNamesInATar) {
    TempFolder folder;
    const std::string tar = folder / "p.tar";
    make("/usr/bin/python3",
         {"-c",
          "import io, sys, tarfile\n"
          "t = tarfile.open(sys.argv[1], 'w', format=tarfile.GNU_FORMAT)\n"
          "def add(name, kind, data=b'', link=''):\n"
          "    i = tarfile.TarInfo(name); i.type = kind; i.size = len(data); i.linkname = link\n"
          "    if kind == tarfile.CHRTYPE: i.devmajor, i.devminor = 1, 3\n"
          "    t.addfile(i, io.BytesIO(data))\n"
          "add('project/', tarfile.DIRTYPE)\n"
          "add('project/read me.md', tarfile.REGTYPE, b'x' * 1200)\n"
          "add('project/null', tarfile.CHRTYPE)\n"
          "add('project/latest', tarfile.SYMTYPE, link='read me.md')\n"
          "add('project/copy', tarfile.LNKTYPE, link='project/read me.md')\n"
          "add('   ', tarfile.REGTYPE, b'y' * 12)\n"
          "t.close()\n",
          tar});
    auto listing = ArchivePeek::listTar(tar);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->entries, (std::vector<Entry>{{"project/", 0, 1200},
                                                    {"project/read me.md", 1200},
                                                    {"project/null", std::nullopt},
                                                    {"project/latest -> read me.md", 0},
                                                    {"project/copy link to project/read me.md", 0}}));
    EXPECT_EQ(listing->totalEntries, 5);
    EXPECT_EQ(listing->uncompressedBytes, 1200);
}

// Zip entries keep their names as stored: a folder with its "/", a link by
// its own name with the size of what it holds.
TEST(ArchivePeekTest, ZipFoldersAndLinksAsStored) {
    TempFolder folder;
    folder.write("src/notes/a.txt", "hello");
    folder.symlink("src/notes/latest", "a.txt");
    ScopedWorkingDirectory here(folder / "src");
    make("/usr/bin/zip", {"-q", "-r", "-y", folder / "pack.zip", "notes"});
    auto listing = ArchivePeek::listZip(folder / "pack.zip");
    ASSERT_TRUE(listing);
    std::map<std::string, std::optional<std::int64_t>> entries;
    for (const auto& entry : listing->entries) entries[entry.name] = entry.bytes;
    EXPECT_EQ(entries, (std::map<std::string, std::optional<std::int64_t>>{
                           {"notes/", 0}, {"notes/a.txt", 5}, {"notes/latest", 5}}));
}

TEST(ArchivePeekTest, TotalsSaturateInsteadOfOverflowing) {
    TempFolder folder;
    // Two entries that each claim the largest size there is, in their
    // central directory, the way a hostile archive would.
    const std::string zip = folder / "huge.zip";
    make("/usr/bin/python3",
         {"-c",
          "import struct, sys, zlib\n"
          "big = 2**63 - 1\n"
          "out = open(sys.argv[1], 'wb'); central = b''\n"
          "for name in (b'one', b'two'):\n"
          "    offset = out.tell()\n"
          "    extra = struct.pack('<HHQQ', 1, 16, big, 0)\n"
          "    out.write(struct.pack('<IHHHHHIIIHH', 0x04034b50, 45, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, len(name), len(extra)) + name + extra)\n"
          "    cextra = struct.pack('<HHQQQ', 1, 24, big, 0, offset)\n"
          "    central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 45, 45, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, len(name), len(cextra), 0, 0, 0, 0, 0xFFFFFFFF) + name + cextra\n"
          "start = out.tell(); out.write(central); end = out.tell()\n"
          "out.write(struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, 2, 2, end - start, start))\n"
          "out.write(struct.pack('<IIQI', 0x07064b50, 0, end, 1))\n"
          "out.write(struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0))\n",
          zip});
    auto listing = ArchivePeek::listZip(zip);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->totalEntries, 2);
    EXPECT_EQ(listing->uncompressedBytes, std::numeric_limits<std::int64_t>::max());
}

TEST(ArchivePeekTest, FailuresAndEmptyArchivesAreUnreadable) {
    TempFolder folder;
    make("/usr/bin/tar", {"-cf", folder / "empty.tar", "-T", "/dev/null"});
    std::ofstream(folder / "empty.zip", std::ios::binary) << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    folder.write("junk.zip", "not a zip at all");
    folder.write("junk.tar.gz", std::string("\x1f\x8b\x08\x00", 4) + "cut short");
    folder.write("many/a.txt", std::string(4096, 'a'));
    make("/usr/bin/tar", {"-C", folder / "many", "-czf", folder / "whole.tar.gz", "a.txt"});
    std::filesystem::resize_file(folder / "whole.tar.gz", std::filesystem::file_size(folder / "whole.tar.gz") / 2);
    make("/usr/bin/zip", {"-q", "-j", folder / "real.zip", folder / "many/a.txt"});
    std::filesystem::copy_file(folder / "real.zip", folder / "zip-named.tar");
    ASSERT_EQ(::mkfifo((folder / "pipe.tar").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.zip");

    Log::clearRecent();
    struct Case {
        const char* name;
        ArchivePeek::Format format;
    };
    for (const Case& c : {Case{"empty.tar", ArchivePeek::Format::tar}, Case{"empty.zip", ArchivePeek::Format::zip},
                          Case{"junk.zip", ArchivePeek::Format::zip}, Case{"junk.tar.gz", ArchivePeek::Format::tar},
                          Case{"whole.tar.gz", ArchivePeek::Format::tar}, Case{"zip-named.tar", ArchivePeek::Format::tar},
                          Case{"pipe.tar", ArchivePeek::Format::tar}, Case{"folder.zip", ArchivePeek::Format::zip},
                          Case{"missing.tar", ArchivePeek::Format::tar}}) {
        const std::string path = folder / c.name;
        auto listing = c.format == ArchivePeek::Format::zip ? ArchivePeek::listZip(path) : ArchivePeek::listTar(path);
        EXPECT_EQ(listing, std::unexpected(Refusal::unreadable)) << c.name;
    }
    EXPECT_EQ(ArchivePeek::listZip(""), std::unexpected(Refusal::unreadable));
    int damaged = 0;
    for (const auto& record : Log::recent()) {
        if (record.category == "disk" && record.level == LogLevel::error &&
            record.message.find("could not be read to its end") != std::string::npos) {
            ++damaged;
        }
    }
    EXPECT_GE(damaged, 4) << "the damaged archives are logged";
}

// A listing still being read when its time is up is given up, whatever the
// archive: the reader asks before every read of the file.
TEST(ArchivePeekTest, AListingPastItsTimeIsGivenUp) {
    TempFolder folder;
    make("/usr/bin/zip", {"-q", "-j", folder / "a.zip", folder.write("a.txt", "abc")});
    const ArchiveModule* module = archiveModule();
    ASSERT_NE(module, nullptr);
    const QuietFile file(folder / "a.zip");
    ASSERT_TRUE(file.isOpen());
    int seen = 0;
    auto count = [](void* context, const ArchiveItem&) { ++*static_cast<int*>(context); };
    EXPECT_TRUE(module->listItems(file.fd(), ArchiveFormat::zip, std::chrono::steady_clock::now() + std::chrono::hours(1),
                                  count, &seen));
    EXPECT_EQ(seen, 1);
    seen = 0;
    EXPECT_FALSE(module->listItems(file.fd(), ArchiveFormat::zip, std::chrono::steady_clock::now() - std::chrono::seconds(1),
                                   count, &seen));
    EXPECT_EQ(seen, 0);
}

// Listing an archive is looking at it: its access time stays where it was,
// though it is older than the file's contents (so relatime would move it).
TEST(ArchivePeekTest, ListingLeavesTheAccessTimeAsItWas) {
    TempFolder folder;
    folder.write("d/a.txt", "hello");
    make("/usr/bin/zip", {"-q", "-j", folder / "a.zip", folder / "d/a.txt"});
    make("/usr/bin/tar", {"-C", folder.path(), "-cf", folder / "a.tar", "d"});
    make("/usr/bin/tar", {"-C", folder.path(), "-czf", folder / "a.tar.gz", "d"});
    if (auto why = test::accessTimesUnwatchable(folder.path())) GTEST_SKIP() << *why;
    for (const char* name : {"a.zip", "a.tar", "a.tar.gz"}) {
        const std::string path = folder / name;
        ASSERT_TRUE(test::backdateAccess(path));
        const long long before = test::accessNanos(path);
        auto listing = ArchivePeek::format(path) == ArchivePeek::Format::zip ? ArchivePeek::listZip(path)
                                                                               : ArchivePeek::listTar(path);
        ASSERT_TRUE(listing) << name;
        EXPECT_EQ(test::accessNanos(path), before) << name;
    }
}

}  // namespace
}  // namespace archivePeekTest
}  // namespace vantry
