#include "CleanDetectorFixture.h"
#include "files/FilesTestSupport.h"

#include "clean/AppCachesDetector.h"
#include "clean/AppLogsDetector.h"
#include "clean/ContainerCachesDetector.h"
#include "clean/CrashReportsDetector.h"
#include "clean/HalfFinishedDownloadsDetector.h"
#include "clean/MailAttachmentCopiesDetector.h"
#include "clean/MessagesPreviewCachesDetector.h"
#include "clean/SavedWindowStatesDetector.h"
#include "clean/ThumbnailCachesDetector.h"

#include <gtest/gtest.h>

namespace vantry {
namespace everydayBuildupDetectorsTest {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;

class EverydayBuildupTest : public test::CleanDetectorFixture {};

TEST_F(EverydayBuildupTest, AppCachesSkipClaimedProtectedAndRunningOwners) {
    for (const char* name : {"Google/Chrome/blob", "com.apple.iconservices.store/blob", "com.1password.x/blob",
                             ".hidden/blob", "nodots/blob", "with space.x/blob", "com.example.Running/blob",
                             "com.example.Idle/blob", "com.example.empty/.keep"}) {
        file("Library/Caches/" + std::string(name));
    }
    temp.write("home/Library/Caches/com.example.empty/.keep", "");
    context.runningBundleIDs = std::set<std::string>{"com.example.Running"};
    auto findings = detect(AppCachesDetector(appCaches));
    EXPECT_EQ(relativePaths(findings), (Paths{"Library/Caches/.hidden", "Library/Caches/com.example.Idle",
                                              "Library/Caches/nodots", "Library/Caches/with space.x"}));
    for (const auto& finding : findings) {
        EXPECT_EQ(finding.target, appCaches);
        EXPECT_EQ(finding.evidence, CleanEvidence::of(CleanEvidence::Case::regenerableBySystem));
        EXPECT_EQ(finding.displayName, finding.path.substr(finding.path.rfind('/') + 1));
    }

    context.runningBundleIDs = std::set<std::string>{};
    EXPECT_EQ(detect(AppCachesDetector(appCaches)).size(), 5u) << "with nothing running every owner is offered";
    context.runningBundleIDs.reset();
    EXPECT_TRUE(detect(AppCachesDetector(appCaches)).empty()) << "nothing is offered while what runs is unknown";
}

TEST_F(EverydayBuildupTest, LinuxCachesOfRunningProgramsAreNeverOffered) {
    for (const char* name : {"google-chrome/Default/Cache/blob", "mozilla/firefox/p/cache2/blob", "thumbnails/large/a.png",
                             "pip/http/blob", "uv/blob", "huggingface/hub/model", "fontconfig/blob",
                             "gnome-software/blob", "Evolution/blob", "org.gnome.Maps/blob", "org.gnome.Weather/blob",
                             "cursor/blob"}) {
        file(".cache/" + std::string(name));
    }
    context.runningBundleIDs = std::set<std::string>{"gnome-software", "evolution", "org.gnome.Maps", "bash"};
    auto findings = detect(AppCachesDetector(appCaches));
    EXPECT_EQ(relativePaths(findings), (Paths{".cache/fontconfig", ".cache/org.gnome.Weather"}));
}

TEST_F(EverydayBuildupTest, ContainerCachesNeedEveryOwnerKnownNotToRun) {
    file("Library/Containers/com.example.App/Data/Library/Caches/blob");
    file("Library/Containers/com.example.Busy/Data/Library/Caches/blob");
    file("Library/Containers/nodots/Data/Library/Caches/blob");
    file("Library/Group Containers/group.com.example.Busy/Library/Caches/blob");
    file("Library/Group Containers/group.com.example.Quiet/Library/Caches/blob");
    file("elsewhere/com.example.Linked/Data/Library/Caches/blob");
    temp.symlink("home/Library/Containers/com.example.Linked", home + "/elsewhere/com.example.Linked");
    // Linux: flatpak apps by their ids, snaps by their program names.
    file(".var/app/org.example.Flat/cache/blob");
    file(".var/app/org.example.Open/cache/blob");
    file("snap/spotify/common/.cache/blob");
    file("snap/firefox/common/.cache/blob");
    context.runningBundleIDs = std::set<std::string>{"com.example.Busy", "org.example.Open", "firefox"};

    auto findings = detect(ContainerCachesDetector(containerCaches));
    EXPECT_EQ(relativePaths(findings),
              (Paths{"Library/Containers/com.example.App/Data/Library/Caches",
                     "Library/Group Containers/group.com.example.Quiet/Library/Caches",
                     ".var/app/org.example.Flat/cache", "snap/spotify/common/.cache"}));
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].displayName, "com.example.App");
    EXPECT_EQ(findings[3].displayName, "spotify");
}

