#include "privileged/PrivilegedLaunchd.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace privilegedLaunchdTest {
namespace {

namespace PL = PrivilegedLaunchd;
using PL::Refusal;

std::string plist(std::string_view label) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Label</key><string>" +
           std::string(label) + "</string><key>RunAtLoad</key><true/></dict></plist>\n";
}

class PrivilegedLaunchdTest : public ::testing::Test {
protected:
    PrivilegedLaunchdTest() : scoped_(root_.path()) {}

    std::string item(const std::string& systemPath, const std::string& contents, mode_t mode = 0644) {
        std::string full = root_.write(systemPath.substr(1), contents);
        ::chmod(full.c_str(), mode);
        return full;
    }
    PL::Outcome judge(const std::string& path, const std::string& label) { return PL::evaluate(path, label, 501); }
    static PL::Outcome refused(Refusal refusal) { return PL::Refused{refusal}; }

    const bool root_user_ = ::geteuid() == 0;
    test::TempFolder root_;
    test::ScopedSystemRoot scoped_;
};

TEST_F(PrivilegedLaunchdTest, LabelShape) {
    EXPECT_TRUE(PL::isValidLabel("org.example.agent-1_x"));
    EXPECT_TRUE(PL::isValidLabel(std::string(255, 'a')));
    for (const std::string& bad : {std::string(), std::string(256, 'a'), std::string("org.example agent"),
                                   std::string("org/example"), std::string("org.exämple")}) {
        EXPECT_FALSE(PL::isValidLabel(bad)) << bad;
    }
}

TEST_F(PrivilegedLaunchdTest, ShapeRefusals) {
    item("/Library/LaunchAgents/sub/org.example.plist", plist("org.example"));
    item("/Library/LaunchAgents/org.example.txt", plist("org.example"));
    item("/Elsewhere/org.example.plist", plist("org.example"));
    root_.symlink("Library/LaunchAgents/org.link.plist", root_ / "Elsewhere/org.example.plist");
    root_.mkdir("Real/LaunchDaemons");
    root_.symlink("Linked", root_ / "Real");
    item("/Real/LaunchDaemons/org.example.plist", plist("org.example"));

    EXPECT_EQ(judge("/Library/LaunchAgents/sub/org.example.plist", "org.example"), refused(Refusal::shape));
    EXPECT_EQ(judge("/Library/LaunchAgents/org.example.txt", "org.example"), refused(Refusal::shape));
    EXPECT_EQ(judge("/Library/LaunchAgents/org.link.plist", "org.example"), refused(Refusal::shape));
    EXPECT_EQ(judge("/Library/LaunchAgents/../LaunchAgents/org.example.plist", "org.example"),
              refused(Refusal::shape));
    EXPECT_EQ(judge("/Library/LaunchAgents/x.plist", "bad label"), refused(Refusal::shape));
    EXPECT_FALSE(PL::hasValidShape("/Linked/LaunchDaemons/org.example.plist", "org.example"));
}

TEST_F(PrivilegedLaunchdTest, ProtectedLabelsAreRefusedBeforeTheFileIsRead) {
    EXPECT_EQ(judge("/Library/LaunchDaemons/x.plist", "COM.APPLE.something"), refused(Refusal::appleNamespace));
    EXPECT_EQ(judge("/Library/LaunchDaemons/x.plist", "com.vantry.bellows"), refused(Refusal::ownService));
    EXPECT_EQ(judge("/Library/LaunchDaemons/x.plist", "com.CrowdStrike.falcond"), refused(Refusal::securityAgent));
    EXPECT_EQ(judge("/Library/LaunchDaemons/x.plist", "com.jamf.management.daemon"),
              refused(Refusal::securityAgent));
    // Not there at all.
    EXPECT_EQ(judge("/Library/LaunchDaemons/x.plist", "com.vantry.bellowsX"), refused(Refusal::unreadable));
}

