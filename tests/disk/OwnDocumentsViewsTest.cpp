#include "DiskTestSupport.h"

#include "disk/VersionPageCounts.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBrowserStatusBar.h"
#include "disk/views/DiskOwnFilesTable.h"
#include "disk/views/DiskOwnFilesView.h"
#include "disk/views/DiskSectionView.h"
#include "disk/views/DiskSelectionInspector.h"
#include "model/services/AppServices.h"
#include "disk/views/DiskVersionParts.h"
#include "disk/views/DiskVersionsView.h"
#include "files/DiskFormat.h"
#include "files/PdfFixture.h"
#include "support/TestEnvironment.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/PageChrome.h"
#include "ui/views/WorkingScreen.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include "files/views/QuickLookPreview.h"

#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vantry {
namespace ownDocumentsViewsTest {
namespace {

using test::candidate;

// The disk service calls these pages make, by name.
class RecordingDisk final : public DiskServicing {
public:
    std::vector<std::string> calls;

    void surveyDocuments(bool force) override { calls.push_back(force ? "survey force" : "survey"); }
    void stopDocumentSurvey() override { calls.push_back("stop"); }
    void deselectPathsWithoutVerdict(std::optional<DiskCategoryID> category) override {
        calls.push_back("review " + std::string(category ? rawValue(*category) : "all"));
    }
    void revealInFinder(const std::vector<std::string>& paths) override {
        for (const auto& path : paths) calls.push_back("reveal " + path);
    }

    void refreshVolumes() override {}
    void selectVolume(const DiskVolume&) override {}
    void dismissVolumePicker() override {}
    void startScan() override {}
    void stopScan() override {}
    void ejectVolume(const DiskVolume&) override {}
    void scanCategories() override {}
    void remeasureCategories() override {}
    void loadScanBook() override {}
    void saveScan(const Scan&) override {}
    void adjustScan(const UUID&, const ScanValue&, const std::optional<ScanValue>&) override {}
    void surveyScreenshots(bool) override {}
    void cancelScreenshotSurvey() override {}
    void selectNeverOpenedScreenshots() override {}
    void beginReview(const std::vector<std::string>&, std::optional<DiskCategoryID>) override {}
    void reviewAllSafe() override {}
    void reviewCategories(const std::vector<DiskCategoryID>&) override {}
    void reviewSystemData(std::optional<SystemDataItem>) override {}
    void reviewNeedsYou() override {}
    void keepOutOfOffer(const std::set<std::string>&) override {}
    void restoreSelectionBeforeReview(const std::set<std::string>&) override {}
    void cancelReview() override {}
    void setCacheQuietDays(int) override {}
    void deleteReviewed(const std::vector<std::string>&) override {}
    void stopDeleting() override {}
    void recordQuickLookVerdict(FileReviewWalk::Verdict) override {}
    void stepQuickLook(int) override {}
    void jumpQuickLook(const std::string&) override {}
    void undoQuickLookVerdict() override {}
    void closeQuickLook() override {}
    void reviewFromQuickLook() override {}
    void scanConfig() override {}
    void scanEnvironment() override {}
    void scanDeveloperTools() override {}
    void clearDotfileCache(const DotfileEntry&, const std::vector<std::string>&) override {}
    void copyToPasteboard(const std::string&) override {}
    void copySecretToPasteboard(const std::string&) override {}
    void emptyTrash() override {}
    void binTick() override {}
    void scanLeftovers() override {}
    void cancelLeftoverScan() override {}
    void keepLeftover(const LeftoverItem&) override {}
    void lookInsideLeftover(const LeftoverItem&) override {}
    void disposeLeftovers(const std::set<std::string>&) override {}
};

const std::string kDocs = "/h/Documents";

DiskVolume startupVolume() {
    DiskVolume made;
    made.id = "w";
    made.name = "Work";
    made.mountPath = "/";
    made.role = VolumeRole::startup;
    return made;
}

// Two drafts of a plan, two byte-identical receipts in one folder, and two loose files.
DocumentSurvey survey() {
    DocumentSurvey made;
    made.files = {candidate(kDocs + "/plan v1.pages", 100), candidate(kDocs + "/plan v2.pages", 300),
                  candidate(kDocs + "/receipt.pdf", 50),    candidate(kDocs + "/receipt copy.pdf", 50),
                  candidate(kDocs + "/notes.txt", 10),      candidate(kDocs + "/photo.png", 20)};
    made.digests = {{kDocs + "/receipt.pdf", "50-r"}, {kDocs + "/receipt copy.pdf", "50-r"}};
    made.duplicates = DocumentDuplicateSet::find(made.files, made.digests);
    return made;
}

class OwnDocumentsViewsTest : public ::testing::Test {
protected:
    OwnDocumentsViewsTest() {
        test::ensureApp();
        scan.setVolumes({startupVolume()});
        scan.setSelectedVolumeID("w");
    }

