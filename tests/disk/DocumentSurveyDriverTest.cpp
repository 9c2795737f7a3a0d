/*
 * Runs the document survey driver against real temporary folders, with a fake in place of the scan
 * state it reports to. A start sets the first progress and returns; the result reaches the target
 * later, while the test runs the event loop. Where a late delivery would matter, a test waits for
 * the finder to expire and only then checks the target. The last two tests check which folder a
 * survey looks at.
 */
#include "disk/services/DocumentSurveyDriver.h"

#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace vantry {
namespace documentSurveyDriverTest {
namespace {

using Stage = DocumentSurveyProgress::Stage;

// The scan state's survey fields, recording every progress it is given.
class FakeTarget : public DocumentSurveyTarget {
public:
    std::optional<DiskVolume> volume;
    std::optional<DocumentSurvey> held;
    std::optional<DocumentSurveyProgress> progress;
    // Cleared progress is logged too, as an empty entry, so an unchanged size proves that a start
    // reported nothing at all.
    std::vector<std::optional<DocumentSurveyProgress>> progressLog;
    // Counts publications, so a replaced survey that still delivered would show even if its result
    // were overwritten.
    int documentWrites = 0;

    std::optional<DiskVolume> selectedVolume() const override { return volume; }
    const std::optional<DocumentSurvey>& documents() const override { return held; }
    void setDocuments(std::optional<DocumentSurvey> survey) override {
        held = std::move(survey);
        ++documentWrites;
    }
    const std::optional<DocumentSurveyProgress>& documentSurveyProgress() const override { return progress; }
    void setDocumentSurveyProgress(std::optional<DocumentSurveyProgress> next) override {
        progress = next;
        progressLog.push_back(next);
    }
};

DiskVolume volumeAt(std::string mountPath, VolumeRole role) {
    // Braces evaluate left to right, so mountPath is copied into the first field before it is
    // moved into the third.
    return DiskVolume{mountPath, "Disk", std::move(mountPath), 0, 0, role};
}

class DocumentSurveyDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        // Equal bytes make these two files one duplicate family.
        home.write("Documents/Report.pdf", "same bytes");
        home.write("Documents/Report copy.pdf", "same bytes");
        disk.write("Documents/Notes.txt", "a note");
        target.volume = volumeAt("/", VolumeRole::startup);
    }

    DocumentSurveyDriver::Parts parts() {
        // The driver gets a raw pointer to the target and a callback that uses this fixture, so it
        // must end before the fixture does. As a local of the test body it does.
        return DocumentSurveyDriver::Parts{&target, [this] { return home / "Documents"; }, &FileTypes::absent()};
    }

