// "Your own files" in the main window at the sizes the live lanes give it:
// the inspector, while it says only "Nothing chosen", folds before the
// table goes under its ideal (the file browser's rule), so at the default
// size what Vantry found about each file, the group lines and the headings
// read whole. (At 1080 px the inspector kept 300 px and the findings read
// "The same file a…" and "2 copies, same file…".)
#include "DashboardFixture.h"

#include "disk/views/DiskOwnFilesTable.h"
#include "disk/views/DiskOwnFilesView.h"
#include "disk/views/DiskSelectionInspector.h"
#include "files/DocumentDuplicateSet.h"
#include "files/DocumentSurvey.h"
#include "support/GenWindowSizes.h"
#include "ui/KitTesting.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/TextFit.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

namespace vantry {
namespace ownDocumentsAtWindowSizesTest {
namespace {

using dashboardtest::Dashboard;

void settle() {
    for (int round = 0; round < 6; ++round) QApplication::processEvents();
}

FileCandidate document(const std::string& name, std::int64_t bytes) {
    FileCandidate made;
    made.path = "/h/Documents/" + name;
    made.name = name;
    made.bytes = bytes;
    made.category = DiskCategoryID::documents;
    return made;
}

// The live fixture's Documents: a report and its byte-identical copy, and
// a few loose files.
DocumentSurvey survey() {
    DocumentSurvey made;
    made.files = {document("report.txt", 4096), document("report copy.txt", 4096),
                  document("budget-2027.ods", 65'536), document("letter to the council.odt", 9'100),
                  document("notes.txt", 1'200)};
    made.digests = {{"/h/Documents/report.txt", "4096-r"}, {"/h/Documents/report copy.txt", "4096-r"}};
    made.duplicates = DocumentDuplicateSet::find(made.files, made.digests);
    return made;
}

struct OwnFilesWindow {
    explicit OwnFilesWindow(test::WindowSize size) {
        dashboard.model.setNeedsOnboarding(false);
        dashboard.model.diskScan().setDocuments(survey());
        dashboard.model.navigate(DesktopSection::disk);
        KitEnvironment::setOverrides(dashboard.view.get(),
                                     EnvironmentOverrides{.reduceMotion = true, .services = &dashboard.fake.services});
        dashboard.view->resize(size.width, size.height);
        dashboard.show();
        auto* section = qobject_cast<DiskSectionView*>(dashboard.view->page());
        if (!section) return;
        section->push(DiskRoute::category(DiskCategoryID::documents));
        page = qobject_cast<DiskOwnFilesView*>(section->topScreen());
        settle();
    }
    Dashboard dashboard;
    DiskOwnFilesView* page = nullptr;
};

TEST(OwnDocumentsAtWindowSizes, TheEmptyInspectorFoldsAndTheFindingsReadWhole) {
    for (const test::WindowSize size : test::kLaneWindows) {
        SCOPED_TRACE(::testing::PrintToString(size));
        OwnFilesWindow window(size);
        ASSERT_TRUE(window.page);
        ASSERT_EQ(window.page->face(), DiskOwnFilesView::Face::results);
        auto* inspector = qobject_cast<DiskSelectionInspector*>(window.page->inspectorView());
        ASSERT_TRUE(inspector);
        ASSERT_EQ(inspector->face(), DiskSelectionInspector::Face::nothing);
        auto* column = window.page->findChild<InspectorColumn*>();
        ASSERT_TRUE(column);
        EXPECT_TRUE(column->isShown()) << "folding is layout: the panel stays on";
        QTreeView* tree = window.page->table()->tree();
        QHeaderView* header = tree->header();
        // The texts a person reads on the rows, as the survey gives them.
        QStringList findings;
        for (const auto& group : window.page->rows()) {
            findings << QString::fromStdString(group.heading.finding);
            for (const auto& row : group.files) findings << QString::fromStdString(row.finding);
        }
        ASSERT_TRUE(findings.contains("The same file as report copy.txt, byte for byte"))
            << findings.join(" | ").toStdString();
        TextFit::clearMisfits();
        tree->viewport()->grab();
        for (const TextMisfit& misfit : TextFit::misfits())
            EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString() << " -> " << misfit.shown.toStdString();
        // Short of its ideal at every lane size but 1440 px: the empty panel is out of the way.
        const bool folded = column->isFolded();
        if (size.width < 1438) {
            EXPECT_TRUE(folded) << "an inspector with nothing chosen folds first";
        }
        if (size.width >= 1080) {
            // The default size and up: what Vantry found, each group's line
            // and every heading read whole, and nothing scrolls sideways; at
            // 1440 px a name is not cut either.
            for (const TextMisfit& misfit : TextFit::misfits()) {
                EXPECT_FALSE(findings.contains(misfit.text)) << "cut: " << misfit.shown.toStdString();
                if (size.width >= 1438) ADD_FAILURE() << "cut: " << misfit.text.toStdString() << " -> " << misfit.shown.toStdString();
            }
            for (int at = 0; at < header->count(); ++at)
                EXPECT_GE(header->sectionSize(at), header->sectionSizeHint(at))
                    << header->model()->headerData(at, Qt::Horizontal).toString().toStdString() << " is cut";
            EXPECT_LE(header->length(), tree->viewport()->width()) << "the table scrolls sideways";
        }
        test::snapshotInBothSchemes(
            window.dashboard.view.get(), QStringLiteral("own-documents-%1x%2").arg(size.width).arg(size.height),
            EnvironmentOverrides{.reduceMotion = true, .services = &window.dashboard.fake.services});
        // A chosen file: the inspector speaks of it and takes its room again.
        window.page->writeTableSelection({"/h/Documents/report.txt"});
        settle();
        ASSERT_NE(qobject_cast<DiskSelectionInspector*>(window.page->inspectorView())->face(),
                  DiskSelectionInspector::Face::nothing);
        EXPECT_FALSE(column->isFolded()) << "the inspector folded with a file chosen";
        EXPECT_TRUE(column->takesRoom());
        window.page->deselect();
        settle();
        EXPECT_EQ(column->isFolded(), folded) << "nothing chosen again";
    }
}

}  // namespace
}  // namespace ownDocumentsAtWindowSizesTest
}  // namespace vantry