    std::unique_ptr<DiskOwnFilesView> ownFiles() {
        auto view = std::make_unique<DiskOwnFilesView>(
            scan, [this] { return &disk; }, [this](const DocumentDuplicateSet& family) { opened.push_back(family); });
        KitEnvironment::setOverrides(view.get(), EnvironmentOverrides{.reduceMotion = true});
        view->resize(1100, 700);
        return view;
    }

    std::unique_ptr<DiskVersionsView> versions(DocumentDuplicateSet family, bool reduceMotion = true) {
        auto view = std::make_unique<DiskVersionsView>(scan, [this] { return &disk; }, std::move(family));
        KitEnvironment::setOverrides(view.get(), EnvironmentOverrides{.reduceMotion = reduceMotion});
        view->resize(1100, 900);
        return view;
    }

    RecordingDisk disk;
    DiskScanState scan;
    std::vector<DocumentDuplicateSet> opened;
};

TEST_F(OwnDocumentsViewsTest, TheLookThroughFacesFollowTheSurvey) {
    using Stage = DocumentSurveyProgress::Stage;
    struct Case {
        DocumentSurveyProgress progress;
        std::string title;
        std::string detail;
        std::optional<double> completed;
    };
    const std::vector<Case> cases{
        {{Stage::listing, 1234, 0}, "Looking through Documents\u2026", "1234 files", std::nullopt},
        {{Stage::comparing, 7, 0}, "Comparing files that are the same size\u2026", "7", std::nullopt},
        {{Stage::comparing, 3, 10}, "Comparing files that are the same size\u2026", "3 of 10", 3.0},
    };
    for (const auto& c : cases) {
        const WorkingScreenContent content = DiskOwnFilesView::workingContent(c.progress);
        EXPECT_EQ(content.title, c.title);
        EXPECT_EQ(content.detail, c.detail);
        EXPECT_EQ(content.completed, c.completed);
        EXPECT_EQ(content.total.has_value(), c.completed.has_value());
    }

    auto view = ownFiles();
    EXPECT_EQ(view->face(), DiskOwnFilesView::Face::notLookedThrough);
    view->show();
    // On screen with no survey: a look-through is asked for (the service declines when one exists).
    EXPECT_EQ(disk.calls, std::vector<std::string>{"survey"});
    scan.setDocumentSurveyProgress(DocumentSurveyProgress{Stage::listing, 5, 0});
    EXPECT_EQ(view->face(), DiskOwnFilesView::Face::working);
    view->workingScreen()->content().onStop();
    EXPECT_EQ(disk.calls.back(), "stop");
    scan.setDocumentSurveyProgress(std::nullopt);
    EXPECT_EQ(view->face(), DiskOwnFilesView::Face::notLookedThrough);
    auto* look = qobject_cast<QAbstractButton*>(view->notLookedThroughFace()->action());
    ASSERT_NE(look, nullptr);
    look->click();
    EXPECT_EQ(disk.calls.back(), "survey force");
    scan.setDocuments(survey());
    EXPECT_EQ(view->face(), DiskOwnFilesView::Face::results);
    // Taken off screen, a running look-through stops.
    scan.setDocumentSurveyProgress(DocumentSurveyProgress{Stage::comparing, 1, 2});
    view->hide();
    EXPECT_EQ(disk.calls.back(), "stop");
}

TEST_F(OwnDocumentsViewsTest, GroupsOpenTheFamiliesAndSumUpThePage) {
    scan.setDocuments(survey());
    auto view = ownFiles();
    ASSERT_EQ(view->groups().size(), 3u);
    EXPECT_EQ(view->groups().back().title, "Everything else in Documents");
    std::set<std::string> families;
    for (const auto& group : view->groups())
        if (group.kind != OwnFileGroup::Kind::everythingElse) families.insert("group:" + group.id);
    EXPECT_EQ(view->expanded(), families);
    EXPECT_EQ(view->summary(), "6 files · " + diskByteFormatter().string(530) + " · 1 set Vantry can settle for you");

    // The tree shows the families open and everything else closed; opening it is kept.
    QTreeView* tree = view->table()->tree();
    auto* model = view->table()->model();
    const QModelIndex rest = model->index(2, 0);
    EXPECT_FALSE(tree->isExpanded(rest));
    tree->expand(rest);
    EXPECT_TRUE(view->expanded().contains(view->rows()[2].heading.id));
    view->setSort({{DiskFileSortKey::bytes, false}});
    EXPECT_TRUE(view->expanded().contains(view->rows()[2].heading.id));
    EXPECT_TRUE(tree->isExpanded(model->index(2, 0)));
    // A new survey opens the families again and closes the rest.
    DocumentSurvey more = survey();
    more.files.push_back(candidate(kDocs + "/extra.txt", 1));
    scan.setDocuments(more);
    EXPECT_FALSE(view->expanded().contains(view->rows()[2].heading.id));
}

TEST_F(OwnDocumentsViewsTest, ColumnHeadersSortInsideGroups) {
    scan.setDocuments(survey());
    auto view = ownFiles();
    QHeaderView* header = view->table()->tree()->header();
    auto restOrder = [&] {
        std::vector<std::string> ids;
        for (const auto& row : view->rows().back().files) ids.push_back(row.id);
        return ids;
    };
    struct Case {
        int column;
        DiskFileSortOrder sort;
        std::vector<std::string> rest;
    };
    const std::vector<Case> cases{
        {DiskOwnFilesModel::size,
         {{DiskFileSortKey::bytes, true}, {DiskFileSortKey::lastOpened, true}},
         {kDocs + "/notes.txt", kDocs + "/photo.png"}},
        {DiskOwnFilesModel::size,
         {{DiskFileSortKey::bytes, false}, {DiskFileSortKey::lastOpened, true}},
         {kDocs + "/photo.png", kDocs + "/notes.txt"}},
        // The untitled column changes nothing.
        {DiskOwnFilesModel::decision,
         {{DiskFileSortKey::bytes, false}, {DiskFileSortKey::lastOpened, true}},
         {kDocs + "/photo.png", kDocs + "/notes.txt"}},
        {DiskOwnFilesModel::name,
         {{DiskFileSortKey::name, true}, {DiskFileSortKey::bytes, false}, {DiskFileSortKey::lastOpened, true}},
         {kDocs + "/notes.txt", kDocs + "/photo.png"}},
    };
    for (const auto& c : cases) {
        emit header->sectionClicked(c.column);
        EXPECT_EQ(view->sort(), c.sort) << c.column;
        EXPECT_EQ(restOrder(), c.rest) << c.column;
    }
    // Groups keep their order whatever the sort.
    EXPECT_EQ(view->rows().back().heading.id, "group:rest");
}

TEST_F(OwnDocumentsViewsTest, AHeadingSelectsItsGroupAndOffersTheComparison) {
    scan.setDocuments(survey());
    DiskSelection elsewhere;
    elsewhere.paths = {"/h/Downloads/kept.zip"};
    scan.setSelection(elsewhere);
    auto view = ownFiles();
    const auto& plan = view->rows().front();
    ASSERT_EQ(plan.heading.name, "plan");
    view->writeTableSelection({plan.heading.id});
    EXPECT_EQ(scan.selection().paths,
              (std::set<std::string>{"/h/Downloads/kept.zip", kDocs + "/plan v1.pages", kDocs + "/plan v2.pages"}));
    EXPECT_FALSE(view->chosenFamily());  // the selection holds more than the family
    scan.setSelection({});
    view->writeTableSelection({plan.heading.id});
    ASSERT_TRUE(view->chosenFamily());
    EXPECT_EQ(view->chosenFamily()->title, "plan");
    EXPECT_EQ(view->selectedRowIDs(), (std::set<std::string>{kDocs + "/plan v1.pages", kDocs + "/plan v2.pages"}));

    QWidget host;
    view->applyChrome(&host);
    QWidget* actions = PageChrome::of(&host)->modifier().actions;
    ASSERT_NE(actions, nullptr);
    auto* compare = qobject_cast<QAbstractButton*>(actions);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->text(), "Compare These");
    compare->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().title, "plan");

