// Two copies of one app, Foo-1 and Foo-2 AppImages whose desktop entries both
// say Name=Foo, keep one folder, ~/.config/Foo. Deleted as a person deletes
// them in Files, seen by the real folder watch and offered on the real
// panel: the folder is offered once, when the last copy goes, one answer
// settles both copies on disk, and the next start offers nothing. A copy
// removed while Vantry was closed is found gone, never answered, and the
// other copy still offers the folder when it goes. A copy on disk keeps the
// folder even before the installed list has been read.
#include "notch/LeftoversJourneyFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace sharedFolderJourneyTest {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFolderBytes = 37'000;

class SharedFolderJourneyTest : public ::testing::Test, public test::LeftoversJourney {
protected:
    SharedFolderJourneyTest() {
        writeFile(folder + "/settings.ini", std::string(kFolderBytes, 'f'));
        made.push_back(folder);
    }
    ~SharedFolderJourneyTest() override {
        for (const auto& path : made) fs::remove_all(path);
    }

    // An AppImage named `name` on disk, shown as Foo by its desktop entry.
    std::string copy(const std::string& name) {
        const std::string image = home + "/Applications/" + name + ".AppImage";
        writeFile(image, "#!/bin/sh\n");
        fs::permissions(image, fs::perms::owner_all);
        const std::string entry =
            home + "/.local/share/applications/org.example." + name + std::to_string(::getpid()) + ".desktop";
        writeFile(entry, "[Desktop Entry]\nType=Application\nName=Foo\nExec=" + image + "\n");
        made.push_back(image);
        made.push_back(entry);
        return entry;
    }
    // Quits, and starts again as a new process would: from what is stored
    // and what is on disk.
    void quit() {
        service().stopWatching();
        panelDown();
        harness.quit();
    }
    // Starts as the app does: the installed apps scanned, then the watch.
    bool startApp() {
        service().scanInstalledApps();
        service().startWatching();
        return harness.waitFor([&] { return !harness.apps.scanning(); }) && settled();
    }
    bool startAgain() {
        makePanel();
        return startApp();
    }
    bool panelUp() {
        QTest::qWait(50);
        return window->root && window->root->announcement.asOffer();
    }
    // Foo-2 goes, then Foo-1, each seen going: nothing is offered while
    // Foo-1 is there, and the folder, counted once, when it goes. The offer
    // up then, or nothing.
    const NotchAnnouncement::Offer* copiesGoOneByOne(const std::string& one, const std::string& two) {
        removeAppImage(two, "Foo-2");
        if (!goneForGood(two)) return nullptr;
        EXPECT_FALSE(panelUp()) << "Foo-1 still keeps the folder";
        removeAppImage(one, "Foo-1");
        if (!goneForGood(one)) return nullptr;
        const auto* shown = panelOffer();
        if (!shown) return nullptr;
        EXPECT_GE(shown->offer.bytes, kFolderBytes);
        EXPECT_LT(shown->offer.bytes, 2 * kFolderBytes) << "one folder, counted once";
        return shown;
    }

    std::string folder = home + "/.config/Foo";
    std::vector<std::string> made;
};

TEST_F(SharedFolderJourneyTest, TheFolderIsOfferedOnceAtTheLastCopyAndOneAnswerSettlesBoth) {
    const std::string one = copy("Foo-1");
    const std::string two = copy("Foo-2");
    ASSERT_TRUE(startApp());
    const auto* shown = copiesGoOneByOne(one, two);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->offer.title.rfind("Foo left ", 0), 0u) << shown->offer.title;

    window->root->act(NotchOutcome::skip());
    const auto stored = answersOnDisk();
    ASSERT_TRUE(stored);
    for (const auto& key : {one, two}) {
        const LeftoversAnswer* answer = stored->find(key);
        ASSERT_NE(answer, nullptr) << key;
        EXPECT_EQ(answer->kind, LeftoversAnswerKind::wavedAway) << key;
    }

    quit();
    ASSERT_TRUE(startAgain());
    EXPECT_FALSE(panelUp()) << "nothing answered is offered at the next start";
    const auto silence = service().followUpDepartures();
    ASSERT_TRUE(silence);
    EXPECT_EQ(silence->kind, DepartureSilence::Kind::alreadySpoken);
}

TEST_F(SharedFolderJourneyTest, ACopyRemovedWhileClosedIsFoundGoneAndTheOtherStillOffersTheFolder) {
    const std::string one = copy("Foo-1");
    const std::string two = copy("Foo-2");
    ASSERT_TRUE(startApp());

    quit();
    removeAppImage(two, "Foo-2");
    ASSERT_TRUE(startAgain());
    ASSERT_TRUE(isDeparted(two));
    EXPECT_FALSE(panelUp()) << "a start announces nothing";
    const auto stored = answersOnDisk();
    ASSERT_TRUE(stored);
    ASSERT_NE(stored->find(two), nullptr);
    EXPECT_EQ(stored->find(two)->kind, LeftoversAnswerKind::foundGone);
    for (const auto& [key, answer] : stored->all()) EXPECT_NE(answer.kind, LeftoversAnswerKind::answered) << key;

    removeAppImage(one, "Foo-1");
    ASSERT_TRUE(goneForGood(one));
    ASSERT_TRUE(panelNames({one})) << "the copy found gone is named by no offer";
    const auto* shown = panelOffer();
    ASSERT_NE(shown, nullptr);
    EXPECT_GE(shown->offer.bytes, kFolderBytes);
    EXPECT_LT(shown->offer.bytes, 2 * kFolderBytes);
}

// Before the installed list has been read, what the watch finds on disk
// already keeps the folder: it is never offered while a copy is there.
TEST_F(SharedFolderJourneyTest, ACopyOnDiskKeepsTheFolderBeforeTheListIsRead) {
    const std::string one = copy("Foo-1");
    const std::string two = copy("Foo-2");
    service().startWatching();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(harness.apps.installed().empty());
    EXPECT_NE(copiesGoOneByOne(one, two), nullptr);
}

}  // namespace
}  // namespace sharedFolderJourneyTest
}  // namespace vantry