    // Waits until the finder has ended and let go of its work.
    static bool ended(const std::weak_ptr<DiskDocumentFinder>& finder) {
        // Waiting runs the event loop. A shared pointer left in the test would keep the finder
        // alive until the 60 seconds run out, so callers may hold only weak ones.
        return QTest::qWaitFor([&] { return finder.expired(); }, 60'000);
    }

    test::TempFolder home;
    test::TempFolder disk;
    FakeTarget target;
};

std::vector<std::string> surveyNames(const DocumentSurvey& survey) {
    std::vector<std::string> out;
    for (const auto& file : survey.files) out.push_back(file.name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(DocumentSurveyDriverTest, ASurveyPublishesItsResultAndClearsItsProgress) {
    DocumentSurveyDriver driver(parts());
    driver.surveyDocuments(false);
    // No event has run yet: the first progress is set inside the call itself.
    ASSERT_TRUE(target.progress.has_value());
    EXPECT_EQ(*target.progress, (DocumentSurveyProgress{Stage::listing, 0, 0}));
    std::weak_ptr<DiskDocumentFinder> finder = driver.activeDocumentFinder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.held.has_value(); }, 60'000));
    EXPECT_EQ(surveyNames(*target.held), (std::vector<std::string>{"Report copy.pdf", "Report.pdf"}));
    EXPECT_EQ(target.held->duplicates.size(), 1u);
    EXPECT_EQ(target.progress, std::nullopt);
    EXPECT_EQ(driver.activeDocumentFinder(), nullptr);
    ASSERT_TRUE(ended(finder));

    // Held: an unforced start does nothing.
    auto writes = target.progressLog.size();
    driver.surveyDocuments(false);
    EXPECT_EQ(target.progressLog.size(), writes);
    EXPECT_EQ(driver.activeDocumentFinder(), nullptr);
}

TEST_F(DocumentSurveyDriverTest, AnUnforcedStartWhileOneRunsAndAStartWithoutAVolumeDoNothing) {
    DocumentSurveyDriver driver(parts());
    driver.surveyDocuments(false);
    auto running = driver.activeDocumentFinder();
    driver.surveyDocuments(false);
    EXPECT_EQ(driver.activeDocumentFinder(), running);
    std::weak_ptr<DiskDocumentFinder> finder = running;
    // The shared pointer kept the finder alive for the comparison above; it must go now, or the
    // wait for its end would time out.
    running.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.held.has_value(); }, 60'000));
    ASSERT_TRUE(ended(finder));
    EXPECT_EQ(target.documentWrites, 1);

    FakeTarget nowhere;
    DocumentSurveyDriver idle(DocumentSurveyDriver::Parts{&nowhere, [this] { return home / "Documents"; }});
    // Forcing doesn't help without a selected volume.
    idle.surveyDocuments(true);
    EXPECT_EQ(idle.activeDocumentFinder(), nullptr);
    EXPECT_TRUE(nowhere.progressLog.empty());
}

TEST_F(DocumentSurveyDriverTest, AForcedStartReplacesTheSurveyInFlight) {
    DocumentSurveyDriver driver(parts());
    driver.surveyDocuments(true);
    std::weak_ptr<DiskDocumentFinder> first = driver.activeDocumentFinder();
    // The second survey looks at another disk, so the two results can be told apart.
    target.volume = volumeAt(disk.path(), VolumeRole::external);
    driver.surveyDocuments(true);
    std::weak_ptr<DiskDocumentFinder> second = driver.activeDocumentFinder();
    ASSERT_TRUE(ended(first));
    ASSERT_TRUE(ended(second));
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.held.has_value(); }, 60'000));
    // Lets anything the replaced survey may have queued land before the checks; a late result
    // would raise the write count to 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(surveyNames(*target.held), std::vector<std::string>{"Notes.txt"});
    EXPECT_EQ(target.documentWrites, 1);
    EXPECT_EQ(target.progress, std::nullopt);
}

TEST_F(DocumentSurveyDriverTest, AStopClearsTheProgressForGoodAndKeepsTheHeldResult) {
    for (int index = 0; index < 2000; ++index) home.write("Documents/many/" + std::to_string(index) + ".txt", "same");
    DocumentSurvey previous;
    // The 42 marks this result, so the test can tell whether a stopped survey has replaced it.
    previous.unreadableLocations = 42;
    target.held = previous;

    DocumentSurveyDriver driver(parts());
    driver.surveyDocuments(true);
    std::weak_ptr<DiskDocumentFinder> finder = driver.activeDocumentFinder();
    driver.stopDocumentSurvey();
    EXPECT_EQ(target.progress, std::nullopt);
    EXPECT_EQ(driver.activeDocumentFinder(), nullptr);
    ASSERT_TRUE(ended(finder));
    QCoreApplication::processEvents();
    // Neither a late report nor the stopped survey's result lands.
    EXPECT_EQ(target.progress, std::nullopt);
    EXPECT_EQ(target.held->unreadableLocations, 42);
    EXPECT_EQ(target.documentWrites, 0);

    // With nothing held, a later unforced start begins anew.
    target.held.reset();
    driver.surveyDocuments(false);
    EXPECT_NE(driver.activeDocumentFinder(), nullptr);
    driver.stopDocumentSurvey();
}