    // A search hides a file; selecting the heading still takes it.
    view->setQuery("v1");
    scan.setSelection({});
    view->writeTableSelection({view->rows().front().heading.id});
    EXPECT_EQ(scan.selection().paths.size(), 2u);
}

TEST_F(OwnDocumentsViewsTest, OneChosenFileNamesItsRelativesAndSelectsThem) {
    scan.setDocuments(survey());
    auto view = ownFiles();
    view->writeTableSelection({kDocs + "/plan v1.pages"});
    ASSERT_TRUE(view->info());
    EXPECT_EQ(view->info()->name, "plan v1.pages");
    EXPECT_EQ(view->info()->place, kDocs);
    ASSERT_TRUE(view->info()->relatives);
    EXPECT_EQ(view->info()->relatives->paths, std::vector<std::string>{kDocs + "/plan v2.pages"});
    auto* select = view->inspectorView()->findChild<QAbstractButton*>("selectRelatives");
    ASSERT_NE(select, nullptr);
    // The relatives become the page's choice, as a selection made in the table would.
    select->click();
    EXPECT_EQ(scan.selection().paths, std::set<std::string>{kDocs + "/plan v2.pages"});
    ASSERT_TRUE(view->info());
    EXPECT_EQ(view->info()->name, "plan v2.pages");
    // Two chosen: no single-file notes.
    view->writeTableSelection({kDocs + "/plan v1.pages", kDocs + "/plan v2.pages"});
    EXPECT_FALSE(view->info());
    // A loose file has no relatives.
    scan.setSelection({});
    view->writeTableSelection({kDocs + "/notes.txt"});
    ASSERT_TRUE(view->info());
    EXPECT_FALSE(view->info()->relatives);
}

