#include "platform/AtomicFile.h"
#include "platform/PreferenceDomain.h"
#include "support/FolderEntries.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace preferenceDomainLinkTest {
namespace {

using test::entriesStartingWith;

constexpr const char* kOthersSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>secret.token</key><string>someone-else's</string></dict></plist>\n";

class PreferenceDomainLinkTest : public ::testing::Test {
protected:
    void SetUp() override { PreferenceDomain::resetAllForTesting(); }
    void TearDown() override { PreferenceDomain::resetAllForTesting(); }
    test::TempFolder temp;
    test::ScopedEnv config{"XDG_CONFIG_HOME", temp / "config"};
};

// The settings file is a link into a file another user owns (as a shared
// machine's dotfiles can leave it): kept aside like an unreadable file, that
// user's keys never read, never copied into the new file, their file intact.
TEST_F(PreferenceDomainLinkTest, ALinkIntoAnotherUsersFileIsKeptAsideAndNeverRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a file another user owns needs root";
    const std::string folder = temp.mkdir("config/vantry");
    const std::string others = temp.mkdir("other-user") + "/settings.plist";
    ASSERT_TRUE(writeFileAtomically(others, kOthersSettings));
    ASSERT_EQ(::chown(others.c_str(), 4242, 4242), 0);
    const std::string path = folder + "/com.example.linked.plist";
    std::filesystem::create_symlink(others, path);

    auto domain = PreferenceDomain::named("com.example.linked");
    EXPECT_FALSE(domain->hasObject("secret.token"));
    EXPECT_TRUE(domain->dictionaryRepresentation().empty());
    ASSERT_TRUE(domain->set("own", PropertyValue(7)));

    // The link went aside whole (still a link, to the same file).
    auto aside = entriesStartingWith(folder, "com.example.linked.plist.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(aside.front()));
    EXPECT_EQ(std::filesystem::read_symlink(aside.front()), others);
    // What the app wrote is a file of its own, without the other's keys.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    const auto written = readWholeFile(path).value_or("");
    EXPECT_EQ(written.find("secret.token"), std::string::npos);
    EXPECT_NE(written.find("<key>own</key>"), std::string::npos);
    EXPECT_EQ(readWholeFile(others).value_or(""), kOthersSettings);
}

// A link to the user's own file (a dotfiles repository's) is followed both
// ways: read through, written through, and still a link afterwards.
TEST_F(PreferenceDomainLinkTest, ALinkToTheUsersOwnFileIsReadAndWrittenThrough) {
    const std::string folder = temp.mkdir("config/vantry");
    const std::string dotfiles = temp.mkdir("dotfiles") + "/vantry.plist";
    ASSERT_TRUE(writeFileAtomically(
        dotfiles, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>kept</key>"
                  "<integer>3</integer></dict></plist>\n"));
    const std::string path = folder + "/com.example.dotfiles.plist";
    std::filesystem::create_symlink(dotfiles, path);

    auto domain = PreferenceDomain::named("com.example.dotfiles");
    ASSERT_TRUE(domain->object("kept"));
    EXPECT_EQ(*domain->object("kept")->asInteger(), 3);
    ASSERT_TRUE(domain->set("added", PropertyValue(true)));

    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path), dotfiles);
    const auto written = readWholeFile(dotfiles).value_or("");
    EXPECT_NE(written.find("<key>added</key>"), std::string::npos);
    EXPECT_NE(written.find("<key>kept</key>"), std::string::npos);
    EXPECT_TRUE(entriesStartingWith(folder, "com.example.dotfiles.plist.unreadable-").empty());

    PreferenceDomain::resetAllForTesting();
    auto reread = PreferenceDomain::named("com.example.dotfiles");
    ASSERT_TRUE(reread->object("added"));
    EXPECT_TRUE(*reread->object("added")->asBool());
}

}  // namespace
}  // namespace preferenceDomainLinkTest
}  // namespace vantry
