#include "ui/ArchivePeek.h"

#include "platform/Log.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace vantry {
namespace archivePeekTest {
namespace {

using test::FakeCommandRunner;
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

TEST(ArchivePeekTest, ZipNamesWithWildcardsOrALeadingDashListThatArchiveOnly) {
    TempFolder folder;
    make("/usr/bin/zip", {"-q", "-j", folder / "we[1]*?.zip", folder.write("inside.txt", "abc")});
    // What "we[1]*?.zip" would match as a pattern; unzip must not list it.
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

    FakeCommandRunner commands;
    (void)ArchivePeek::listZip("-lead.zip", commands);
    ASSERT_EQ(commands.calls().size(), 1u);
    EXPECT_EQ(commands.calls()[0].executable, "/usr/bin/unzip");
    EXPECT_EQ(commands.calls()[0].arguments, (std::vector<std::string>{"-l", "--", folder / "-lead.zip"}));
    EXPECT_EQ(commands.calls()[0].timeoutSeconds, std::optional<double>(10));
    EXPECT_EQ(ArchivePeek::unzipArgument("/a/[x]*?.zip"), "/a/[[]x][*][?].zip");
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

TEST(ArchivePeekTest, ARealTarListsInGnuForm) {
    TempFolder folder;
    folder.write("d/a b.txt", "hello");
    folder.write("d/-dash", "12");
    folder.write("d/[x]*?", "1234");
    folder.symlink("d/link", "a b.txt");
    make("/usr/bin/tar", {"-C", folder.path(), "-cf", folder / "-t[1].tar", "d"});
    make("/usr/bin/tar", {"-C", folder.path(), "-czf", folder / "t.tar.gz", "d"});

    for (const char* name : {"-t[1].tar", "t.tar.gz"}) {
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

TEST(ArchivePeekTest, RecordedTarListingsOfBothForms) {
    const char* gnu = "drwxr-xr-x ada/ada           0 2024-05-01 09:12 project/\n"
                      "-rw-r--r-- ada/ada        1200 2024-05-01 09:12 project/read me.md\n"
                      "crw-rw-rw- root/root       1,3 2024-05-01 09:12 project/null\n"
                      "lrwxrwxrwx ada/ada           0 2024-05-01 09:12 project/latest -> read me.md\n"
                      "hrw-r--r-- ada/ada           0 2024-05-01 09:12 project/copy link to project/read me.md\n"
                      "tar: Record size = 8 blocks\n";
    const char* bsd = "drwxr-xr-x  0 ada    staff       0 May  1 09:12 project/\n"
                      "-rw-r--r--  0 ada    staff    1200 May  1  2023 project/read me.md\n"
                      "-rw-r--r--  0 ada    staff       ? May  1 09:12 project/odd\n"
                      "-rw-r--r--  0 ada    staff      12 May  1 09:12   \n";
    auto parsedGnu = ArchivePeek::parseTarListing(gnu);
    ASSERT_TRUE(parsedGnu);
    EXPECT_EQ(parsedGnu->entries, (std::vector<Entry>{{"project/", 0},
                                                      {"project/read me.md", 1200},
                                                      {"project/null", std::nullopt},
                                                      {"project/latest -> read me.md", 0},
                                                      {"project/copy link to project/read me.md", 0}}));
    EXPECT_EQ(parsedGnu->uncompressedBytes, 1200);

    auto parsedBsd = ArchivePeek::parseTarListing(bsd);
    ASSERT_TRUE(parsedBsd);
    EXPECT_EQ(parsedBsd->entries,
              (std::vector<Entry>{{"project/", 0}, {"project/read me.md", 1200}, {"project/odd", std::nullopt}}));
    EXPECT_EQ(parsedBsd->totalEntries, 3);
    EXPECT_EQ(parsedBsd->uncompressedBytes, 1200);

    FakeCommandRunner commands;
    commands.answerAny("/usr/bin/tar", {gnu, "", 0});
    auto listed = ArchivePeek::listTar("/x/p.tar", commands);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->totalEntries, 5);
    EXPECT_EQ(commands.calls()[0].arguments, (std::vector<std::string>{"-tvf", "/x/p.tar"}));
}

TEST(ArchivePeekTest, TotalsSaturateInsteadOfOverflowing) {
    const std::string max = std::to_string(std::numeric_limits<std::int64_t>::max());
    auto tar = ArchivePeek::parseTarListing("-rw-r--r-- a/a " + max + " 2024-05-01 09:12 one\n" +
                                            "-rw-r--r-- a/a " + max + " 2024-05-01 09:12 two\n");
    ASSERT_TRUE(tar);
    EXPECT_EQ(tar->uncompressedBytes, std::numeric_limits<std::int64_t>::max());
    auto zip = ArchivePeek::parseZipListing("  Length      Date    Time    Name\n---------  ---------- -----   ----\n" +
                                            max + "  2024-01-01 10:00   a\n" + max +
                                            "  2024-01-01 10:00   b\n---------                     -------\n");
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->uncompressedBytes, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(zip->totalEntries, 2);
}

TEST(ArchivePeekTest, FailuresAndEmptyArchivesAreUnreadable) {
    TempFolder folder;
    make("/usr/bin/tar", {"-cf", folder / "empty.tar", "-T", "/dev/null"});
    EXPECT_EQ(ArchivePeek::listTar(folder / "empty.tar"), std::unexpected(Refusal::unreadable));
    std::ofstream(folder / "empty.zip", std::ios::binary) << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    EXPECT_EQ(ArchivePeek::listZip(folder / "empty.zip"), std::unexpected(Refusal::unreadable));
    folder.write("junk.zip", "not a zip at all");
    EXPECT_EQ(ArchivePeek::listZip(folder / "junk.zip"), std::unexpected(Refusal::unreadable));
    EXPECT_EQ(ArchivePeek::listTar(folder / "missing.tar"), std::unexpected(Refusal::unreadable));

    Log::clearRecent();
    FakeCommandRunner commands;  // the tool is missing: it cannot start
    EXPECT_EQ(ArchivePeek::listZip("/x/a.zip", commands), std::unexpected(Refusal::unreadable));
    commands.answerAny("/usr/bin/tar", {"", "timed out after 10s", -2});
    EXPECT_EQ(ArchivePeek::listTar("/x/a.tar", commands), std::unexpected(Refusal::unreadable));
    std::vector<std::string> lines;
    for (const auto& record : Log::recent()) {
        if (record.category == "disk" && record.level == LogLevel::error) lines.push_back(record.message);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"/usr/bin/unzip exited -1", "/usr/bin/tar exited -2"}));
}

}  // namespace
}  // namespace archivePeekTest
}  // namespace vantry