TEST_F(OwnDocumentsViewsTest, SearchAndRefusalFacesCoverAnEmptyTable) {
    scan.setDocuments(survey());
    auto view = ownFiles();
    EXPECT_EQ(view->overlayFace(), nullptr);
    view->setQuery("nothing like it");
    ASSERT_NE(view->overlayFace(), nullptr);
    EXPECT_EQ(view->overlayFace()->symbol(), "magnifyingglass");
    view->setQuery("");
    EXPECT_EQ(view->overlayFace(), nullptr);
    EXPECT_EQ(view->rows().size(), 3u);

    DocumentSurvey refused;
    refused.unreadableLocations = 3;
    scan.setDocuments(refused);
    ASSERT_NE(view->overlayFace(), nullptr);
    EXPECT_EQ(view->overlayFace()->symbol(), "lock");
    EXPECT_TRUE(view->overlayFace()->description()->text().startsWith("3 places"));
    scan.setDocuments(DocumentSurvey{});
    ASSERT_NE(view->overlayFace(), nullptr);
    EXPECT_EQ(view->overlayFace()->title()->text(), "Nothing in Documents");
    EXPECT_EQ(view->summary(), "0 files · " + diskByteFormatter().string(0));
}

TEST_F(OwnDocumentsViewsTest, SpaceMenuAndDecisionFromTheTable) {
    scan.setDocuments(survey());
    auto view = ownFiles();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    DiskOwnFilesTable* table = view->table();
    QTreeView* tree = table->tree();
    // Space with nothing selected passes on.
    EXPECT_FALSE(table->handleKey(Qt::Key_Space, {}));

    view->writeTableSelection({kDocs + "/plan v2.pages"});
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Space);
    ASSERT_TRUE(scan.quickLook());
    EXPECT_EQ(scan.quickLook()->category, DiskCategoryID::documents);
    // One file walks every file of the open groups, starting at it.
    EXPECT_EQ(scan.quickLook()->walk.paths,
              (std::vector<std::string>{kDocs + "/plan v2.pages", kDocs + "/plan v1.pages", kDocs + "/receipt.pdf",
                                        kDocs + "/receipt copy.pdf"}));
    EXPECT_EQ(scan.quickLook()->walk.index, 0);

    QMenu one;
    table->fillMenu(one, {kDocs + "/notes.txt"});
    ASSERT_EQ(one.actions().size(), 2);
    EXPECT_EQ(one.actions()[0]->text(), "Quick Look 1 File");
    one.actions()[1]->trigger();
    EXPECT_EQ(disk.calls.back(), "reveal " + kDocs + "/notes.txt");
    QMenu several;
    table->fillMenu(several, {"group:rest"});
    ASSERT_EQ(several.actions().size(), 1);
    EXPECT_EQ(several.actions()[0]->text(), "Quick Look 2 Files");
    QMenu none;
    table->fillMenu(none, {"group:gone"});
    EXPECT_TRUE(none.isEmpty());

    // The receipts' decision keeps one and takes the other to the review.
    const auto& receipts = view->rows()[1];
    ASSERT_TRUE(receipts.heading.decision);
    const QRect button = table->decisionButtonRect(receipts.heading.id);
    ASSERT_FALSE(button.isEmpty());
    const QModelIndex cell = table->model()->indexOf(receipts.heading.id).siblingAtColumn(DiskOwnFilesModel::decision);
    EXPECT_EQ(table->model()->data(cell, Qt::AccessibleTextRole).toString().toStdString(),
              receipts.heading.decision->title + ", keeps " + receipts.heading.decision->keeps);
    scan.setSelection({});
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(scan.selection().paths,
              std::set<std::string>(receipts.heading.decision->picks.begin(), receipts.heading.decision->picks.end()));
    EXPECT_EQ(disk.calls.back(), "review documents");
}

