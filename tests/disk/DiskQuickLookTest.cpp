#include "DiskQuickLookFixture.h"

namespace vantry {
namespace diskQuickLookTest {
namespace {

using namespace quicklooktest;

// MARK: What the walk derives from a scan

TEST(QuickLookWordingTest, AFileListedAsSafeAndAsNeedingYouTakesEachLookupFromItsRule) {
    FileCandidate general = candidate("/h/both", 1);
    FileCandidate safeRecord = candidate("/h/both", 2);
    FileCandidate needsRecord = candidate("/h/both", 3);
    struct Case {
        EvidenceKind evidence;
        std::optional<QuickLookElsewhere> mark;
        std::string reason;
    };
    for (const Case& c : {Case{EvidenceKind::copyElsewhere, QuickLookElsewhere::anotherCopyExists,
                               "Kept somewhere else too"},
                          Case{EvidenceKind::inTrash, std::nullopt, "In the Trash"},
                          Case{EvidenceKind::quietCache, std::nullopt, "Working files, unused for months"}}) {
        const std::vector<EvidencedFile> safe{{safeRecord, c.evidence}};
        const std::vector<ReviewFile> needsYou{{needsRecord, {}}, {candidate("/h/only", 9), {}}};
        const auto measured = W::measured(safe, needsYou, {general, candidate("/h/plain", 4)});
        EXPECT_EQ(measured.at("/h/both").bytes, 3);  // the needs-you record wins over all
        EXPECT_EQ(measured.at("/h/plain").bytes, 4);
        EXPECT_EQ(W::reasons(safe, needsYou).at("/h/both"), c.reason);
        EXPECT_EQ(W::reasons(safe, needsYou).at("/h/only"), "Only copy on this computer");
        const auto marks = W::elsewhereMarks(safe, needsYou);
        EXPECT_EQ(marks.contains("/h/both") ? std::optional(marks.at("/h/both")) : std::nullopt, c.mark);
        EXPECT_EQ(marks.at("/h/only"), QuickLookElsewhere::noOtherCopyFound);
    }
    EXPECT_TRUE(W::measured({}, {}, {}).empty());
}

TEST(QuickLookWordingTest, TheTrayPutsThisWalksPicksFirstAndKeepsToTheCategory) {
    std::map<std::string, FileCandidate> measured{
        {"/a", candidate("/a", 1, DiskCategoryID::downloads)},
        {"/b", candidate("/b", 1, DiskCategoryID::downloads)},
        {"/c", candidate("/c", 1, DiskCategoryID::documents)},
        {"/earlier", candidate("/earlier", 1, DiskCategoryID::downloads)},
    };
    // "/gone" was picked and then deselected elsewhere; "/unknown" is not measured.
    const std::vector<std::string> added{"/b", "/gone", "/a"};
    const std::set<std::string> selected{"/a", "/b", "/c", "/earlier", "/unknown"};
    EXPECT_EQ(paths(W::trayFiles(added, selected, measured, std::nullopt)),
              (std::vector<std::string>{"/b", "/a", "/c", "/earlier"}));
    EXPECT_EQ(paths(W::trayFiles(added, selected, measured, DiskCategoryID::downloads)),
              (std::vector<std::string>{"/b", "/a", "/earlier"}));
    EXPECT_TRUE(W::trayFiles({}, {}, measured, std::nullopt).empty());
}

TEST(QuickLookWordingTest, SentencesCountAndTotalWhatTheyName) {
    test::ScopedIcuLocale english("en_US");
    struct Case {
        std::string got;
        std::string want;
    };
    for (const Case& c : {
             Case{W::announcement(Verdict::kept, "Report.pdf", 0, 0), "Kept Report.pdf."},
             Case{W::announcement(Verdict::added, "Report.pdf", 3, 1'200'000'000),
                  "Selected Report.pdf. 3 files selected, 1.2 GB."},
             Case{W::announcement(Verdict::added, "a", 1, -5), "Selected a. 1 file selected, 0 bytes."},
             Case{W::refusedAnnouncement("ada"), "ada can't be selected"},
             Case{W::verdictActionName(Verdict::kept), "Keep File"},
             Case{W::verdictActionName(Verdict::added), "Select File"},
             Case{W::reviewTitle(1), "Review 1 File"},
             Case{W::reviewTitle(2), "Review 2 Files"},
             Case{W::reviewTitle(1234), "Review 1,234 Files"},
             Case{W::positionText(3, 1200), "3 of 1,200"},
             Case{W::traySummary({}), "Nothing selected yet"},
             Case{W::traySummary({candidate("/a", 1'000'000), candidate("/b", 500'000)}), "2 files selected, 1.5 MB"},
             Case{W::panelSubtitle({candidate("/a", 2'000)}), "1 file \u00B7 2 kB"},
             Case{W::tileLabel(candidate("/x/Report.pdf", -3)), "Report.pdf, 0 bytes"},
             Case{W::previewLabel(candidate("/x/Report.pdf", 1)), "Preview of Report.pdf"},
             Case{W::previewLabel(std::nullopt), "Preview of this file"},
             Case{W::itemsInside(1), "1 item inside"},
             Case{W::moreEntries(1'001), "and 1,001 more"},
         }) {
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(QuickLookWordingTest, TheMetaLineAndLastOpenedPhraseFollowTheFile) {
    test::ScopedIcuLocale english("en_US");
    FileCandidate pdf = candidate("/homes/ada/Documents/Report.pdf", 2'400'000);
    EXPECT_EQ(W::metaLine(pdf, "/homes/ada"), "2.4 MB \u00B7 PDF \u00B7 ~/Documents");
    FileCandidate bare = candidate("/srv/notes", -10);
    EXPECT_EQ(W::metaLine(bare, "/homes/ada"), "0 bytes \u00B7 /srv");
    EXPECT_EQ(W::metaLine(std::nullopt, "/homes/ada"), "");

    const Date now = std::chrono::system_clock::now();
    const auto year = W::lastOpenedPhrase(LastOpened::at(now - 365 * kDay), now);
    ASSERT_TRUE(year);
    EXPECT_FALSE(year->emphasised);
    const auto older = W::lastOpenedPhrase(LastOpened::at(now - 366 * kDay), now);
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->emphasised);
    EXPECT_EQ(older->text.rfind("Last opened ", 0), 0u);
    EXPECT_EQ(W::lastOpenedPhrase(LastOpened::at(now - 21 * kDay), now)->text, "Last opened 3 weeks ago");
    EXPECT_EQ(W::lastOpenedPhrase(LastOpened::never(), now)->text, "Never opened");
    EXPECT_FALSE(W::lastOpenedPhrase(LastOpened::unmeasured(), now));
}

TEST(QuickLookWordingTest, InsideEntriesShowTheirLastNameAndFoldersHaveNoSize) {
    struct Case {
        std::string entry;
        std::string shown;
        bool folder;
    };
    for (const Case& c : {Case{"notes/", "notes", true}, Case{"notes/img/a.png", "a.png", false},
                          Case{"a.txt", "a.txt", false}, Case{"deep/er/", "er", true}}) {
        EXPECT_EQ(W::entryDisplayName(c.entry), c.shown) << c.entry;
        EXPECT_EQ(W::entryIsFolder(c.entry), c.folder) << c.entry;
    }
    test::ScopedIcuLocale english("en_US");
    const Date now = std::chrono::system_clock::now();
    EXPECT_EQ(W::insideDetailLine("/homes/ada/Downloads/pack", "pack", 2'000, LastOpened::never(), "/homes/ada", now),
              "2 kB \u00B7 ~/Downloads");
    EXPECT_NE(W::insideDetailLine("/d/x.zip", "x.zip", 1, LastOpened::at(now - kDay), "/h", now).find(" \u00B7 Last opened "),
              std::string::npos);
    EXPECT_FALSE(W::insideRefusalMessage(ArchivePeek::Refusal::notAnArchive));
    EXPECT_EQ(*W::insideRefusalMessage(ArchivePeek::Refusal::wouldHaveToMount),
              "Looking inside a disk image means mounting it, which Vantry won't do on its own.");
    EXPECT_EQ(*W::insideRefusalMessage(ArchivePeek::Refusal::unreadable), "This archive couldn't be read.");
}

// MARK: The inside listing

DiskFileRow archiveRow(const std::string& path, std::optional<std::string> reason = std::nullopt) {
    DiskFileRow::Fields fields;
    fields.path = path;
    fields.name = path.substr(path.rfind('/') + 1);
    fields.reason = std::move(reason);
    fields.artwork = DiskFileRow::Artwork::fileNamed(fields.name);
    return DiskFileRow(std::move(fields));
}

ArchivePeek::Listing listingOf(int total, bool sized) {
    ArchivePeek::Listing listing;
    for (int at = 0; at < std::min(total, 40); ++at) {
        listing.entries.push_back({"folder/file" + std::to_string(at) + ".txt",
                                   sized ? std::optional<std::int64_t>(100) : std::nullopt});
    }
    listing.totalEntries = total;
    if (sized) listing.uncompressedBytes = 100 * total;
    return listing;
}

class QuickLookInsideTest : public ::testing::Test {
protected:
    QuickLookInsideTest() { test::ensureApp(); }
    static bool settled(DiskQuickLookInside& view) {
        return QTest::qWaitFor([&] { return !view.loading(); }, 20'000);
    }
};

TEST_F(QuickLookInsideTest, KeepsFortyRowsAndCountsTheRest) {
    struct Case {
        int total;
        int rows;
        bool moreLine;
    };
    for (const Case& c : {Case{41, 40, true}, Case{40, 40, false}, Case{3, 3, false}}) {
        DiskQuickLookInside view(archiveRow("/d/a.zip"), false, nullptr,
                                 [&](const std::string&) { return DiskQuickLookInside::Answer(listingOf(c.total, true)); });
        ASSERT_TRUE(settled(view));
        EXPECT_EQ(view.entryRowCount(), c.rows) << c.total;
        EXPECT_EQ(view.moreLine() != nullptr, c.moreLine) << c.total;
        if (c.moreLine) {
            EXPECT_EQ(view.moreLine()->text(), QStringLiteral("and 1 more"));
        }
    }
}

TEST_F(QuickLookInsideTest, RefusalsShowTheirSentenceAndANonArchiveShowsNothing) {
    struct Case {
        ArchivePeek::Refusal refusal;
        std::optional<QString> shown;
    };
    for (const Case& c :
         {Case{ArchivePeek::Refusal::wouldHaveToMount,
               QStringLiteral("Looking inside a disk image means mounting it, which Vantry won't do on its own.")},
          Case{ArchivePeek::Refusal::unreadable, QStringLiteral("This archive couldn't be read.")},
          Case{ArchivePeek::Refusal::notAnArchive, std::nullopt}}) {
        DiskQuickLookInside view(archiveRow("/d/x"), false, nullptr,
                                 [&](const std::string&) { return DiskQuickLookInside::Answer(std::unexpected(c.refusal)); });
        ASSERT_TRUE(settled(view));
        EXPECT_FALSE(view.listing());
        if (c.shown) {
            ASSERT_NE(view.refusalText(), nullptr);
            EXPECT_EQ(view.refusalText()->text(), *c.shown);
        } else {
            EXPECT_EQ(view.refusalText(), nullptr);
            EXPECT_FALSE(view.refusal());
        }
    }
    // The standard reader never runs a tool for a disk image.
    EXPECT_EQ(DiskQuickLookInside::read("/nowhere/photo.dmg").error(), ArchivePeek::Refusal::wouldHaveToMount);
    EXPECT_EQ(DiskQuickLookInside::read("/nowhere/photo.jpg").error(), ArchivePeek::Refusal::notAnArchive);
}

TEST_F(QuickLookInsideTest, ALateAnswerForTheFileLeftBehindIsDropped) {
    test::Gate bigGate;
    // Opened on every way out, so the pool never waits on it past the test.
    struct Opener {
        test::Gate& gate;
        ~Opener() { gate.open(); }
    } opener{bigGate};
    std::mutex mutex;
    std::vector<std::string> asked;
    DiskQuickLookInside view(archiveRow("/d/big.zip"), false, nullptr, [&](const std::string& path) {
        {
            std::lock_guard lock(mutex);
            asked.push_back(path);
        }
        if (path == "/d/big.zip") bigGate.wait();
        return DiskQuickLookInside::Answer(listingOf(path == "/d/big.zip" ? 500 : 2, true));
    });
    view.setFile(archiveRow("/d/small.zip"));
    ASSERT_TRUE(settled(view));
    EXPECT_EQ(view.listing()->totalEntries, 2);
    bigGate.open();
    BackgroundLane::shared().userInitiatedPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.listing()->totalEntries, 2);
    // Shown again (the stage redrawn), the same file keeps its listing without reading again.
    view.setFile(archiveRow("/d/small.zip"));
    EXPECT_FALSE(view.loading());
    std::lock_guard lock(mutex);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(QuickLookInsideTest, ListsARealZip) {
    test::TempFolder folder;
    const std::string zip = folder / "pack.zip";
    ASSERT_TRUE(test::writeZip(zip, {{"notes/", ""}, {"notes/a.txt", "hello"}}));
    DiskQuickLookInside view(archiveRow(zip), true);
    ASSERT_TRUE(settled(view));
    ASSERT_TRUE(view.listing());
    ASSERT_EQ(view.listing()->entries.size(), 2u);
    EXPECT_EQ(view.listing()->entries[0].name, "notes/");
    EXPECT_EQ(view.listing()->entries[1].bytes, 5);
}

// MARK: The plate

TEST(QuickLookPlateTest, APathTheScanDoesNotKnowIsPreviewedFromThePathAlone) {
    test::ensureApp();
    DiskQuickLookPlate plate;
    plate.present(std::nullopt, candidate("/d/a.png", 5), std::string("why"), {"/d/b.png"});
    EXPECT_FALSE(plate.row());
    EXPECT_EQ(plate.thumbnail(), nullptr);

    plate.present(std::string("/d/b.png"), std::nullopt, std::string("why"), {});
    ASSERT_TRUE(plate.row());
    EXPECT_EQ(plate.row()->name(), "b.png");
    EXPECT_EQ(plate.row()->bytes(), 0);
    EXPECT_FALSE(plate.row()->reason());
    EXPECT_EQ(plate.row()->lastOpened(), LastOpened::unmeasured());
    EXPECT_EQ(plate.accessibleName(), QStringLiteral("Preview of this file"));
    EXPECT_NE(plate.thumbnail(), nullptr);

    FileCandidate known = candidate("/d/pack.tar.gz", 70);
    known.lastOpened = LastOpened::never();
    plate.present(known.path, known, std::string("In the Trash"), {});
    EXPECT_EQ(plate.thumbnail(), nullptr);
    ASSERT_NE(plate.inside(), nullptr);
    EXPECT_EQ(plate.row()->reason(), std::optional<std::string>("In the Trash"));
    EXPECT_EQ(plate.row()->bytes(), 70);
    EXPECT_EQ(plate.accessibleName(), QStringLiteral("Preview of pack.tar.gz"));
}

}  // namespace
}  // namespace diskQuickLookTest
}  // namespace vantry