TEST_F(EverydayBuildupTest, ThumbnailAndIconCaches) {
    file("Library/Caches/com.apple.QuickLook.thumbnailcache/index.sqlite");
    file("Library/Caches/com.apple.iconservices.store/blob");
    file(".cache/thumbnails/normal/a.png");
    auto findings = detect(ThumbnailCachesDetector(thumbnailCaches));
    EXPECT_EQ(relativePaths(findings),
              (Paths{"Library/Caches/com.apple.QuickLook.thumbnailcache", ".cache/thumbnails",
                     "Library/Caches/com.apple.iconservices.store"}));
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].displayName, "QuickLook thumbnails");
    EXPECT_EQ(findings[1].displayName, "Thumbnails");
    EXPECT_EQ(findings[2].displayName, "Icon cache");
}

TEST_F(EverydayBuildupTest, AppLogsAreDatedByTheirNewestFile) {
    file("Library/Logs/Busy/old.log", 4096, 30);
    file("Library/Logs/Busy/new.log", 4096, 1);
    file("Library/Logs/Almost/a.log", 4096, 6.99);
    file("Library/Logs/Week/a.log", 4096, 7);
    file("Library/Logs/DiagnosticReports/crash.ips", 4096, 90);
    file("Library/Logs/Cursor/a.log", 4096, 90);
    for (const char* folder : {"Busy", "Almost", "Week", "DiagnosticReports", "Cursor"}) {
        date(home + "/Library/Logs/" + folder, 30);
    }
    auto findings = detect(AppLogsDetector(appLogs));
    ASSERT_EQ(relativePaths(findings), (Paths{"Library/Logs/Week"}));
    EXPECT_EQ(findings[0].evidence, CleanEvidence::staleFor(7));
}

TEST_F(EverydayBuildupTest, InTheStateFolderOnlyLogsAreOffered) {
    file(".local/state/app.log", 4096, 10);
    file(".local/state/nvim/shada/main.shada", 4096, 40);
    file(".local/state/nvim/lsp.log", 4096, 40);
    file(".local/state/nvim/log/old.txt", 4096, 40);
    file(".local/state/wireplumber/stream-properties", 4096, 40);
    file(".local/state/fresh.log", 4096, 2);
    date(home + "/.local/state/nvim/log", 40);
    auto findings = detect(AppLogsDetector(appLogs));
    EXPECT_EQ(relativePaths(findings), (Paths{".local/state/app.log", ".local/state/nvim/log", ".local/state/nvim/lsp.log"}));
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[2].displayName, "nvim/lsp.log");
}

TEST_F(EverydayBuildupTest, CrashReportsLookAtTheOlderPileOnlyWithFullDiskAccess) {
    file("Library/Logs/DiagnosticReports/a.ips", 4096, 8);
    file("Library/Logs/DiagnosticReports/b.ips", 4096, 3);
    file("Library/Application Support/CrashReporter/c.plist", 4096, 8);
    CrashReportsDetector detector(crashReports);
    EXPECT_EQ(relativePaths(detect(detector)),
              (Paths{"Library/Logs/DiagnosticReports/a.ips", "Library/Application Support/CrashReporter/c.plist"}));
    context.hasFullDiskAccess = false;
    EXPECT_EQ(relativePaths(detect(detector)), (Paths{"Library/Logs/DiagnosticReports/a.ips"}));
    EXPECT_FALSE(detector.coversFully(context));
}

