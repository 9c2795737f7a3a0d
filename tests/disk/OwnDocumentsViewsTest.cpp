#include "OwnDocumentsFixture.h"
#include "support/GenLocales.h"

namespace vantry {
namespace ownDocumentsViewsTest {
namespace {

using OwnDocumentsViewsTest = ownDocumentsFixture::OwnDocumentsViewsFixture;
using ownDocumentsFixture::kDocs;
using ownDocumentsFixture::survey;
using test::candidate;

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
    {
        // The counts as the C locale writes them, whatever the user's settings.
        test::ScopedLocale locale({.lang = "C"});
        const test::ScopedIcuDefault icu("C");
        for (const auto& c : cases) {
            const WorkingScreenContent content = DiskOwnFilesView::workingContent(c.progress);
            EXPECT_EQ(content.title, c.title);
            EXPECT_EQ(content.detail, c.detail);
            EXPECT_EQ(content.completed, c.completed);
            EXPECT_EQ(content.total.has_value(), c.completed.has_value());
        }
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
    EXPECT_EQ(one.actions()[0]->text(), "Preview 1 File");
    one.actions()[1]->trigger();
    EXPECT_EQ(disk.calls.back(), "reveal " + kDocs + "/notes.txt");
    QMenu several;
    table->fillMenu(several, {"group:rest"});
    ASSERT_EQ(several.actions().size(), 1);
    EXPECT_EQ(several.actions()[0]->text(), "Preview 2 Files");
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
