// The main window's pages as they lay out at the widths people open it at:
// its least (920), the width it opens with (1080) and 1440, and widths
// generated between and beyond. Each page gives way where it says it does
// (a toolbar into "More", an empty inspector, a rail), and nothing a user
// reads is cut by the pane it stands in.
#include "DashboardFixture.h"

#include "../clean/CleanFindings.h"
#include "clean/views/CleanCardSignals.h"
#include "clean/views/CleanRevealHeader.h"
#include "clean/views/CleanReviewView.h"
#include "clean/views/CleanSectionCard.h"
#include "ui/views/CapacityLegend.h"
#include "disk/views/DiskAllFilesView.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskScanRail.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskSearchTokens.h"
#include "files/CandidateList.h"
#include "files/FileCandidate.h"
#include "support/FakeCleanService.h"
#include "support/GenProperty.h"
#include "support/GenWindowSizes.h"
#include "ui/KitTesting.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/TextFit.h"
#include "ui/views/ToolbarOverflow.h"

#include <QHeaderView>
#include <QMenu>
#include <QScrollArea>
#include <QTreeView>

#include <functional>

namespace vantry {
namespace pagesAtWindowWidthsTest {
namespace {

using dashboardtest::Dashboard;

constexpr int kWidths[] = {920, 1080, 1440};

void settle() {
    for (int round = 0; round < 6; ++round) QApplication::processEvents();
}

// The columns of the window in which `widget` can be seen: its span from
// side to side clipped by every widget it stands in (what scrolls runs off
// the top and the foot, so only the sides count).
std::pair<int, int> seenAcross(const QWidget* widget) {
    const int left = widget->mapTo(widget->window(), QPoint(0, 0)).x();
    int from = left;
    int to = left + widget->width();
    for (const QWidget* holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        const int at = holder->mapTo(widget->window(), QPoint(0, 0)).x();
        from = std::max(from, at);
        to = std::min(to, at + holder->width());
    }
    return {from, std::max(from, to)};
}

int seenWidth(const QWidget* widget) {
    const auto [from, to] = seenAcross(widget);
    return to - from;
}

// Seen whole from side to side.
bool wholeAcross(const QWidget* widget) { return widget->width() > 0 && seenWidth(widget) == widget->width(); }

// MARK: All Files

FileCandidate file(const std::string& path, std::int64_t bytes) {
    FileCandidate made;
    made.path = path;
    made.name = path.substr(path.rfind('/') + 1);
    made.bytes = bytes;
    made.category = DiskCategoryID::downloads;
    return made;
}

const std::string kLongName = std::string(196, 'a') + ".iso";

// A disk scan of four downloads whose reasons differ (so each row shows
// its own), one of them with a 200-character name.
void fillScan(DiskScanState& scan) {
    const FileCandidate longName = file("/h/Downloads/" + kLongName, 900'000'000);
    const FileCandidate copy = file("/h/Downloads/chat_1.4.64_amd64.deb", 64'000'000);
    const FileCandidate trashed = file("/h/Downloads/Screenshot from 2026-12-29 10-00-00.png", 412'000);
    const FileCandidate plain = file("/h/Downloads/notes.txt", 4'000);
    scan.setEverything(std::make_shared<const CandidateList>(CandidateList{longName, copy, trashed, plain}));
    scan.setSafeFiles(std::make_shared<const std::vector<EvidencedFile>>(std::vector<EvidencedFile>{
        {copy, EvidenceKind::alreadyInstalled}, {trashed, EvidenceKind::inTrash}}));
    scan.setNeedsYouFiles(std::make_shared<const std::vector<ReviewFile>>(
        std::vector<ReviewFile>{{longName, NeedsYouReason::onlyCopyOnThisMac}}));
    scan.setLastScanned(std::chrono::system_clock::now());
}

// The main window at a width, showing All Files.
struct AllFilesWindow {
    explicit AllFilesWindow(int width, int height = 860, DiskBrowseView view = DiskBrowseView::list) {
        dashboard.model.setNeedsOnboarding(false);
        fillScan(dashboard.model.diskScan());
        dashboard.model.diskScan().setBrowseView(view);
        dashboard.model.navigate(DesktopSection::disk);
        KitEnvironment::setOverrides(dashboard.view.get(),
                                     EnvironmentOverrides{.reduceMotion = true, .services = &dashboard.fake.services});
        dashboard.view->resize(width, height);
        dashboard.show();
        // Keys go to the active window, as on a desktop.
        QApplication::setActiveWindow(dashboard.view.get());
        (void)QTest::qWaitForWindowActive(dashboard.view.get());
        auto* section = qobject_cast<DiskSectionView*>(dashboard.view->page());
        if (!section) return;
        section->push(DiskRoute::allFiles(DiskAllLens::everything));
        page = qobject_cast<DiskAllFilesView*>(section->topScreen());
        if (!page) return;
        composed = QTest::qWaitFor(
            [this] { return page->hasComposed() && !page->composed().sections.empty() && showsComposition(); }, 60'000);
        settle();
    }
    // The browser shows the bands of the last composition (a resolution of
    // an earlier one may have come first).
    bool showsComposition() const {
        std::vector<std::string> shown, made;
        for (const auto& section : page->browser()->ordered()) shown.push_back(section.id);
        for (const auto& section : page->composed().sections) made.push_back(section.id);
        return page->browser()->hasResolved() && shown == made &&
               page->browser()->orderedPaths().size() == page->composed().files().size();
    }
    // Makes the change, then waits for the composition it brings.
    bool recompose(const std::function<void()>& change) {
        const int applied = page->compositionsApplied();
        change();
        const bool done =
            QTest::qWaitFor([&] { return page->compositionsApplied() > applied && showsComposition(); }, 60'000);
        settle();
        return done;
    }
    bool tick(std::set<UUID> questions) {
        ScanSelection wanted{Scan::wholeVolume().id, std::move(questions)};
        if (wanted == page->railSelection()) return true;
        return recompose([&] { page->setRailSelection(std::move(wanted)); });
    }
    bool group(DiskAllGrouping grouping) {
        if (page->grouping() == grouping) return true;
        return recompose([&] { page->setGrouping(grouping); });
    }
    PageChromeBar* bar() const { return dashboard.view->chromeBar(); }

    Dashboard dashboard;
    DiskAllFilesView* page = nullptr;
    bool composed = false;
};

// At the least, the default and 1440 px, with no, one and two questions
// ticked, the search field stays in the toolbar, whole, and Ctrl+F puts
// the caret in it; what does not fit is in "More", which holds no field.
// (At 1080 px the field once went into "More", which then offered only
// its "Clear" button, and came back only when two ticks hid a button; and
// "Save This Search" was drawn squeezed to "e This Sea" beside the field.)
TEST(PagesAtWindowWidths, AllFilesKeepsItsSearchFieldAndMoreWithAnyTicks) {
    for (const int width : kWidths) {
        SCOPED_TRACE(std::to_string(width) + " px");
        AllFilesWindow window(width);
        ASSERT_TRUE(window.page && window.composed);
        const std::set<UUID> ticks[] = {{}, {Scan::neverOpened().id}, {Scan::neverOpened().id, Scan::bigFiles().id}};
        for (const std::set<UUID>& ticked : ticks) {
            SCOPED_TRACE(std::to_string(ticked.size()) + " ticked");
            ASSERT_TRUE(window.tick(ticked));
            PageChromeBar* bar = window.bar();
            ASSERT_LE(bar->width(), width);
            DiskSearchTokens* search = window.page->searchField();
            ASSERT_TRUE(search);
            EXPECT_TRUE(search->isVisibleTo(bar)) << "the search field left the toolbar";
            EXPECT_TRUE(wholeAcross(search)) << "the search field is cut";
            EXPECT_EQ(search->field()->accessibleName(), "Search this list");
            EXPECT_FALSE(bar->overflowed().contains(search));
            // Every control is in the bar, whole, or in the menu: none is lost.
            ToolbarMoreButton* more = bar->moreButton();
            if (more->isVisibleTo(bar)) {
                EXPECT_TRUE(wholeAcross(more)) << "More is cut";
                QMenu menu;
                for (QWidget* control : bar->overflowed()) toolbar_overflow::addEntries(menu, control);
                EXPECT_FALSE(menu.isEmpty());
                for (QAction* entry : menu.actions()) EXPECT_NE(entry->text(), "Clear") << "a field went into More";
            }
            // Two questions make no one search to save: the page hides that button.
            const bool offersSave = ticked.size() < 2;
            for (const char* name : {"groupBy", "infoPanel", "saveThisSearch"}) {
                auto* control = bar->findChild<QWidget*>(name);
                ASSERT_TRUE(control) << name;
                if (std::string_view(name) == "saveThisSearch" && !offersSave) {
                    EXPECT_FALSE(control->isVisibleTo(bar) || bar->overflowed().contains(control));
                    continue;
                }
                const bool inBar = control->isVisibleTo(bar);
                EXPECT_TRUE(inBar != bar->overflowed().contains(control)) << name;
                if (inBar) {
                    EXPECT_TRUE(wholeAcross(control)) << name << " is cut";
                    // Laid out at its own width, never squeezed by the bar's other groups.
                    EXPECT_GE(control->width(), control->sizeHint().width()) << name << " is squeezed";
                }
            }
            // Ctrl+F from the list.
            QApplication::setActiveWindow(window.dashboard.view.get());
            window.page->browser()->list()->table()->setFocus();
            QTest::keyClick(window.dashboard.view.get(), Qt::Key_F, Qt::ControlModifier);
            EXPECT_EQ(QApplication::focusWidget(), search->field()) << "Ctrl+F did not reach the search field";
        }
        test::snapshot(window.dashboard.view.get(), QStringLiteral("all-files-%1").arg(width));
    }
}

// At the width the window opens with, a name of 200 characters is cut in
// its middle while the Reason column reads whole (the inspector, which
// chose nothing, folds first; the rail narrows next), and at every width
// each column heading reads whole. (The list once had 190 px between the
// rail and an inspector saying "Nothing chosen": "Reaso", "Only c…", and at
// 1440 px "Last opene" beside spare Name room.)
TEST(PagesAtWindowWidths, TheFileListCutsALongNameInTheMiddleAndKeepsTheReasonsWhole) {
    for (const int width : kWidths) {
        SCOPED_TRACE(std::to_string(width) + " px");
        AllFilesWindow window(width);
        ASSERT_TRUE(window.page && window.composed);
        DiskFileBrowser* browser = window.page->browser();
        DiskFileList* list = browser->list();
        ASSERT_TRUE(list);
        EXPECT_TRUE(browser->inspectorColumn()->isShown()) << "folding is layout: the panel stays on";
        QHeaderView* header = list->table()->header();
        for (int column = 0; column < DiskFileListModel::columns; ++column)
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                << header->model()->headerData(column, Qt::Horizontal).toString().toStdString() << " is cut";
        TextFit::clearMisfits();
        list->table()->viewport()->grab();
        // Names are cut in their middle where the room is short (as declared);
        // a reason only once the names are at their least (the least window
        // has no more room); nothing is cut beside room left empty.
        const int leastNames = std::max(150, header->sectionSizeHint(DiskFileListModel::name));
        const bool namesAtLeast = header->sectionSize(DiskFileListModel::name) <= leastNames;
        std::set<QString> names;
        for (const auto& section : browser->ordered())
            for (const auto& row : section.rows) names.insert(QString::fromStdString(row.name()));
        bool longNameCut = false;
        for (const TextMisfit& misfit : TextFit::misfits()) {
            EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString() << " -> " << misfit.shown.toStdString();
            if (names.contains(misfit.text)) {
                EXPECT_EQ(misfit.cut, TextCut::middle) << misfit.text.toStdString();
                longNameCut = longNameCut || misfit.text == QString::fromStdString(kLongName);
                continue;
            }
            if (width == 920 && namesAtLeast) continue;
            ADD_FAILURE() << "cut: " << misfit.text.toStdString() << " -> " << misfit.shown.toStdString();
        }
        EXPECT_TRUE(longNameCut) << "the long name should not fit: names " << header->sectionSize(DiskFileListModel::name)
                                 << " of " << list->table()->viewport()->width() << ", " << TextFit::misfits().size()
                                 << " cuts recorded";
        if (width == 1080) {
            EXPECT_TRUE(browser->inspectorColumn()->isFolded()) << "an inspector with nothing chosen folds first";
            EXPECT_GE(header->sectionSize(DiskFileListModel::name), 150);
        }
        test::snapshot(window.dashboard.view.get(), QStringLiteral("file-list-%1").arg(width));
    }
}

// In icons, an inspector with nothing chosen folds by the list's rule: at
// every lane size the grid lays the widest section's tiles side by side (up
// to three) and every header whole, the inspector taking room only where
// that is left beside it; a chosen tile brings the inspector back. (At 1080
// px the grid was one column of tiles between the rail and an inspector
// saying "Nothing chosen", its headers cut.)
TEST(PagesAtWindowWidths, TheIconGridFoldsAnEmptyInspectorAsTheListDoes) {
    for (const test::WindowSize size : test::kLaneWindows) {
        SCOPED_TRACE(::testing::PrintToString(size));
        AllFilesWindow window(size.width, size.height, DiskBrowseView::icons);
        ASSERT_TRUE(window.page && window.composed);
        DiskFileBrowser* browser = window.page->browser();
        DiskFileGrid* grid = browser->grid();
        ASSERT_TRUE(grid);
        InspectorColumn* column = browser->inspectorColumn();
        // By kind, one tile a section under long headers; by place, the four
        // downloads in one section.
        for (const DiskAllGrouping grouping : {DiskAllGrouping::kind, DiskAllGrouping::place}) {
            SCOPED_TRACE(rawValue(grouping));
            ASSERT_TRUE(window.group(grouping));
            EXPECT_TRUE(column->isShown()) << "folding is layout: the panel stays on";
            std::size_t widest = 0;
            QStringList headers;
            for (const auto& section : browser->ordered()) {
                widest = std::max(widest, section.rows.size());
                if (section.title) headers << QString::fromStdString(*section.title);
                if (section.stat) headers << QString::fromStdString(*section.stat);
            }
            ASSERT_FALSE(headers.isEmpty());
            // Short of that only once the empty panel has folded and the rail
            // is at its least (the least window has no more room).
            if (grid->layoutNow().columns() < static_cast<int>(std::min<std::size_t>(widest, 3))) {
                EXPECT_TRUE(column->isFolded()) << "tiles stacked beside an empty inspector";
                EXPECT_EQ(window.page->rail()->width(), static_cast<int>(DiskAllFilesView::kRailColumn.minimum))
                    << "tiles stacked beside a rail wider than its least";
            }
            if (size.width <= 1080) {
                EXPECT_TRUE(column->isFolded()) << "an inspector with nothing chosen folds first";
            } else {
                EXPECT_FALSE(column->isFolded()) << "the inspector has room at 1440 px";
            }
            TextFit::clearMisfits();
            grid->viewport()->grab();
            for (const TextMisfit& misfit : TextFit::misfits()) {
                EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString() << " -> " << misfit.shown.toStdString();
                EXPECT_FALSE(headers.contains(misfit.text)) << "a header is cut: " << misfit.shown.toStdString();
            }
            test::snapshotInBothSchemes(window.dashboard.view.get(),
                                        QStringLiteral("file-grid-%1-%2x%3")
                                            .arg(QString::fromUtf8(rawValue(grouping)))
                                            .arg(size.width)
                                            .arg(size.height),
                                        EnvironmentOverrides{.reduceMotion = true,
                                                             .services = &window.dashboard.fake.services});
        }
        // Something chosen: the inspector speaks of it, so it takes its room.
        DiskSelection chosen;
        chosen.paths = {browser->orderedPaths().front()};
        window.dashboard.model.diskScan().setSelection(chosen);
        browser->selectionChanged();
        settle();
        EXPECT_FALSE(column->isFolded()) << "the inspector folded with a file chosen";
        EXPECT_TRUE(column->takesRoom());
    }
}

// MARK: Clean review

// A review after a look over a well-used computer: sizes of hundreds of
// gigabytes, the disk card with its legend and two comparisons.
void fillLook(test::FakeCleanService& clean) {
    using enum CleanTarget;
    using test::finding;
    clean.capacity = 1'000'000'000'000;
    clean.comparisons = {CleanComparison{CleanComparison::PercentOfThisMac{27}},
                         CleanComparison{CleanComparison::Photos{2'400'000}}};
    CleanScanSnapshot snapshot;
    snapshot.findings = {finding(appCaches, "/h/.cache/editor", 852'300'000'000),
                         finding(trash, "/h/.local/share/Trash/files/old.iso", 803'400'000),
                         finding(largeOldFiles, "/h/Videos/holiday.mov", 96'700'000'000),
                         finding(appLogs, "/h/.local/state/app/log", 12'400'000)};
    clean.setSnapshot(snapshot);
}

// The Clean page in the main window, reviewing that look.
struct CleanWindow {
    CleanWindow() {
        dashboard.model.setNeedsOnboarding(false);
        dashboard.fake.services.clean = &clean;
        fillLook(clean);
        dashboard.model.navigate(DesktopSection::clean);
        KitEnvironment::setOverrides(dashboard.view.get(),
                                     EnvironmentOverrides{.reduceMotion = true, .services = &dashboard.fake.services});
        dashboard.view->resize(kWidths[1], 860);
        dashboard.show();
        settle();
    }
    CleanSectionView* page() const { return qobject_cast<CleanSectionView*>(dashboard.view->page()); }

    // Each size the review shows that is cut: by its own box, or by a pane it
    // stands in (the page's viewport among them).
    QStringList cutSizes() const {
        QStringList cuts;
        CleanReviewView* review = page() ? page()->review() : nullptr;
        if (!review) return {"no review"};
        QList<KitText*> sizes;
        CleanRevealHeader* header = review->revealHeader();
        if (header->figure()) sizes << header->figure() << header->unit();
        for (CleanSectionBand* band : review->bands())
            for (CleanSizeFigure* figure : band->findChildren<CleanSizeFigure*>()) sizes << figure->text();
        for (KitText* text : sizes) {
            if (!text->isVisibleTo(text->window())) continue;
            if (text->width() < text->sizeHint().width() || !wholeAcross(text))
                cuts << text->text() + " at " + QString::number(seenWidth(text)) + " of " +
                            QString::number(text->sizeHint().width());
        }
        // The disk card's title, capacity and legend are read whole too.
        if (QWidget* card = header->diskCard()) {
            for (KitText* text : card->findChildren<KitText*>())
                if (text->isVisibleTo(card) && !wholeAcross(text)) cuts << text->text();
            if (QWidget* legend = header->legend(); legend && !wholeAcross(legend)) cuts << "the legend";
        }
        QScrollArea* scroll = page()->scrollArea();
        if (scroll->widget()->width() > scroll->viewport()->width())
            cuts << QStringLiteral("content %1 wide in a viewport %2 wide")
                        .arg(scroll->widget()->width())
                        .arg(scroll->viewport()->width());
        return cuts;
    }

    Dashboard dashboard;
    test::FakeCleanService clean;
};

// At the least, the default and 1440 px, every size reads whole, with its
// unit, inside the page. (The review once laid out 885 px of content in an
// 821 px viewport with no scroll: "852", "803" without their units.)
TEST(PagesAtWindowWidths, TheCleanReviewShowsEverySizeWhole) {
    CleanWindow window;
    ASSERT_TRUE(window.page());
    ASSERT_TRUE(window.page()->review());
    for (const int width : kWidths) {
        SCOPED_TRACE(std::to_string(width) + " px");
        window.dashboard.view->resize(width, 860);
        settle();
        EXPECT_EQ(window.cutSizes().join(" | ").toStdString(), "");
        test::snapshot(window.dashboard.view.get(), QStringLiteral("clean-review-%1").arg(width));
    }
}

// The same over generated window sizes, from the least to beyond 1440 px.
TEST(PagesAtWindowWidths, TheCleanReviewShowsEverySizeWholeAtGeneratedSizes) {
    CleanWindow window;
    ASSERT_TRUE(window.page() && window.page()->review());
    const auto run = test::runProperty(
        "PagesAtWindowWidths.CleanReviewSizes",
        [&] {
            const test::WindowSize size = *test::genWindowSize();
            window.dashboard.view->resize(size.width, size.height);
            settle();
            const QStringList cuts = window.cutSizes();
            RC_ASSERT(cuts.join(", ").toStdString() == std::string());
        },
        500);
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace pagesAtWindowWidthsTest
}  // namespace vantry