TEST_F(PrivilegedLaunchdTest, UnusableFilesAreUnreadable) {
    item("/Library/LaunchDaemons/big.plist", plist("big") + std::string(1'048'577, ' '));
    item("/Library/LaunchDaemons/text.plist", "not a property list");
    item("/Library/LaunchDaemons/array.plist",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>");
    item("/Library/LaunchDaemons/number.plist",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key><integer>3</integer></dict></plist>");
    root_.mkdir("Library/LaunchDaemons/folder.plist");
    ASSERT_EQ(::mkfifo((root_ / "Library/LaunchDaemons/fifo.plist").c_str(), 0644), 0);

    EXPECT_EQ(PL::fileSafety("/Library/LaunchDaemons/big.plist"), PL::FileSafety::unusable);
    EXPECT_EQ(PL::fileSafety("/Library/LaunchDaemons/folder.plist"), PL::FileSafety::unusable);
    EXPECT_EQ(PL::fileSafety("/Library/LaunchDaemons/fifo.plist"), PL::FileSafety::unusable);
    EXPECT_EQ(PL::declaredLabel("/Library/LaunchDaemons/text.plist"), std::nullopt);
    EXPECT_EQ(PL::declaredLabel("/Library/LaunchDaemons/array.plist"), std::nullopt);
    EXPECT_EQ(PL::declaredLabel("/Library/LaunchDaemons/number.plist"), std::nullopt);
    EXPECT_EQ(judge("/Library/LaunchDaemons/big.plist", "big"), refused(Refusal::unreadable));
    EXPECT_EQ(judge("/Library/LaunchDaemons/fifo.plist", "fifo"), refused(Refusal::unreadable));
    if (root_user_) {
        EXPECT_EQ(judge("/Library/LaunchDaemons/text.plist", "text"), refused(Refusal::unreadable));
        EXPECT_EQ(judge("/Library/LaunchDaemons/array.plist", "array"), refused(Refusal::unreadable));
    }
}

TEST_F(PrivilegedLaunchdTest, OwnershipLabelAndDomain) {
    item("/Library/LaunchDaemons/org.example.d.plist", plist("org.example.d"));
    item("/Library/LaunchAgents/org.example.a.plist", plist("org.example.a"));
    item("/Library/LaunchAgents/org.example.w.plist", plist("org.example.w"), 0664);
    item("/Library/LaunchAgents/org.example.o.plist", plist("org.example.o"), 0646);
    EXPECT_EQ(PL::declaredLabel("/Library/LaunchDaemons/org.example.d.plist"), "org.example.d");

    EXPECT_EQ(judge("/Library/LaunchAgents/org.example.w.plist", "org.example.w"),
              refused(Refusal::unsafeOwnership));
    EXPECT_EQ(judge("/Library/LaunchAgents/org.example.o.plist", "org.example.o"),
              refused(Refusal::unsafeOwnership));
    if (!root_user_) {
        // Not owned by root, whatever the mode.
        EXPECT_EQ(judge("/Library/LaunchDaemons/org.example.d.plist", "org.example.d"),
                  refused(Refusal::unsafeOwnership));
        GTEST_SKIP() << "root-owned items need root";
    }
    EXPECT_EQ(judge("/Library/LaunchDaemons/org.example.d.plist", "org.example.d"),
              PL::Outcome(PL::Allowed{PL::SystemDomain{}}));
    EXPECT_EQ(judge("/Library/LaunchAgents/org.example.a.plist", "org.example.a"),
              PL::Outcome(PL::Allowed{PL::GuiDomain{501}}));
    EXPECT_EQ(judge("/Library/LaunchAgents/org.example.a.plist", "org.example.A"), refused(Refusal::labelMismatch));

    ASSERT_EQ(::chown((root_ / "Library/LaunchAgents/org.example.a.plist").c_str(), 4242, 0), 0);
    EXPECT_EQ(judge("/Library/LaunchAgents/org.example.a.plist", "org.example.a"),
              refused(Refusal::unsafeOwnership));
}

TEST(PrivilegedLaunchdDomainTest, TextForms) {
    EXPECT_EQ(PL::domainText(PL::GuiDomain{501}), "gui/501");
    EXPECT_EQ(PL::domainText(PL::SystemDomain{}), "system");
    EXPECT_EQ(PL::serviceTarget(PL::GuiDomain{501}, "org.x"), "gui/501/org.x");
    EXPECT_EQ(PL::serviceTarget(PL::SystemDomain{}, "org.x"), "system/org.x");
    EXPECT_EQ(rawValue(Refusal::unsafeOwnership), "unsafeOwnership");
}

}  // namespace
}  // namespace privilegedLaunchdTest
}  // namespace vantry