TEST_F(OwnDocumentsViewsTest, VersionsCompareDraftsAndFollowTheMarks) {
    DocumentDuplicateSet family;
    family.title = "plan";
    family.kind = DuplicateKind::versions;
    family.files = {candidate(kDocs + "/plan 3.pdf", 300), candidate(kDocs + "/plan.pdf", 100),
                    candidate(kDocs + "/plan 2.pdf", 200)};
    auto view = versions(family);
    std::vector<std::string> chipNames;
    for (auto* chip : view->chips()) chipNames.push_back(chip->lines().front().toStdString());
    EXPECT_EQ(chipNames, (std::vector<std::string>{"plan.pdf", "v2", "v3"}));
    EXPECT_EQ(view->focus()->path, kDocs + "/plan.pdf");
    EXPECT_EQ(view->comparedFile()->path, kDocs + "/plan 3.pdf");
    EXPECT_EQ(view->verdict(), VersionVerdict::differentSize);
    EXPECT_TRUE(view->chips()[0]->isFocused());
    ASSERT_NE(view->evidence(), nullptr);
    EXPECT_EQ(view->evidence()->whatDiffers()->text(), "Size and content");

    view->toggleMark();
    EXPECT_TRUE(scan.selection().paths.contains(kDocs + "/plan.pdf"));
    EXPECT_EQ(view->leftPane()->caption()->text(), "Would be deleted");
    EXPECT_EQ(view->leftPane()->tone(), DiskVersionPane::Tone::amber);
    // Each side previews its own file as the preview window draws it.
    EXPECT_EQ(view->leftPane()->preview()->path(), kDocs + "/plan.pdf");
    EXPECT_EQ(view->leftPane()->preview()->height(), DiskVersionPane::kPreviewHeight);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(view->markButton())->text(), "Keep This One");
    EXPECT_EQ(view->statusBar()->status().selected, 1);
    EXPECT_EQ(view->statusBar()->status().bytes, 100);
    EXPECT_TRUE(view->chips()[0]->isMarked());
    QWidget host;
    view->applyChrome(&host);
    ASSERT_NE(PageChrome::of(&host)->modifier().trailing, nullptr);
    qobject_cast<QAbstractButton*>(PageChrome::of(&host)->modifier().trailing.data())->click();
    EXPECT_EQ(disk.calls.back(), "review documents");
    view->toggleMark();
    EXPECT_TRUE(scan.selection().paths.empty());
    EXPECT_EQ(view->leftPane()->caption()->text(), "You're looking at");
    view->applyChrome(&host);
    EXPECT_EQ(PageChrome::of(&host)->modifier().trailing, nullptr);

    view->compareFromRight();
    EXPECT_EQ(view->focus()->path, kDocs + "/plan 3.pdf");
    EXPECT_EQ(view->comparedFile()->path, kDocs + "/plan 2.pdf");
    view->chips()[1]->click();
    EXPECT_EQ(view->focus()->path, kDocs + "/plan 2.pdf");

    disk.calls.clear();
    view->showAllInFiles();
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"reveal " + kDocs + "/plan 3.pdf", "reveal " + kDocs + "/plan.pdf",
                                                    "reveal " + kDocs + "/plan 2.pdf"}));
}

