#include "DiskScannerSupport.h"

#include "disk/DiskDocumentFinder.h"
#include "disk/DiskHomeVerdict.h"
#include "disk/FolderFacts.h"
#include "disk/FolderTotal.h"
#include "disk/OwnFileFinding.h"
#include "disk/OwnFilesGroupRows.h"
#include "disk/DiskHomeReadout.h"
#include "files/DiskFormat.h"
#include "files/FilesTestSupport.h"
#include "platform/CommandRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>

namespace vantry {
namespace hardLinkedTotalsTest {
namespace {

using namespace diskscannertest;

// A home whose Documents hold a 3 MB report with a second name beside it,
// a song with a second name in Music, another in a Music album folder, and
// a plain note; Music has a file of its own too.
class HardLinkedTotalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& home = fixture.home;
        home.mkdir("Documents");
        home.mkdir("Music/Album");
        report = test::writeBytes(home / "Documents/report.pdf", 3'000'000, 1);
        reportAgain = home / "Documents/report (linked).pdf";
        song = test::writeBytes(home / "Documents/song.flac", 2'000'000, 2);
        songInMusic = home / "Music/song.flac";
        track = test::writeBytes(home / "Documents/track.flac", 1'500'000, 3);
        trackInAlbum = home / "Music/Album/track.flac";
        note = test::writeBytes(home / "Documents/note.txt", 20'000, 4);
        tune = test::writeBytes(home / "Music/tune.ogg", 700'000, 5);
        ASSERT_EQ(::link(report.c_str(), reportAgain.c_str()), 0);
        ASSERT_EQ(::link(song.c_str(), songInMusic.c_str()), 0);
        ASSERT_EQ(::link(track.c_str(), trackInAlbum.c_str()), 0);
    }

    std::vector<std::string> documentsFiles() const { return {report, reportAgain, song, track, note}; }
    std::vector<std::string> musicFiles() const { return {songInMusic, trackInAlbum, tune}; }
    std::vector<std::string> allFiles() const {
        auto files = documentsFiles();
        for (const auto& file : musicFiles()) files.push_back(file);
        return files;
    }

    test::DiskScanFixture fixture;
    std::string report, reportAgain, song, songInMusic, track, trackInAlbum, note, tune;
};

// Each category counts data first met in it; what an earlier category
// counted adds nothing again, so the categories together say what du says
// of both folders, and so does the home's "what Vantry can see".
TEST_F(HardLinkedTotalsTest, TheLedgerCountsEachFilesDataOnceAcrossCategoriesAsDuDoes) {
    const DiskScanSnapshot snapshot = scanAll(fixture, test::DiskScanFixture::startupVolume());
    const std::int64_t both = duTotal(allFiles());
    const std::int64_t documentsOnly = duTotal(documentsFiles());
    // The oracle counts the linked pair once: it is no plain sum.
    ASSERT_LT(both, documentsOnly + duTotal(musicFiles()));

    const auto documents = snapshot.ledger.totals(C::documents);
    const auto music = snapshot.ledger.totals(C::music);
    ASSERT_TRUE(documents && music);
    EXPECT_EQ(documents->totalBytes, documentsOnly);
    EXPECT_EQ(music->totalBytes, both - documentsOnly);
    EXPECT_EQ(documents->fileCount, 5);
    std::int64_t listed = 0;
    for (const auto& totals : snapshot.ledger.categories) {
        listed += totals.totalBytes;
        EXPECT_LE(totals.safeBytes, totals.totalBytes) << rawValue(totals.id);
    }
    EXPECT_EQ(listed, both);
    const DiskHomeVerdict verdict = DiskHomeVerdict::make(snapshot.ledger, *snapshot.safe, *snapshot.needsYou,
                                                          snapshot.lockedCategories);
    EXPECT_EQ(verdict.measuredBytes, both);
    // The home's piles of files no rule decided hold the data once too.
    std::int64_t piled = 0;
    for (const auto& pile : decisionPiles(*snapshot.everything, {})) {
        piled += pile.bytes;
        if (pile.id == C::documents) {
            EXPECT_EQ(pile.bytes, documentsOnly);
        }
        if (pile.id == C::music) {
            EXPECT_EQ(pile.bytes, both - documentsOnly);
        }
    }
    EXPECT_EQ(piled, both);

    // Every name keeps its own file's size, and knows it has another.
    for (const std::string& path : {report, reportAgain, song, songInMusic}) {
        const auto found = findCandidate(snapshot, path);
        ASSERT_TRUE(found) << path;
        EXPECT_EQ(found->bytes, duTotal({path})) << path;
        EXPECT_EQ(found->otherNames, 1) << path;
    }
    // The album is measured whole: its own size, the track in it included.
    const auto album = findCandidate(snapshot, fixture.home / "Music/Album");
    ASSERT_TRUE(album);
    EXPECT_EQ(album->bytes, duTotal({trackInAlbum}));
    EXPECT_EQ(findCandidate(snapshot, note)->otherNames, 0);
}

// The removal's tally frees a file's data once, and only when its last name
// goes: a name whose data stays elsewhere gives nothing back.
TEST_F(HardLinkedTotalsTest, ARemovalFreesLinkedDataOnlyWithItsLastNameAndOnce) {
    const DiskScanSnapshot snapshot = scanAll(fixture, test::DiskScanFixture::startupVolume());
    const std::int64_t reportData = duTotal({report});

    const auto one = CategoryRemoval::tally({reportAgain}, *snapshot.safe, *snapshot.needsYou, *snapshot.everything);
    ASSERT_TRUE(one.contains(C::documents));
    EXPECT_EQ(one.at(C::documents).bytes, 0);
    EXPECT_EQ(one.at(C::documents).files, 1);
    const DiskLedger after = snapshot.ledger.applying(one);
    EXPECT_EQ(after.freeSpace.importantUsageBytes, snapshot.ledger.freeSpace.importantUsageBytes);

    const auto both =
        CategoryRemoval::tally({report, reportAgain}, *snapshot.safe, *snapshot.needsYou, *snapshot.everything);
    EXPECT_EQ(both.at(C::documents).bytes, reportData);
    EXPECT_EQ(both.at(C::documents).files, 2);
    EXPECT_EQ(snapshot.ledger.applying(both).freeSpace.importantUsageBytes,
              snapshot.ledger.freeSpace.importantUsageBytes + reportData);
}

// The own-documents review of each name: its real size, a finding that says
// the data has another name, never "Empty"; the folder's size as du's.
TEST_F(HardLinkedTotalsTest, EachNameInTheDocumentsReviewHasItsSizeAndSaysItHasAnother) {
    DiskDocumentFinder finder;
    const std::string root = fixture.home / "Documents";
    const DocumentSurvey survey = finder.runSurvey(root, FileTypes::absent(), {});
    ASSERT_EQ(survey.files.size(), 5u);
    const auto findings =
        OwnFileFinding::all(survey.files, FolderFacts::byFolder(survey.files, kNow), {}, kNow);
    for (const auto& file : survey.files) {
        EXPECT_EQ(file.bytes, duTotal({file.path})) << file.path;
        const OwnFileFinding& finding = findings.at(file.path);
        EXPECT_NE(finding.sentence, "Empty — nothing in it") << file.path;
        if (file.path == note) {
            EXPECT_EQ(file.otherNames, 0);
            EXPECT_EQ(finding.sentence.find("other name"), std::string::npos) << finding.sentence;
            continue;
        }
        EXPECT_EQ(file.otherNames, 1) << file.path;
        EXPECT_EQ(finding.sentence, "Also kept under another name") << file.path;
        ASSERT_TRUE(finding.explanation);
        EXPECT_NE(finding.explanation->find("one other name"), std::string::npos) << *finding.explanation;
    }
    // The pair beside each other hold their data once in their folder, in
    // its group's heading and in the page's summary line.
    const std::int64_t documents = duTotal(documentsFiles());
    EXPECT_EQ(FolderTotal::rollUp(survey.files, root).at(root).bytes, documents);
    EXPECT_EQ(FolderFacts::byFolder(survey.files, kNow).at(root).bytes, documents);
    const auto groups = OwnFileGroup::groups(survey.files, survey.digests, "Documents");
    const auto rows = OwnFilesGroupRows::prepare(groups, findings, kNow, fixture.home.path());
    std::int64_t headed = 0;
    for (const auto& group : rows) headed += group.heading.bytes;
    EXPECT_EQ(headed, documents);
    const std::string summary = ownFilesSummary(rows, groups);
    EXPECT_TRUE(summary.starts_with("5 files · " + diskByteFormatter().string(documents))) << summary;
}

// The finding's rules by a file's own facts: empty only for a file whose
// own size is 0, the names counted in the words.
TEST(HardLinkedFindingTest, OtherNamesAreSaidAndEmptyIsOnlyAFileOfNoBytes) {
    struct Case {
        std::int64_t bytes;
        int otherNames;
        const char* sentence;
    };
    const Case cases[] = {
        {4096, 1, "Also kept under another name"},
        {4096, 3, "Also kept under 3 other names"},
        {0, 0, "Empty — nothing in it"},
        {0, 2, "Empty — nothing in it"},
        {209'715'200, 1, "Also kept under another name"},
    };
    for (const Case& entry : cases) {
        FileCandidate file;
        file.path = "/home/ada/Documents/a.bin";
        file.name = "a.bin";
        file.bytes = entry.bytes;
        file.otherNames = entry.otherNames;
        file.lastOpened = LastOpened::never();
        const OwnFileFinding finding = OwnFileFinding::make(file, std::nullopt, std::nullopt, kNow);
        EXPECT_EQ(finding.sentence, entry.sentence) << entry.bytes << " " << entry.otherNames;
    }
}

}  // namespace
}  // namespace hardLinkedTotalsTest
}  // namespace vantry
