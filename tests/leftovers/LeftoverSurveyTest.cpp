#include "leftovers/LeftoverSurvey.h"

#include "platform/Places.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace vantry {
namespace leftoverSurveyTest {
namespace {

struct FixtureHome {
    test::TempFolder folder;
    std::string home = folder.mkdir("home");
    Places places{Places::Sources{home, folder.mkdir("root"), folder.mkdir("mounts"), "", "", "", "", getuid()}};

    std::string write(const std::string& relative, std::size_t bytes) {
        const std::string path = folder.write("home/" + relative, std::string(bytes, 'x'));
        return path;
    }
};

std::vector<std::string> names(const std::vector<LeftoverCandidate>& candidates) {
    std::vector<std::string> out;
    for (const auto& c : candidates) out.push_back(std::string(rawValue(c.root)) + ":" + c.name);
    std::ranges::sort(out);
    return out;
}

TEST(LeftoverSurvey, ReadsLibraryAndLinuxFoldersOnceAndSkipsWhatIsNoCandidate) {
    FixtureHome fixture;
    fixture.write("Library/Application Support/Foo/data", 10);
    fixture.write(".config/hello/hello.conf", 10);
    fixture.write(".config/.hidden/x", 10);
    fixture.write(".config/autostart/a.desktop", 10);
    fixture.write(".local/share/oldapp/db", 10);
    fixture.write(".cache/oldapp/blob", 10);
    fixture.write(".var/app/org.example.Gone/config/x", 10);
    fixture.write(".local/state/oldapp/log", 10);
    fixture.write("Library/Preferences/com.foo.plist", 10);
    fixture.folder.symlink("home/.config/linked", fixture.folder / "home/.cache/oldapp");

    LeftoverSurvey::Fence fence;
    fence.neverCandidates.insert(fixture.home + "/.config/autostart");
    std::vector<LeftoverScanProgress> reports;
    const auto collected = LeftoverSurvey::surveyAll(fixture.places, true, fence,
                                                     [&](const LeftoverScanProgress& p) { reports.push_back(p); });

    EXPECT_EQ(names(collected.candidates),
              (std::vector<std::string>{"applicationSupport:Foo", "applicationSupport:hello", "applicationSupport:oldapp",
                                        "caches:oldapp", "containers:org.example.Gone", "logs:oldapp",
                                        "preferences:com.foo.plist"}));
    // ~/.config is read under application support only, not again under preferences.
    EXPECT_TRUE(std::ranges::find(collected.read, LeftoverRoot::preferences) != collected.read.end());
    EXPECT_TRUE(std::ranges::find(collected.absent, LeftoverRoot::webKit) != collected.absent.end());
    EXPECT_TRUE(collected.refused.empty());
    ASSERT_EQ(reports.size(), 11u);
    EXPECT_EQ(reports.front(), (LeftoverScanProgress{0, 10, LeftoverRoot::applicationSupport, 0}));
    EXPECT_EQ(reports.back(), (LeftoverScanProgress{10, 10, std::nullopt, 7}));
    EXPECT_FALSE(collected.stopped);
}

TEST(LeftoverSurvey, MeasuresAllocatedBytesHardLinksOnceAndNewestWrite) {
    FixtureHome fixture;
    const auto file = fixture.write(".config/app/a", 10000);
    ::link(file.c_str(), (fixture.home + "/.config/app/b").c_str());
    fixture.write(".config/app/sub/c", 5000);
    struct stat a {}, c {};
    ::stat(file.c_str(), &a);
    ::stat((fixture.home + "/.config/app/sub/c").c_str(), &c);

    const auto measured = LeftoverSurvey::measure(fixture.home + "/.config/app", true, fixture.home);
    EXPECT_EQ(measured.bytes, (a.st_blocks + c.st_blocks) * 512);
    ASSERT_TRUE(measured.newestWrite);

    const auto single = LeftoverSurvey::measure(file, true, fixture.home);
    EXPECT_EQ(single.bytes, a.st_blocks * 512);
    EXPECT_TRUE(single.newestWrite);

    EXPECT_EQ(LeftoverSurvey::measure(fixture.home + "/nothing", true, fixture.home), LeftoverSurvey::Measurement{});
}

TEST(LeftoverSurvey, UnreadableFolderKeepsItsBytesButLosesItsDate) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    FixtureHome fixture;
    fixture.write(".config/app/visible", 4000);
    fixture.write(".config/app/locked/inside", 4000);
    ::chmod((fixture.home + "/.config/app/locked").c_str(), 0);
    const auto measured = LeftoverSurvey::measure(fixture.home + "/.config/app", true, fixture.home);
    ::chmod((fixture.home + "/.config/app/locked").c_str(), 0755);
    EXPECT_GT(measured.bytes, 0);
    EXPECT_FALSE(measured.newestWrite);
}

TEST(LeftoverSurvey, StopsBetweenRootsAndInsideWalks) {
    FixtureHome fixture;
    fixture.write(".config/app/a", 100);
    fixture.write(".cache/app/a", 100);

    std::stop_source stop;
    int reports = 0;
    const auto collected = LeftoverSurvey::surveyAll(fixture.places, true, {}, [&](const LeftoverScanProgress&) {
        if (++reports == 2) stop.request_stop();
    }, stop.get_token());
    EXPECT_TRUE(collected.stopped);
    EXPECT_EQ(reports, 2);  // no final report
    // The walk of the second root saw the stop: its item measures as nothing.
    const auto caches = std::ranges::find_if(collected.candidates, [](const auto& c) { return c.root == LeftoverRoot::caches; });
    ASSERT_NE(caches, collected.candidates.end());
    EXPECT_EQ(caches->sizeBytes, 0);
    EXPECT_FALSE(caches->newestContentWrite);
}

TEST(LeftoverSurvey, ContainerPreferenceNamesOnlyForUUIDNames) {
    FixtureHome fixture;
    const std::string uuid = "0F4E6C2A-1B3D-4E5F-8A9B-0C1D2E3F4A5B";
    for (const auto* name : {"b.plist", "com.apple.x.plist", "A.plist", ".y.plist", "notes.txt"})
        fixture.write("Library/Containers/" + uuid + "/Data/Library/Preferences/" + name, 1);
    fixture.write("Library/Containers/com.foo/Data/Library/Preferences/a.plist", 1);
    const auto collected = LeftoverSurvey::collect(LeftoverRoot::containers, {fixture.home + "/Library/Containers"},
                                                   fixture.home, true, {}, *std::make_unique<std::set<std::string>>());
    ASSERT_EQ(collected.kind, LeftoverRootReading::Kind::read);
    for (const auto& c : collected.candidates) {
        if (c.name == uuid) EXPECT_EQ(c.containerPreferenceNames, (std::vector<std::string>{"A.plist", "b.plist", "com.apple.x.plist"}));
        else EXPECT_TRUE(c.containerPreferenceNames.empty());
    }
}

TEST(LeftoverSurvey, AnotherDiskInsideAnEntryOrAtTheTopIsNotCounted) {
    test::TempFolder folder;
    const std::string home = folder.mkdir("home");
    folder.write("home/.config/app/own", std::string(4000, 'x'));
    const std::string inner = folder.mkdir("home/.config/app/mounted");
    const std::string top = folder.mkdir("home/.config/disk");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        test::SandboxChecks check;
        const auto before = LeftoverSurvey::measure(home + "/.config/app", true, home);
        if (!test::mountTmpfs(inner) || !test::mountTmpfs(top)) throw test::SandboxSkip{"tmpfs refused"};
        std::ofstream(inner + "/big").write(std::string(200000, 'x').data(), 200000);
        const auto after = LeftoverSurvey::measure(home + "/.config/app", true, home);
        check(after.bytes == before.bytes, "the mounted disk's bytes stay out");
        std::set<std::string> surveyed;
        const auto reading = LeftoverSurvey::collect(LeftoverRoot::applicationSupport, {home + "/.config"}, home, true,
                                                     {}, surveyed);
        check(std::ranges::none_of(reading.candidates, [](const auto& c) { return c.name == "disk"; }),
              "a disk mounted at the top is no candidate");
        ::umount2(inner.c_str(), MNT_DETACH);
        ::umount2(top.c_str(), MNT_DETACH);
        return check.failures();
    });
}

}  // namespace
}  // namespace leftoverSurveyTest
}  // namespace vantry

namespace vantry {
namespace leftoverSurveyTest {
namespace {

TEST(LeftoverSurvey, WithoutWideScopeOnlyTheLibraryFoldersThereAreRefused) {
    FixtureHome fixture;
    fixture.write("Library/Caches/com.foo/x", 10);
    fixture.write(".cache/oldapp/x", 10);
    fixture.write(".config/hello/x", 10);
    const auto collected = LeftoverSurvey::surveyAll(fixture.places, false, {}, {});
    EXPECT_EQ(names(collected.candidates), (std::vector<std::string>{"applicationSupport:hello", "caches:oldapp"}));
    // Caches were read in part: counted as read and as refused, so the answer says it is not whole.
    EXPECT_EQ(collected.refused, (std::vector<LeftoverRoot>{LeftoverRoot::caches}));
    EXPECT_TRUE(std::ranges::find(collected.read, LeftoverRoot::caches) != collected.read.end());
    EXPECT_TRUE(std::ranges::find(collected.absent, LeftoverRoot::webKit) != collected.absent.end());
}

}  // namespace
}  // namespace leftoverSurveyTest
}  // namespace vantry
