#include "disk/ProtectedFolder.h"
#include "disk/services/ProtectedFolderSurvey.h"
#include "platform/FolderDescent.h"
#include "platform/Log.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vantry {
namespace protectedFolderTest {
namespace {

using test::TempFolder;

std::int64_t allocated(const std::string& path) {
    auto status = statusAt(path);
    return status ? status->allocatedBytes.value_or(status->size) : -1;
}

std::vector<std::string> diskLines() {
    std::vector<std::string> lines;
    for (const auto& record : Log::recent())
        if (record.category == "disk" && record.message.starts_with("protected folder")) lines.push_back(record.message);
    return lines;
}

// A home under "<root>/Users/ada" with its own system root, so the folder
// of homes is the fixture's.
struct HomeFixture {
    TempFolder root;
    std::string home = root.mkdir("Users/ada");

    Places places() const {
        Places::Sources sources;
        sources.home = home;
        sources.systemRoot = root.path();
        sources.mountTableRoot = root.path();  // no mount table: no mount points
        sources.uid = ::getuid();
        return Places(sources);
    }
    std::string write(const std::string& relative, std::size_t bytes) {
        return root.write("Users/ada/" + relative, std::string(bytes, 'x'));
    }
};

TEST(ProtectedFolderTest, TheSurveyListsMeasuresAndDropsAsTheFoldersAllow) {
    HomeFixture fixture;
    const bool root = ::geteuid() == 0;
    // Desktop: listed, but holding no regular file of its own.
    fixture.root.mkdir("Users/ada/Desktop/empty");
    const std::string big = fixture.root.write("outside/big.bin", std::string(1 << 20, 'b'));
    fixture.root.symlink("Users/ada/Desktop/big", big);
    // Documents: a file with a second hard link, a file below, a link to a big file.
    const std::string a = fixture.write("Documents/a.txt", 10'000);
    ASSERT_EQ(::link(a.c_str(), (fixture.home + "/Documents/b.txt").c_str()), 0);
    const std::string c = fixture.write("Documents/sub/c.txt", 100);
    fixture.root.symlink("Users/ada/Documents/big", big);
    // An unreadable folder inside is passed over; the rest is counted.
    const std::string locked = fixture.root.mkdir("Users/ada/Documents/locked");
    fixture.write("Documents/locked/hidden.txt", 50'000);
    ::chmod(locked.c_str(), 0);
    // Messages: there, but not listable. Mail and Downloads: missing.
    const std::string messages = fixture.root.mkdir("Users/ada/Library/Messages");
    ::chmod(messages.c_str(), 0);
    const std::string photo = fixture.write("Pictures/Photos Library.photoslibrary/originals/1.heic", 3000);
    // Other homes: only the user's own, "Shared" and "lost+found" are no one else's.
    fixture.root.mkdir("Users/Shared");
    fixture.root.mkdir("Users/lost+found");

    Log::clearRecent();
    auto surveyed = ProtectedFolder::survey(fixture.places());
    ::chmod(locked.c_str(), 0755);
    ::chmod(messages.c_str(), 0755);
    ASSERT_TRUE(surveyed);
    const auto& rows = *surveyed;

    std::vector<std::string> titles;
    for (const auto& row : rows) titles.push_back(row.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Desktop", "Documents", "Messages", "Photos & Videos"}));
    ASSERT_EQ(rows.size(), 4u);

    EXPECT_TRUE(rows[0].isReadable);
    EXPECT_EQ(rows[0].bytes, std::nullopt);
    EXPECT_EQ(rows[0].sizeText(), "Can't be measured");
    EXPECT_EQ(rows[0].path, fixture.home + "/Desktop");
    EXPECT_EQ(rows[0].describedAs, "Everything sitting on your desktop.");

    const std::int64_t hidden = root ? allocated(fixture.home + "/Documents/locked/hidden.txt") : 0;
    // The file of two names holds its data once.
    EXPECT_EQ(rows[1].bytes, allocated(a) + allocated(c) + hidden);
    EXPECT_EQ(rows[1].grant, ProtectedFolderGrant::app);

    EXPECT_EQ(rows[2].category, DiskCategoryID::messages);
    EXPECT_EQ(rows[2].grant, ProtectedFolderGrant::helper);
    if (!root) {
        EXPECT_FALSE(rows[2].isReadable);
        EXPECT_EQ(rows[2].bytes, std::nullopt);
    }
    EXPECT_EQ(rows[3].bytes, allocated(photo));

    // Every row is logged, the dropped ones and the folder of homes too.
    const std::string messagesLine = root ? "protected folder messages: readable=true sized=false"
                                          : "protected folder messages: readable=false sized=false";
    EXPECT_EQ(diskLines(), (std::vector<std::string>{
                               "protected folder desktop: readable=true sized=false",
                               "protected folder documents: readable=true sized=true",
                               "protected folder downloads: readable=false sized=false",
                               "protected folder mailAttachments: readable=false sized=false",
                               messagesLine,
                               "protected folder photos: readable=true sized=true",
                               "protected folder documents: readable=true sized=false",
                           }));

    EXPECT_EQ(ProtectedFolder::unmeasured(rows).size(), 2u);
    EXPECT_EQ(ProtectedFolder::measuredBytes(rows), *rows[1].bytes + *rows[3].bytes);
}

TEST(ProtectedFolderTest, OtherPeoplesHomesAreNeverWalkedOnlyNoticed) {
    HomeFixture fixture;
    fixture.write("Documents/mine.txt", 10);
    fixture.root.write("Users/bob/Documents/private.txt", std::string(8192, 'p'));
    fixture.root.mkdir("Users/Shared");
    auto rows = ProtectedFolder::survey(fixture.places());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    const auto& others = rows->back();
    EXPECT_EQ(others.title, "Other people's home folders");
    EXPECT_EQ(others.path, fixture.root / "Users");
    EXPECT_EQ(others.category, DiskCategoryID::documents);
    EXPECT_TRUE(others.isOffLimits);
    EXPECT_TRUE(others.isReadable);
    EXPECT_EQ(others.bytes, std::nullopt);

    // A hidden entry counts as another home as well.
    HomeFixture hidden;
    hidden.root.mkdir("Users/.guest");
    auto alone = ProtectedFolder::survey(hidden.places());
    ASSERT_TRUE(alone);
    ASSERT_EQ(alone->size(), 1u);
    EXPECT_TRUE(alone->front().isOffLimits);
}

TEST(ProtectedFolderTest, ReadOutsOfSizes) {
    ProtectedFolder folder{DiskCategoryID::downloads, "Downloads", "/x", ProtectedFolderGrant::app, "", 0, true, false};
    EXPECT_EQ(folder.sizeText(), "About 0 bytes");
    folder.bytes = -5;
    EXPECT_EQ(folder.sizeText(), "About 0 bytes");
    folder.bytes = 1'500'000;
    EXPECT_EQ(folder.sizeText(), "About 1.5 MB");
    folder.bytes.reset();
    EXPECT_EQ(ProtectedFolder::measuredBytes({folder, folder}), 0);
    EXPECT_TRUE(ProtectedFolder::unmeasured({}).empty());
}

TEST(ProtectedFolderTest, AStopEndsTheSurveyWithNothing) {
    HomeFixture fixture;
    fixture.write("Documents/a.txt", 10);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(ProtectedFolder::survey(fixture.places(), stop.get_token()), std::nullopt);
}

// The page's survey runs off the main thread and comes back with the rows.
TEST(ProtectedFolderTest, ThePagesSurveyRunsOffTheMainThread) {
    test::ensureApp();
    HomeFixture fixture;
    fixture.write("Downloads/setup.bin", 5000);
    const Places places = fixture.places();
    std::optional<std::optional<std::vector<ProtectedFolder>>> result;
    [](const Places* places, auto* result) -> QCoro::Task<> {
        auto surveying = surveyProtectedFolders(*places, {});
        *result = co_await surveying;
    }(&places, &result);
    EXPECT_FALSE(result.has_value());  // not answered on the caller's stack
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20'000));
    ASSERT_TRUE(*result);
    ASSERT_EQ((*result)->size(), 1u);
    EXPECT_EQ((*result)->front().title, "Downloads");
}

// A disk mounted inside a measured folder is not counted; a measured folder
// that is itself a mount point is walked.
TEST(ProtectedFolderTest, NestedMountsAreLeftOutAndAMountedFolderIsWalked) {
    HomeFixture fixture;
    const std::string documents = fixture.root.mkdir("Users/ada/Documents");
    const std::string inside = fixture.root.mkdir("Users/ada/Documents/usb");
    const std::string desktop = fixture.root.mkdir("Users/ada/Desktop");
    const std::string own = fixture.write("Documents/own.txt", 4000);
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (!test::mountTmpfs(inside) || !test::mountTmpfs(desktop)) throw test::SandboxSkip{"tmpfs refused"};
        test::SandboxChecks check;
        for (const std::string& folder : {inside, desktop}) {
            std::string file = folder + "/payload.bin";
            FILE* out = std::fopen(file.c_str(), "w");
            check(out != nullptr, "could not write into " + folder);
            if (out) {
                std::string bytes(64 * 1024, 'm');
                std::fwrite(bytes.data(), 1, bytes.size(), out);
                std::fclose(out);
            }
        }
        auto rows = ProtectedFolder::survey(fixture.places());
        check(rows && rows->size() == 2, "two rows expected");
        if (!rows || rows->size() != 2) return check.failures();
        check((*rows)[0].path == desktop && (*rows)[0].bytes == allocated(desktop + "/payload.bin"),
              "the mounted Desktop was not walked");
        check((*rows)[1].path == documents && (*rows)[1].bytes == allocated(own),
              "the disk mounted inside Documents was counted");
        return check.failures();
    });
}

}  // namespace
}  // namespace protectedFolderTest
}  // namespace vantry
