#include "disk/DiskServiceFixture.h"

#include "platform/qt/FileManagerReveal.h"
#include "ui/ValueFormatting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vantry {
namespace diskServiceActionsTest {
namespace {

using std::chrono::hours;

class DiskServiceActionsTest : public test::DiskServiceFixture {
protected:
    DiskServiceActionsTest() {
        parts().scanDotfiles = [this] {
            ++dotfileScans;
            gate.wait();
            return dotfiles;
        };
        parts().reclaimFixes = [this](int stale, double leftoversGB, double, double) {
            staleCounts.push_back(stale);
            leftoverFigures.push_back(leftoversGB);
            return std::vector<CleanlinessFix>{};
        };
    }
    // The job let through still reads this fixture's members.
    ~DiskServiceActionsTest() override {
        gate.open();
        drain();
    }

    static DotfileEntry entry(std::string name, bool isConfig, std::optional<Date> lastActive) {
        DotfileEntry dotfile;
        dotfile.id = name;
        dotfile.name = std::move(name);
        dotfile.path = "~/" + dotfile.name;
        dotfile.isConfig = isConfig;
        dotfile.lastActive = lastActive;
        return dotfile;
    }

    test::Gate gate;
    std::atomic<int> dotfileScans = 0;
    std::vector<DotfileEntry> dotfiles;
    std::vector<int> staleCounts;
    std::vector<double> leftoverFigures;
};

TEST_F(DiskServiceActionsTest, TheConfigSurveyRunsOnceAtATimeAndCountsStaleDotfiles) {
    const Date now = std::chrono::system_clock::now();
    dotfiles = {entry(".exactly-a-year", false, now - hours(24 * 365)),
                entry(".almost", false, now - hours(24 * 365) + hours(1)),
                entry(".config-old", true, now - hours(24 * 900)), entry(".undated", false, std::nullopt),
                entry(".ancient", false, now - hours(24 * 800))};
    make().scanConfig();
    make().scanConfig();
    EXPECT_TRUE(disk().configScanning());
    gate.open();
    ASSERT_TRUE(waitFor([&] { return disk().configScanned(); }));
    EXPECT_FALSE(disk().configScanning());
    EXPECT_EQ(dotfileScans.load(), 1);
    EXPECT_EQ(disk().dotfiles().size(), 5u);
    EXPECT_EQ(staleCounts, std::vector<int>{2});
    EXPECT_EQ(leftoverFigures, std::vector<double>{0.0});  // no leftovers survey yet
}

TEST_F(DiskServiceActionsTest, TheFixesWeighTheLeftoversTheLastSurveyTiedToRemovedApps) {
    LeftoverItem firm;
    firm.id = "/h/.local/share/gone";
    firm.sizeBytes = 3'000'000'000LL;
    firm.verdict = LeftoverVerdict{
        LeftoverVerdict::Attributed{LeftoverOwner{"Gone"}, LeftoverProof{LeftoverProof::Receipt{"gone"}}}};
    LeftoverItem guessed = firm;
    guessed.id = "/h/.local/share/maybe";
    guessed.verdict = LeftoverVerdict{
        LeftoverVerdict::Attributed{LeftoverOwner{"Maybe"}, LeftoverProof{LeftoverProof::DepartedAppName{"Maybe"}}}};
    disk().setLeftoverScan(LeftoverScan{{firm, guessed}, {}, {}, true});
    make().scanConfig();
    gate.open();
    ASSERT_TRUE(waitFor([&] { return disk().configScanned(); }));
    EXPECT_EQ(leftoverFigures, std::vector<double>{3.0});
}

TEST_F(DiskServiceActionsTest, TheDeveloperSurveyNeedsTheDeveloperFlag) {
    int surveys = 0;
    parts().surveyDeveloperTools = [&](const std::vector<std::string>&, const std::vector<DiskCategory>&,
                                       VolumeUsageGB) {
        ++surveys;
        DiskServiceParts::DeveloperSurvey found;
        found.tools = {DevToolEntry{}};
        return found;
    };
    make().scanDeveloperTools();
    EXPECT_FALSE(disk().devScanning());
    SettingsValues values = model.settings().values();
    values.features = {FeatureFlag::developer};
    model.settings().setValues(values);
    disk().setTotalGB(500);
    make().scanDeveloperTools();
    EXPECT_TRUE(disk().devScanning());
    ASSERT_TRUE(waitFor([&] { return !disk().devScanning(); }));
    EXPECT_EQ(surveys, 1);
    EXPECT_EQ(disk().devTools().size(), 1u);
    // A total already known is left alone.
    EXPECT_EQ(disk().totalGB(), 500);
}

TEST_F(DiskServiceActionsTest, ClearingADotfileCacheSaysWhatItFreedInDecimalUnits) {
    std::vector<std::vector<std::string>> scopes;
    ReclaimOutcome outcome;
    outcome.sizeGB = 1.234;
    outcome.recoverable = true;
    outcome.status = ReclaimOutcome::Freed{};
    parts().reclaim = [&](const std::vector<std::string>&, const std::string& label, bool permanent,
                          const std::vector<std::string>& scope, DisposalFunnel::Provenance) {
        EXPECT_EQ(label, ".gradle cache");
        EXPECT_FALSE(permanent);
        scopes.push_back(scope);
        return outcome;
    };
    SettingsValues values = model.settings().values();
    values.cacheRemovalPermanent = false;
    model.settings().setValues(values);
    gate.open();

    make().clearDotfileCache(entry(".gradle", false, std::nullopt), {});
    settle();
    EXPECT_TRUE(scopes.empty());

    make().clearDotfileCache(entry(".gradle", false, std::nullopt), {"~/.gradle/caches"});
    ASSERT_TRUE(waitFor([&] { return !toasts.empty(); }));
    EXPECT_EQ(scopes, std::vector<std::vector<std::string>>{{home + "/.gradle"}});
    EXPECT_EQ(toasts[0], (test::RecordedToast{"Moved .gradle cache to Trash \u00B7 " + formatByteCount(1'234'000'000),
                                              ToastStyle::success, "trash"}));
    ASSERT_TRUE(waitFor([&] { return disk().configScanned(); }));

    outcome.status = ReclaimOutcome::NothingToDo{};
    make().clearDotfileCache(entry(".gradle", false, std::nullopt), {"~/.gradle/caches"});
    ASSERT_TRUE(waitFor([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts[1], (test::RecordedToast{".gradle cache was already clear", ToastStyle::info, std::nullopt}));

    outcome.status = ReclaimOutcome::Failed{"Couldn't remove .gradle cache \u2014 the files may be in use or protected."};
    make().clearDotfileCache(entry(".gradle", false, std::nullopt), {"~/.gradle/caches"});
    ASSERT_TRUE(waitFor([&] { return toasts.size() == 3; }));
    EXPECT_EQ(toasts[2].style, ToastStyle::error);
}

TEST_F(DiskServiceActionsTest, RevealAndCopy) {
    std::vector<std::string> shown;
    std::string copied;
    parts().reveal = [&](const std::vector<std::string>& paths) {
        shown = paths;
        return Outcome::succeeded();
    };
    parts().putOnPasteboard = [&](const std::string& text) { copied = text; };
    make().revealInFinder({});
    EXPECT_TRUE(toasts.empty());
    make().revealInFinder({"~/a"});
    EXPECT_EQ(shown, std::vector<std::string>{home + "/a"});
    make().revealInFinder({"/x", "/y", "/z"});
    make().copyToPasteboard("/x/y");
    EXPECT_EQ(copied, "/x/y");
    EXPECT_EQ(toasts, (std::vector<test::RecordedToast>{{"Shown in Files", ToastStyle::info, "folder"},
                                                        {"Shown 3 items in Files", ToastStyle::info, "folder"},
                                                        {"Copied", ToastStyle::success, "doc.on.doc"}}));
}

// A reveal that can show nothing says why, never nothing at all.
TEST_F(DiskServiceActionsTest, ARevealWithNothingToShowItSaysWhy) {
    struct Case {
        const char* name;
        Outcome answer;
        test::RecordedToast toast;
    };
    const Case cases[] = {
        {"a file manager answers", Outcome::succeeded(), {"Shown in Files", ToastStyle::info, "folder"}},
        {"no file manager installed", Outcome::missing("a file manager"),
         {"A file manager is missing, so nothing was shown.", ToastStyle::error, "exclamationmark.triangle"}},
    };
    Outcome answer;
    parts().reveal = [&](const std::vector<std::string>&) { return answer; };
    for (const Case& c : cases) {
        toasts.clear();
        answer = c.answer;
        make().revealInFinder({"/x"});
        EXPECT_EQ(toasts, std::vector<test::RecordedToast>{c.toast}) << c.name;
    }
}

// The machine's reveal with no file manager on the bus and no application
// that opens folders: unavailable, and nothing asked.
TEST(RevealWithoutAFileManager, IsUnavailableAndSaysWhatIsMissing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A child of its own: the session bus is not yet joined here.
            const std::string empty = test::TestEnvironment::sandbox() + "/no-desktop";
            std::filesystem::create_directories(empty);
            for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
                ::setenv(name, empty.c_str(), 1);
            ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + empty + "/no-bus").c_str(), 1);
            test::ensureApp();
            const Outcome shown = revealInFileManager(empty);
            std::fprintf(stderr, "%s: %s", std::string(outcomeKindName(shown)).c_str(), shown.subject.c_str());
            test::TestEnvironment::exitChild(0);
        },
        ::testing::ExitedWithCode(0), "unavailable: a file manager");
}

TEST_F(DiskServiceActionsTest, ASecretIsCopiedMarkedSoClipboardManagersKeepNoHistoryOfIt) {
    test::ensureApp();
    QClipboard* clipboard = QGuiApplication::clipboard();
    make().copySecretToPasteboard("npm_s3cr3t");
    ASSERT_TRUE(clipboard->mimeData());
    EXPECT_EQ(clipboard->text(), "npm_s3cr3t");
    EXPECT_EQ(clipboard->mimeData()->data("x-kde-passwordManagerHint"), "secret");
    make().copyToPasteboard("plain");
    EXPECT_EQ(clipboard->text(), "plain");
    EXPECT_FALSE(clipboard->mimeData()->hasFormat("x-kde-passwordManagerHint"));
    EXPECT_EQ(toasts.size(), 2u);
}

}  // namespace
}  // namespace diskServiceActionsTest
}  // namespace vantry