TEST_F(OwnDocumentsViewsTest, AChipMovesTheFocusOnTheSpringAndCompareFromThisOneAtOnce) {
    DocumentDuplicateSet family{"plan", DuplicateKind::versions,
                                {candidate(kDocs + "/plan.pdf", 100), candidate(kDocs + "/plan 2.pdf", 200),
                                 candidate(kDocs + "/plan 3.pdf", 300)}};
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "with motion");
        auto view = versions(family, reduceMotion);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->compareFromRight();
        EXPECT_EQ(view->focus()->path, kDocs + "/plan 3.pdf");
        EXPECT_EQ(view->comparison()->graphicsEffect(), nullptr);

        view->chips()[1]->click();
        EXPECT_EQ(view->focus()->path, kDocs + "/plan 2.pdf");
        auto* fade = MotionEffect::find(view->comparison());
        if (reduceMotion) {
            EXPECT_EQ(fade, nullptr);
        } else {
            ASSERT_NE(fade, nullptr);
            EXPECT_EQ(fade->crossfadeAnimation().timing(), tokens::snapSpring);
            EXPECT_EQ(fade->crossfadeAnimation().state(), QAbstractAnimation::Running);
        }
    }
}

TEST_F(OwnDocumentsViewsTest, IdenticalCopiesAndAFamilyOfOne) {
    DocumentSurvey made;
    made.files = {candidate(kDocs + "/a.txt", 9), candidate("/h/Backup/a.txt", 9)};
    made.digests = {{made.files[0].path, "9-x"}, {made.files[1].path, "9-x"}};
    scan.setDocuments(made);
    DocumentDuplicateSet copies{"a.txt", DuplicateKind::exactCopies, made.files};
    auto view = versions(copies);
    EXPECT_EQ(view->verdict(), VersionVerdict::identical);
    ASSERT_NE(view->evidence(), nullptr);
    for (const auto& row : view->evidence()->shownRows()) EXPECT_TRUE(row.same) << row.label.toStdString();
    EXPECT_EQ(view->evidence()->shownRows()[1].left, "Read right through");
    EXPECT_EQ(view->chips()[0]->lines().back(), "= a.txt");

    DocumentDuplicateSet one{"solo.txt", DuplicateKind::exactCopies, {candidate(kDocs + "/solo.txt", 3)}};
    auto single = versions(one);
    EXPECT_EQ(single->evidence(), nullptr);
    ASSERT_NE(single->onlyOneNote(), nullptr);
    EXPECT_EQ(single->onlyOneNote()->text(), "There's only one file in this family.");
    ASSERT_EQ(single->chips().size(), 1u);
    EXPECT_TRUE(single->chips()[0]->isFocused());
}