TEST_F(EverydayBuildupTest, SavedWindowStatesOfUnprotectedOwnersAfterThirtyDays) {
    file("Library/Saved Application State/com.example.Old.savedState/data.data", 4096, 40);
    file("Library/Saved Application State/com.example.New.savedState/data.data", 4096, 29);
    file("Library/Saved Application State/com.1password.app.savedState/data.data", 4096, 40);
    file("Library/Saved Application State/com.example.Case.savedstate/data.data", 4096, 40);
    for (const char* name : {"com.example.Old.savedState", "com.example.New.savedState", "com.1password.app.savedState",
                             "com.example.Case.savedstate"}) {
        date(home + "/Library/Saved Application State/" + name, 40);
    }
    auto findings = detect(SavedWindowStatesDetector(savedWindowStates));
    ASSERT_EQ(relativePaths(findings), (Paths{"Library/Saved Application State/com.example.Old.savedState"}));
    EXPECT_EQ(findings[0].displayName, "com.example.Old");
    EXPECT_EQ(findings[0].evidence, CleanEvidence::staleFor(40));
}

TEST_F(EverydayBuildupTest, HalfFinishedDownloadsInEveryDownloadsFolderEvenEmpty) {
    file("Downloads/movie.PART", 0, 8);
    file("Downloads/new.crdownload", 4096, 2);
    file("Downloads/file.partial", 4096, 30);
    temp.write("home/.config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9" "chargements\"\n");
    file("T\xC3\xA9l\xC3\xA9" "chargements/setup.iso.download", 4096, 9);
    auto findings = detect(HalfFinishedDownloadsDetector(halfFinishedDownloads));
    EXPECT_EQ(relativePaths(findings),
              (Paths{"Downloads/movie.PART", "T\xC3\xA9l\xC3\xA9" "chargements/setup.iso.download"}));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].bytes, 0);
    EXPECT_EQ(findings[0].evidence, CleanEvidence::of(CleanEvidence::Case::incompleteLeftover));
}

TEST_F(EverydayBuildupTest, MailCopiesFileByFileFromABigEnoughFolderWhileMailIsClosed) {
    file("Library/Mail Downloads/ABC/old.pdf", 6'000'000, 40);
    file("Library/Mail Downloads/ABC/new.pdf", 4096, 3);
    file("Library/Containers/com.apple.mail/Data/Library/Mail Downloads/small.pdf", 4096, 40);
    MailAttachmentCopiesDetector detector(mailAttachmentCopies);
    auto findings = detect(detector);
    ASSERT_EQ(relativePaths(findings), (Paths{"Library/Mail Downloads/ABC/old.pdf"}));
    EXPECT_EQ(findings[0].displayName, "old.pdf");
    EXPECT_EQ(findings[0].evidence, CleanEvidence::staleFor(40));

    context.runningBundleIDs = std::set<std::string>{"com.apple.mail"};
    EXPECT_TRUE(detect(detector).empty());
    context.runningBundleIDs.reset();
    EXPECT_TRUE(detect(detector).empty());
}

TEST_F(EverydayBuildupTest, MessagesCachesOnlyWhileMessagesIsClosed) {
    file("Library/Messages/Caches/Previews/Attachments/a/preview.jpg");
    MessagesPreviewCachesDetector detector(messagesPreviewCaches);
    auto findings = detect(detector);
    ASSERT_EQ(relativePaths(findings), (Paths{"Library/Messages/Caches/Previews/Attachments"}));
    EXPECT_EQ(findings[0].displayName, "Messages: preview cache");
    context.runningBundleIDs = std::set<std::string>{"com.apple.MobileSMS"};
    EXPECT_TRUE(detect(detector).empty());
}

TEST_F(EverydayBuildupTest, AFolderThatCannotBeListedFailsTheDetector) {
    test::ScopedFilePermissionsEnforced enforced;
    auto caches = folder("Library/Caches");
    ::chmod(caches.c_str(), 0);
    auto result = AppCachesDetector(appCaches).detect(context, {});
    ::chmod(caches.c_str(), 0755);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, CleanDetectorError::Kind::listingFailed);

    std::stop_source stopped;
    stopped.request_stop();
    file("Library/Caches/nodots/blob");
    auto cancelled = AppCachesDetector(appCaches).detect(context, stopped.get_token());
    ASSERT_FALSE(cancelled.has_value());
    EXPECT_TRUE(cancelled.error().isCancellation());
}

}  // namespace
}  // namespace everydayBuildupDetectorsTest
}  // namespace vantry
