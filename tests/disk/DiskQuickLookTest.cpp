#include "disk/DiskServiceFixture.h"

#include "base/PathText.h"
#include "disk/QuickLookWording.h"
#include "disk/views/DiskCategoryBrowser.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskQuickLookInside.h"
#include "disk/views/DiskQuickLookModal.h"
#include "disk/views/DiskQuickLookOverlay.h"
#include "disk/views/DiskQuickLookPlate.h"
#include "disk/views/DiskQuickLookTray.h"
#include "disk/views/QuickLookParts.h"
#include "files/views/FinderPathBar.h"
#include "model/services/AppServices.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KeyCommandMonitor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/WindowUndo.h"

#include <QAction>
#include <QProcess>
#include <QUndoGroup>
#include <QUndoStack>

#include <sys/stat.h>

#include <filesystem>
#include <mutex>

namespace vantry {
namespace {

using Verdict = FileReviewWalk::Verdict;
using Direction = DiskQuickLookModal::ExitDirection;
using test::candidate;
namespace W = QuickLookWording;

constexpr auto kDay = std::chrono::hours(24);

std::vector<std::string> paths(const std::vector<FileCandidate>& files) {
    std::vector<std::string> out;
    for (const auto& file : files) out.push_back(file.path);
    return out;
}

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
    test::ScopedLocale english("en_US");
    struct Case {
        std::string got;
        std::string want;
    };
    for (const Case& c : {
             Case{W::announcement(Verdict::kept, "Report.pdf", 0, 0), "Kept Report.pdf."},
             Case{W::announcement(Verdict::added, "Report.pdf", 3, 1'200'000'000),
                  "Selected Report.pdf. 3 files selected, 1.2 GB."},
             Case{W::announcement(Verdict::added, "a", 1, -5), "Selected a. 1 file selected, Zero KB."},
             Case{W::refusedAnnouncement("ada"), "ada can't be selected"},
             Case{W::verdictActionName(Verdict::kept), "Keep File"},
             Case{W::verdictActionName(Verdict::added), "Select File"},
             Case{W::reviewTitle(1), "Review 1 File"},
             Case{W::reviewTitle(2), "Review 2 Files"},
             Case{W::reviewTitle(1234), "Review 1,234 Files"},
             Case{W::positionText(3, 1200), "3 of 1,200"},
             Case{W::traySummary({}), "Nothing selected yet"},
             Case{W::traySummary({candidate("/a", 1'000'000), candidate("/b", 500'000)}), "2 files selected, 1.5 MB"},
             Case{W::panelSubtitle({candidate("/a", 2'000)}), "1 file \u00B7 2 KB"},
             Case{W::tileLabel(candidate("/x/Report.pdf", -3)), "Report.pdf, Zero KB"},
             Case{W::previewLabel(candidate("/x/Report.pdf", 1)), "Preview of Report.pdf"},
             Case{W::previewLabel(std::nullopt), "Preview of this file"},
             Case{W::itemsInside(1), "1 item inside"},
             Case{W::moreEntries(1'001), "and 1,001 more"},
         }) {
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(QuickLookWordingTest, TheMetaLineAndLastOpenedPhraseFollowTheFile) {
    test::ScopedLocale english("en_US");
    FileCandidate pdf = candidate("/homes/ada/Documents/Report.pdf", 2'400'000);
    EXPECT_EQ(W::metaLine(pdf, "/homes/ada"), "2.4 MB \u00B7 PDF \u00B7 ~/Documents");
    FileCandidate bare = candidate("/srv/notes", -10);
    EXPECT_EQ(W::metaLine(bare, "/homes/ada"), "Zero KB \u00B7 /srv");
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
    test::ScopedLocale english("en_US");
    const Date now = std::chrono::system_clock::now();
    EXPECT_EQ(W::insideDetailLine("/homes/ada/Downloads/pack", "pack", 2'000, LastOpened::never(), "/homes/ada", now),
              "2 KB \u00B7 ~/Downloads");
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
        if (c.moreLine) EXPECT_EQ(view.moreLine()->text(), QStringLiteral("and 1 more"));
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

TEST_F(QuickLookInsideTest, ListsARealZipThroughTheSystemTool) {
    if (!std::filesystem::exists(ArchivePeek::kUnzip)) GTEST_SKIP() << "no unzip here";
    test::TempFolder folder;
    folder.write("src/notes/a.txt", "hello");
    const std::string zip = folder / "pack.zip";
    QProcess make;
    make.setWorkingDirectory(QString::fromStdString(folder / "src"));
    make.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                            QStringLiteral("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                                           "z.writestr('notes/',''); z.write('notes/a.txt'); z.close()"),
                                            QString::fromStdString(zip)});
    if (!make.waitForFinished(10'000) || make.exitCode() != 0) GTEST_SKIP() << "no python3 to build a zip";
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

// MARK: The walk-through over a real disk service

class QuickLookModalTest : public test::DiskServiceFixture {
protected:
    QuickLookModalTest() {
        window.resize(1000, 800);
        services.disk = &make();
        EnvironmentOverrides overrides;
        overrides.services = &services;
        overrides.reduceMotion = false;
        KitEnvironment::setOverrides(&window, overrides);
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            files.push_back(folder.write(std::string("homes/ada/Downloads/") + name, "some bytes"));
        }
        std::vector<EvidencedFile> safe;
        for (const auto& path : files) {
            safe.push_back({candidate(path, 1'000, DiskCategoryID::downloads), EvidenceKind::inTrash});
        }
        scan().setSafeFiles(shareList(safe));
    }

    ~QuickLookModalTest() override {
        overlay.reset();
        drain();
    }

    DiskQuickLookModal& open(std::vector<std::string> walk, std::optional<DiskCategoryID> category = DiskCategoryID::downloads,
                             std::optional<std::string> start = std::nullopt) {
        scan().setQuickLook(DiskQuickLook{FileReviewWalk(std::move(walk), start), category});
        if (!overlay) {
            overlay = std::make_unique<DiskQuickLookOverlay>(scan(), &window);
            overlay->place(window.rect());
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        EXPECT_NE(overlay->modal(), nullptr);
        overlay->modal()->resize(window.size());
        QCoreApplication::processEvents();
        return *overlay->modal();
    }

    DiskQuickLookModal& modal() { return *overlay->modal(); }
    std::ptrdiff_t index() { return scan().quickLook()->walk.index; }
    std::set<std::string> selected() { return scan().selection().paths; }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    }

    QWidget window;
    AppServices services;
    std::unique_ptr<DiskQuickLookOverlay> overlay;
    std::vector<std::string> files;
};

TEST_F(QuickLookModalTest, ArrowKeysStepAndFlashWithoutRecordingAnything) {
    open(files);
    struct Step {
        Qt::Key key;
        std::ptrdiff_t index;
        Direction flash;
    };
    int token = modal().flashToken();
    for (const Step& step : {Step{Qt::Key_Left, 0, Direction::left}, Step{Qt::Key_Right, 1, Direction::right},
                             Step{Qt::Key_Right, 2, Direction::right}, Step{Qt::Key_Right, 2, Direction::right},
                             Step{Qt::Key_Left, 1, Direction::left}}) {
        press(step.key);
        EXPECT_EQ(index(), step.index);
        EXPECT_EQ(modal().flash(), step.flash);
        EXPECT_EQ(modal().flashToken(), ++token);
    }
    EXPECT_TRUE(scan().quickLook()->walk.history.empty());
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(modal().pendingVoice());
}

TEST_F(QuickLookModalTest, UpKeepsDownAndBackspaceSelectAndEachIsAnnouncedAfterTheTrayCountsIt) {
    test::ScopedLocale english("en_US");
    open(files);
    press(Qt::Key_Down);
    EXPECT_EQ(modal().flash(), Direction::down);
    EXPECT_EQ(selected(), std::set<std::string>{files[0]});
    EXPECT_EQ(modal().trayFiles().size(), 1u);
    EXPECT_EQ(modal().lastAnnouncement(), QStringLiteral("Selected a.txt. 1 file selected, 1 KB."));
    press(Qt::Key_Backspace);
    EXPECT_EQ(modal().flash(), Direction::down);
    EXPECT_EQ(selected(), (std::set<std::string>{files[0], files[1]}));
    EXPECT_EQ(paths(modal().trayFiles()), (std::vector<std::string>{files[1], files[0]}));
    EXPECT_EQ(modal().lastAnnouncement(), QStringLiteral("Selected b.txt. 2 files selected, 2 KB."));
    press(Qt::Key_Up);
    EXPECT_EQ(modal().flash(), Direction::up);
    EXPECT_EQ(modal().lastAnnouncement(), QStringLiteral("Kept c.txt."));
    // A verdict on the last file stays there.
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(scan().quickLook()->walk.history.size(), 3u);
    EXPECT_FALSE(modal().pendingVoice());
    EXPECT_EQ(modal().utilityBar()->reviewButton()->text(), QStringLiteral("Review 2 Files"));
}

TEST_F(QuickLookModalTest, SpaceAndEscapeCloseOrFoldTheOpenSelection) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        open(files);
        press(Qt::Key_Down);
        modal().setTrayExpanded(true);
        ASSERT_TRUE(modal().selectionPanelShown());
        press(key);
        ASSERT_TRUE(scan().quickLook());
        EXPECT_FALSE(modal().trayExpanded());
        EXPECT_FALSE(modal().selectionPanelShown());
        // Steps and verdicts work the same with the panel open.
        modal().setTrayExpanded(true);
        press(Qt::Key_Left);
        EXPECT_EQ(index(), 0);
        modal().collapseTray();
        press(key);
        EXPECT_FALSE(scan().quickLook());
        EXPECT_EQ(overlay->modal(), nullptr);
        EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isVisible(); }, 5'000));
        // The verdicts stay in the selection.
        EXPECT_TRUE(selected().contains(files[0]));
        scan().setSelection({});
    }
}

TEST_F(QuickLookModalTest, KeysWithAModifierOrWithoutServicesDoNothing) {
    open(files);
    for (Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Backspace, Qt::Key_Space,
                            Qt::Key_Escape}) {
            press(key, modifier);
        }
    }
    ASSERT_TRUE(scan().quickLook());
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(scan().quickLook()->walk.history.empty());
    EXPECT_EQ(modal().flashToken(), 0);

    EnvironmentOverrides none;
    none.services = nullptr;
    KitEnvironment::setOverrides(&window, none);
    EXPECT_FALSE(modal().handleKey(KeyCommand::right));
    // A button still flashes, and records nothing.
    modal().selectButton()->click();
    EXPECT_EQ(modal().flash(), Direction::down);
    EXPECT_EQ(modal().flashToken(), 1);
    EXPECT_TRUE(selected().empty());
    modal().endWalk();
    EXPECT_TRUE(scan().quickLook());
}

TEST_F(QuickLookModalTest, EditUndoTakesVerdictsBackNewestFirstAndNothingAfterClosing) {
    scan().setSelection(DiskSelection{{files[1]}, {}});
    open(files);
    std::unique_ptr<QAction> undo(WindowUndo::group().createUndoAction(nullptr, QStringLiteral("Undo")));
    press(Qt::Key_Down);  // a: selected
    press(Qt::Key_Up);    // b: was selected, now kept out
    press(Qt::Key_Down);  // c: selected
    EXPECT_EQ(selected(), (std::set<std::string>{files[0], files[2]}));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Select File"));
    undo->trigger();
    EXPECT_EQ(index(), 2);
    EXPECT_FALSE(selected().contains(files[2]));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Keep File"));
    undo->trigger();
    EXPECT_EQ(index(), 1);
    EXPECT_TRUE(selected().contains(files[1]));  // selected again, as before its keep
    undo->trigger();
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(selected(), std::set<std::string>{files[1]});
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(scan().quickLook()->walk.history.empty());

    press(Qt::Key_Down);
    EXPECT_TRUE(undo->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(selected().contains(files[0]));
}

TEST_F(QuickLookModalTest, SelectingAStructuralPathIsRecordedButNeverSelectedOrTrayed) {
    test::ScopedLocale english("en_US");
    const std::string top = Places::current().home();
    std::vector<FileCandidate> all{candidate(top, 10)};
    scan().setEverything(shareCandidates(all));
    open({top}, std::nullopt);
    press(Qt::Key_Down);
    EXPECT_EQ(scan().quickLook()->walk.history.size(), 1u);
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(modal().trayFiles().empty());
    EXPECT_EQ(modal().lastAnnouncement(), QString::fromStdString(lastPathComponent(top) + " can't be selected"));
}

TEST_F(QuickLookModalTest, TheFlashClearsOnlyAfterTheLastMoveOfASeries) {
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> jobs;
    scan().setQuickLook(DiskQuickLook{FileReviewWalk(files), DiskCategoryID::downloads});
    DiskQuickLookModal direct(scan(), &window, [&](std::chrono::milliseconds delay, QObject*, std::function<void()> job) {
        jobs.emplace_back(delay, std::move(job));
    });
    direct.move(1, std::nullopt, [] {});
    direct.move(1, std::nullopt, [] {});
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].first, std::chrono::milliseconds(200));
    jobs[0].second();
    EXPECT_EQ(direct.flash(), Direction::right);
    jobs[1].second();
    EXPECT_FALSE(direct.flash());
    EXPECT_EQ(direct.flashToken(), 2);
}

TEST_F(QuickLookModalTest, ANewerFlightReplacesTheOlderWhoseTimerLeavesItAlone) {
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> jobs;
    scan().setQuickLook(DiskQuickLook{FileReviewWalk(files), DiskCategoryID::downloads});
    window.show();
    DiskQuickLookModal direct(scan(), &window, [&](std::chrono::milliseconds delay, QObject*, std::function<void()> job) {
        jobs.emplace_back(delay, std::move(job));
    });
    direct.resize(window.size());
    direct.show();
    QCoreApplication::processEvents();
    ASSERT_GT(direct.previewFrame().height(), 1);
    ASSERT_GT(direct.trayFrame().height(), 1);
    direct.handleKey(KeyCommand::down);
    ASSERT_TRUE(direct.flight());
    const QUuid first = direct.flight()->id;
    EXPECT_EQ(direct.flight()->stage, direct.previewFrame());
    EXPECT_EQ(direct.flight()->target,
              QPointF(direct.trayFrame().left() + 62, direct.trayFrame().top() + 44));
    direct.handleKey(KeyCommand::down);
    ASSERT_TRUE(direct.flight());
    EXPECT_NE(direct.flight()->id, first);
    // Jobs: flash, flight, flash, flight.
    std::vector<std::function<void()>> flights;
    for (auto& [delay, job] : jobs) {
        if (delay == std::chrono::milliseconds(420)) flights.push_back(job);
    }
    ASSERT_EQ(flights.size(), 2u);
    flights[0]();
    EXPECT_TRUE(direct.flight());
    flights[1]();
    EXPECT_FALSE(direct.flight());
    EXPECT_EQ(selected(), (std::set<std::string>{files[0], files[1]}));

    // Under Reduce Motion the select happens without a flight.
    EnvironmentOverrides still;
    still.services = &services;
    still.reduceMotion = true;
    KitEnvironment::setOverrides(&window, still);
    direct.handleKey(KeyCommand::down);
    EXPECT_FALSE(direct.flight());
    EXPECT_TRUE(selected().contains(files[2]));
}

TEST_F(QuickLookModalTest, TheStageFollowsTheWalkAndAnEmptyWalkOffersNothing) {
    open({}, std::nullopt);
    EXPECT_FALSE(modal().progressBar()->isVisible());
    EXPECT_FALSE(modal().statusLine()->positionText()->isVisible());
    EXPECT_FALSE(modal().previousArrow()->isEnabled());
    EXPECT_FALSE(modal().nextArrow()->isEnabled());
    EXPECT_FALSE(modal().pathBar()->isVisible());
    EXPECT_FALSE(modal().plate()->row());

    std::vector<std::string> walk = files;
    walk.push_back("/unknown/elsewhere.txt");
    open(walk);
    struct Place {
        std::ptrdiff_t at;
        bool previous, next, pathBar;
    };
    for (const Place& p : {Place{0, false, true, true}, Place{2, true, true, true}, Place{3, true, false, false}}) {
        make().jumpQuickLook(walk[static_cast<std::size_t>(p.at)]);
        EXPECT_EQ(modal().previousArrow()->isEnabled(), p.previous) << p.at;
        EXPECT_EQ(modal().nextArrow()->isEnabled(), p.next) << p.at;
        EXPECT_EQ(modal().pathBar()->isVisibleTo(&modal()), p.pathBar) << p.at;
        EXPECT_EQ(modal().statusLine()->positionText()->text(),
                  QString::fromStdString(W::positionText(p.at + 1, 4)));
    }
    EXPECT_EQ(modal().header()->nameText()->text(), QString());
    EXPECT_EQ(modal().plate()->accessibleName(), QStringLiteral("Preview of this file"));
    // Clicking Previous steps like the key.
    modal().previousArrow()->click();
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(modal().flash(), Direction::left);
    EXPECT_EQ(modal().header()->nameText()->text(), QStringLiteral("c.txt"));
}

TEST_F(QuickLookModalTest, TheTrayJumpsAndItsPanelCoversTheStageUntilDone) {
    open(files);
    modal().setTrayExpanded(true);
    EXPECT_FALSE(modal().selectionPanelShown());  // nothing picked yet
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_TRUE(modal().selectionPanelShown());
    EXPECT_EQ(QRectF(modal().selectionPanel()->geometry()), modal().previewFrame());
    const auto& tiles = modal().selectionPanel()->tiles();
    ASSERT_EQ(tiles.size(), 2u);
    tiles[1]->click();  // a.txt, the older pick
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(modal().selectionPanelShown());
    EXPECT_TRUE(modal().selectionPanel()->tiles()[1]->isCurrent());
    modal().selectionPanel()->doneButton()->click();
    EXPECT_FALSE(modal().trayExpanded());
    EXPECT_FALSE(modal().selectionPanelShown());
    modal().tray()->tiles()[0]->click();
    EXPECT_EQ(index(), 1);
    EXPECT_TRUE(modal().tray()->tiles()[0]->isCurrent());
}

TEST_F(QuickLookModalTest, AFinishedScanRebuildsTheLookupsWithoutMovingTheWalk) {
    open(files);
    make().stepQuickLook(1);
    EXPECT_FALSE(modal().elsewhere(files[1]));
    std::vector<EvidencedFile> safe{{candidate(files[1], 2'000, DiskCategoryID::downloads), EvidenceKind::copyElsewhere}};
    scan().setSafeFiles(shareList(safe));
    scan().setLastScanned(std::chrono::system_clock::now());
    EXPECT_EQ(modal().elsewhere(files[1]), QuickLookElsewhere::anotherCopyExists);
    EXPECT_EQ(modal().reason(files[1]), std::optional<std::string>("Kept somewhere else too"));
    EXPECT_EQ(index(), 1);
    EXPECT_TRUE(modal().header()->elsewhereColumn()->isVisibleTo(&modal()));
}

TEST_F(QuickLookModalTest, ReviewEndsTheWalkAndReviewsItsPicksWithoutTouchingTheDisk) {
    open(files);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    modal().utilityBar()->reviewButton()->click();
    EXPECT_FALSE(scan().quickLook());
    ASSERT_TRUE(scan().reviewPlan());
    EXPECT_EQ(scan().reviewCategory(), DiskCategoryID::downloads);
    EXPECT_EQ(selected(), (std::set<std::string>{files[0], files[2]}));
    for (const auto& path : files) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(runner->calls().empty());
}

TEST_F(QuickLookModalTest, SettingTheWalkFromAnywhereBringsTheModalAndReplacingItKeepsIt) {
    open(files);
    DiskQuickLookModal* first = overlay->modal();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_EQ(first->accessibleRole(), QAccessible::Dialog);
    open({files[2]});
    EXPECT_EQ(overlay->modal(), first);
    scan().setQuickLook(std::nullopt);
    EXPECT_EQ(overlay->modal(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isVisible(); }, 5'000));
}

TEST_F(QuickLookModalTest, SpaceInACategoryBrowserOpensTheWalkOverItsRowsAtTheChosenOne) {
    DiskCategoryBrowser page(scan(), DiskCategoryID::downloads, {}, &window);
    page.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.browser()->hasResolved() && page.browser()->list(); }, 60'000));
    scan().setSelection(DiskSelection{{files[1]}, {}});
    ASSERT_TRUE(page.browser()->list()->handleKey(Qt::Key_Space, Qt::NoModifier));
    ASSERT_TRUE(scan().quickLook());
    EXPECT_EQ(scan().quickLook()->category, DiskCategoryID::downloads);
    const auto& walk = scan().quickLook()->walk;
    ASSERT_EQ(walk.paths.size(), 3u);
    EXPECT_EQ(walk.paths[static_cast<std::size_t>(walk.index)], files[1]);
}

TEST(QuickLookOpenTest, OpenHandsOnDocumentsAndRevealsWhatWouldRun) {
    test::TempFolder folder;
    const std::string notes = folder.write("notes.txt", "plain words\n");
    const std::string script = folder.write("run.sh", "#!/bin/sh\necho hi\n");
    ::chmod(script.c_str(), 0755);
    const std::string entry = folder.write("tool.desktop", "[Desktop Entry]\nType=Application\nExec=true\n");
    const std::string image = folder.write("Tool.AppImage", "not really");
    struct Case {
        std::string path;
        bool opens;
    };
    for (const Case& c : {Case{notes, true}, Case{script, false}, Case{entry, false}, Case{image, false}}) {
        EXPECT_EQ(DiskQuickLookModal::opensWithItsApp(c.path), c.opens) << c.path;
    }
}

}  // namespace
}  // namespace vantry