TEST_F(OwnDocumentsViewsTest, PageCountsComeForTheComparedPdfsOnly) {
    test::TempFolder folder;
    const std::string shortOne = test::writePdf(folder / "report.pdf", 2);
    const std::string longOne = test::writePdf(folder / "report 2.pdf", 5);
    const std::string text = folder.write("report 3.txt", "words");
    DocumentDuplicateSet family{"report", DuplicateKind::versions,
                                {candidate(shortOne, 10), candidate(longOne, 20), candidate(text, 5)}};
    auto view = versions(family);
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->pages().size() == 1; }, 5000));
    // plan.pdf against the highest version: the text file, which has no count.
    EXPECT_EQ(view->pages().at(shortOne), 2);
    view->focusOn(family.files[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->pages().size() == 2; }, 5000));
    EXPECT_EQ(view->pages().at(longOne), 5);
    ASSERT_NE(view->evidence(), nullptr);
    const auto rows = view->evidence()->shownRows();
    // report 2 against the text file: only one side has a count, so no Pages row.
    EXPECT_EQ(rows.size(), 2u);
    view->focusOn(family.files[0]);
    QTest::qWait(50);
    // Counted files are never asked again; the text file is, each time it comes into the comparison.
    ASSERT_EQ(view->countRequests().size(), 3u);
    EXPECT_EQ(view->countRequests()[2], std::vector<std::string>{text});
}

TEST(VersionPageCountsTest, TheCounterSkipsLargeFilesAndStops) {
    test::TempFolder folder;
    const std::string pdf = test::writePdf(folder / "a.pdf", 3);
    const std::string misnamed = folder.write("b.pdf", "not a pdf");
    const std::string other = test::writePdf(folder / "c.txt", 1);
    EXPECT_EQ(countPdfPages({pdf, misnamed, other}, {}, kMaxCountedPdfBytes), (std::map<std::string, int>{{pdf, 3}}));
    EXPECT_TRUE(countPdfPages({pdf}, {}, 10).empty());
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(countPdfPages({pdf}, stopped.get_token(), kMaxCountedPdfBytes).empty());
}

}  // namespace
}  // namespace ownDocumentsViewsTest
}  // namespace vantry