// File types a survey reads slowly, held by the test; they go right after
// the driver, as the app's go after its services.
class SlowFileTypes : public FileTypes {
public:
    // Number of calls now inside a read. Shared, so the test can use the counter apart from the
    // object, and atomic because the survey reads on another thread.
    std::shared_ptr<std::atomic<int>> inside = std::make_shared<std::atomic<int>>(0);

    std::optional<ContentType> typeForExtension(std::string_view) const override { return slowly(std::nullopt); }
    std::optional<ContentType> typeOfFile(const std::string&) const override { return slowly(std::nullopt); }
    bool conforms(std::string_view, Family) const override { return slowly(false); }
    std::optional<ImageHeader> imageHeader(const std::string&) const override {
        return slowly(std::optional<ImageHeader>{});
    }

private:
    // Holds an answer back for 150 ms with the counter raised, which gives the test time to end
    // the driver in the middle of a read.
    template <class Answer>
    Answer slowly(Answer answer) const {
        ++*inside;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        --*inside;
        return answer;
    }
};

TEST_F(DocumentSurveyDriverTest, EndingTheDriverWhileItsSurveyReadsTheFileTypesWaitsForTheRead) {
    // Kinds are kept by extension for the process: one no earlier survey saw.
    static int made = 0;
    // If the test is repeated in one process, slow2 follows slow1, so the kind has to be looked up
    // again.
    home.write("Documents/Slow.slow" + std::to_string(++made), "read through the slow types");
    auto types = std::make_unique<SlowFileTypes>();
    const auto inside = types->inside;
    // The driver is handed a plain pointer to types, so types must be released after it.
    auto driver = std::make_unique<DocumentSurveyDriver>(
        DocumentSurveyDriver::Parts{&target, [this] { return home / "Documents"; }, types.get()});
    driver->surveyDocuments(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside->load() > 0; }, 60'000));
    // Must block until the read has returned. Were it to come back earlier, the counter would
    // still be raised and the release of types below would free them under a running call.
    driver.reset();
    EXPECT_EQ(inside->load(), 0) << "the survey still reads the file types its driver was handed";
    types.reset();
    // Gives a result queued before the end a chance to land; none may.
    QTest::qWait(50);
    EXPECT_FALSE(target.held.has_value());
}

// The role decides, not the mount path: / as startup gives the user's folder, / as an internal
// drive gives /Documents, joined without a double slash.
TEST(DocumentSurveyRootTest, StartupUsesTheUsersDocumentsOtherDisksTheirOwn) {
    EXPECT_EQ(DiskDocumentFinder::surveyRoot(volumeAt("/", VolumeRole::startup), "/home/alice/Dokumente"),
              "/home/alice/Dokumente");
    EXPECT_EQ(DiskDocumentFinder::surveyRoot(volumeAt("/media/alice/USB", VolumeRole::removable), "/home/alice/Documents"),
              "/media/alice/USB/Documents");
    EXPECT_EQ(DiskDocumentFinder::surveyRoot(volumeAt("/", VolumeRole::internalDrive), "/home/alice/Documents"),
              "/Documents");
}

TEST(DocumentSurveyRootTest, TheUsersDocumentsAreTheXdgDocumentsFolder) {
    test::TempFolder home;
    Places::Sources sources;
    // All three roots point into the temporary folder, away from the machine's own. Without
    // user-dirs.dirs the answer is Documents under home; once the file exists, its $HOME is
    // expanded to the given home.
    sources.home = home.path();
    sources.systemRoot = home.path();
    sources.mountTableRoot = home.path();
    EXPECT_EQ(DiskDocumentFinder::userDocuments(Places(sources)), home / "Documents");
    home.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(DiskDocumentFinder::userDocuments(Places(sources)), home / "Dokumente");
}

}  // namespace
}  // namespace documentSurveyDriverTest
}  // namespace vantry