namespace vantry {
namespace ownDocumentsViewsTest {
namespace {

TEST_F(OwnDocumentsViewsTest, TheSectionRoutesDocumentsToTheOwnFilesPageAndFamiliesToTheirComparison) {
    scan.setDocuments(survey());
    AppServices services;
    services.disk = &disk;
    DiskSectionView section(scan);
    KitEnvironment::setOverrides(&section, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    section.resize(1100, 800);
    section.show();
    section.push(DiskRoute::category(DiskCategoryID::documents));
    auto* page = qobject_cast<DiskOwnFilesView*>(section.topScreen());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(DiskSectionView::titleOf(section.routes().back()), "Your own files");
    EXPECT_EQ(PageChrome::of(&section)->modifier().subtitle, page->summary());
    page->writeTableSelection({page->rows().front().heading.id});
    // The chrome follows the chosen family: Compare These comes with it.
    auto* compare = qobject_cast<QAbstractButton*>(PageChrome::of(&section)->modifier().actions.data());
    ASSERT_NE(compare, nullptr);
    compare->click();
    ASSERT_EQ(section.routes().size(), 2u);
    auto* versions = qobject_cast<DiskVersionsView*>(section.topScreen());
    ASSERT_NE(versions, nullptr);
    EXPECT_EQ(versions->family().title, "plan");
    EXPECT_EQ(DiskSectionView::titleOf(section.routes().back()), "plan");
    section.pop();
    EXPECT_EQ(section.topScreen(), page);
    // Other categories keep their browser.
    section.pop();
    section.push(DiskRoute::category(DiskCategoryID::downloads));
    EXPECT_EQ(qobject_cast<DiskOwnFilesView*>(section.topScreen()), nullptr);
}


// A file with two copies and one with none: the finding, the other copies,
// their tooltip and the verdict of the inspector all read one copy set, and
// no two of its lines disagree.
TEST_F(OwnDocumentsViewsTest, TheInspectorsLinesComeFromOneCopySet) {
    DocumentSurvey made;
    made.files = {candidate(kDocs + "/report.pdf", 70), candidate(kDocs + "/report (1).pdf", 70),
                  candidate(kDocs + "/Old/report.pdf", 70), candidate(kDocs + "/letter.txt", 30)};
    for (int index = 0; index < 3; ++index) made.digests[made.files[static_cast<std::size_t>(index)].path] = "70-r";
    made.duplicates = DocumentDuplicateSet::find(made.files, made.digests);
    scan.setDocuments(made);
    auto view = ownFiles();
    const auto inspector = [&] { return qobject_cast<DiskSelectionInspector*>(view->inspectorView()); };

    struct Case {
        std::string chosen;
        std::string finding;        // the sentence under "What Vantry found"
        std::string explanationHas; // part of its explanation
        std::string copies;         // the "Other copies" sentence, "" for none
        bool accounted;             // the verdict vouches for it
    };
    const std::vector<Case> cases{
        {kDocs + "/report.pdf", "The same file as 2 others, byte for byte", "all 3 of these",
         "2 other copies, the same file", true},
        {kDocs + "/letter.txt", "", "", "", false},
    };
    for (const auto& c : cases) {
        scan.setSelection({});
        view->writeTableSelection({c.chosen});
        ASSERT_TRUE(view->info()) << c.chosen;
        ASSERT_TRUE(inspector()) << c.chosen;
        ASSERT_TRUE(inspector()->findingSentence()) << c.chosen;
        const std::string finding = inspector()->findingSentence()->text().toStdString();
        const std::string verdict = inspector()->verdict()->text().toStdString();
        if (!c.finding.empty()) {
            EXPECT_EQ(finding, c.finding);
            ASSERT_TRUE(inspector()->findingExplanation());
            const std::string explanation = inspector()->findingExplanation()->text().toStdString();
            EXPECT_NE(explanation.find(c.explanationHas), std::string::npos) << explanation;
            EXPECT_EQ(explanation.find("both"), std::string::npos) << "three copies are not both";
        } else {
            EXPECT_EQ(finding.find("The same file as"), std::string::npos) << finding;
        }
        auto* copies = inspector()->relativesButton();
        if (c.copies.empty()) {
            EXPECT_FALSE(copies) << c.chosen;
        } else {
            ASSERT_TRUE(copies) << c.chosen;
            EXPECT_EQ(qobject_cast<QAbstractButton*>(copies)->text().toStdString(), c.copies);
            EXPECT_EQ(copies->toolTip(), QStringLiteral("Choose them, so the review shows what removing them would cost"));
        }
        const bool saysOnlyOne = verdict.find("has not found a copy") != std::string::npos;
        EXPECT_EQ(saysOnlyOne, !c.accounted) << verdict;
    }

    // All three copies chosen: one of them is the only one left, and the verdict says so.
    scan.setSelection({});
    view->writeTableSelection({kDocs + "/report.pdf", kDocs + "/report (1).pdf", kDocs + "/Old/report.pdf"});
    ASSERT_TRUE(inspector());
    const std::string verdict = inspector()->verdict()->text().toStdString();
    EXPECT_TRUE(verdict.starts_with("One of these has no copy Vantry knows about")) << verdict;
}

}  // namespace
}  // namespace ownDocumentsViewsTest
}  // namespace vantry
