#include "LeftoverFixtures.h"

#include "leftovers/views/LeftoversInspector.h"
#include "leftovers/views/LeftoversPage.h"
#include "platform/qt/FileManagerReveal.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitText.h"
#include "ui/views/PillButton.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vantry {
namespace leftoversInspectorTest {
namespace {

using test::answerItem;
using test::owned;
using namespace std::chrono;

// The inspector's pills keep their whole labels at any width the column
// takes: side by side while they fit, one to a line when they do not.
TEST(LeftoversInspector, ThePillsKeepTheirWholeLabelsAtEveryColumnWidth) {
    test::ensureApp();
    LeftoversInspectorPanel::Actions actions;
    const auto& column = LeftoversPage::kInspectorColumn;
    struct Restore {
        ~Restore() { setFileManagerProbe([] { return true; }); }
    } restore;
    struct Case {
        bool fileManager;  // without one the reveal pill says why beside its name, its longest label
        double width;
    };
    for (const Case c : {Case{false, column.minimum}, Case{false, column.preferred}, Case{false, column.maximum},
                         Case{true, column.minimum}, Case{true, column.preferred}}) {
        SCOPED_TRACE(c.fileManager ? "a file manager answers" : "no file manager");
        SCOPED_TRACE(c.width);
        setFileManagerProbe([answers = c.fileManager] { return answers; });
        LeftoversInspectorPanel panel(answerItem("n", owned("N", {LeftoverProof::Ledger{}}), 10, {"/h/n"}),
                                      std::vector<CleanInsideEntry>{}, 0, system_clock::now(), DisposalPreference::trash,
                                      "/h", actions);
        // The column holds the panel at its own width, whatever the panel asks.
        EXPECT_LE(panel.minimumSizeHint().width(), column.minimum);
        panel.setFixedSize(static_cast<int>(c.width), 700);
        panel.show();
        QApplication::processEvents();
        const auto pills = panel.findChildren<PillButton*>();
        ASSERT_GE(pills.size(), 2);
        for (const PillButton* pill : pills) {
            SCOPED_TRACE(pill->text().toStdString());
            EXPECT_GE(pill->width(), pill->sizeHint().width());
            const QRect placed(pill->mapTo(&panel, QPoint()), pill->size());
            EXPECT_TRUE(panel.rect().contains(placed));
        }
        // Without a file manager the reveal pill keeps its short name and a line says why.
        EXPECT_EQ(pills.front()->text(), "Show in Files");
        EXPECT_EQ(pills.front()->isEnabled(), c.fileManager);
        const KitText* why = test::findText(&panel, "No file manager is installed, so Files can't show it.");
        EXPECT_EQ(why != nullptr && why->isVisible(), !c.fileManager);
        // What follows the pills comes right after their last line, with no room kept for a line they do not take.
        int pillsBottom = 0;
        for (const PillButton* pill : pills) pillsBottom = std::max(pillsBottom, pill->mapTo(&panel, QPoint(0, pill->height())).y());
        const QWidget* next = why ? static_cast<const QWidget*>(why) : panel.disposeButton();
        EXPECT_EQ(next->mapTo(&panel, QPoint()).y() - pillsBottom, 8);
    }
}

TEST(LeftoversInspector, ContentsCasesAndPaths) {
    test::ensureApp();
    EXPECT_EQ(parentDisplayPath("/h/x", "/h"), "~");
    EXPECT_EQ(parentDisplayPath("/Library/Caches/x", "/h"), "/Library/Caches");
    EXPECT_EQ(parentDisplayPath("/hx/y", "/h"), "/hx");

    std::vector<std::string> revealed;
    LeftoversInspectorPanel::Actions actions;
    actions.revealFolder = [&](const std::string& path) { revealed.push_back(path); };
    const std::vector<CleanInsideEntry> inside{{"1", "Notes.PDF", 1, false, {}, {}}};
    LeftoversInspectorPanel nothing(answerItem("n", owned("N", {LeftoverProof::Ledger{}}), 0, {"/h/n", "/h/m"}), inside, 0,
                                    system_clock::now(), DisposalPreference::trash, "/h", actions);
    EXPECT_EQ(nothing.contentsLine()->text(), "Nothing. The folders are here, and there is nothing in them.");
    EXPECT_FALSE(nothing.ownFilesWarning());
    EXPECT_EQ(nothing.folderRows().size(), 2u);
    EXPECT_EQ(nothing.disposeButton()->label(), "Move to Trash");

    LeftoversInspectorPanel unknown(answerItem("u", {LeftoverVerdict::Unknown{}}, 5), std::vector<CleanInsideEntry>{}, 0,
                                    system_clock::now(), DisposalPreference::permanent, "/h", actions);
    EXPECT_EQ(unknown.title()->text(), "u");
    EXPECT_FALSE(unknown.ownFilesWarning());
    EXPECT_EQ(unknown.disposeButton()->label(), "Delete for good");
}

// A Debian package's settings folder after its removal, and the other
// proofs: the inspector names the owner, says why, and shows every part.
TEST(LeftoversInspector, AReceiptItemShowsItsOwnerFoldersContentsAndProof) {
    test::ensureApp();
    test::TempFolder temp;
    const std::string home = temp / "home";
    const std::string settings = temp.write("home/.config/hello-tool/settings.conf", std::string(3000, 's'));
    const std::string folder = home + "/.config/hello-tool";
    struct Row {
        const char* name;
        LeftoverVerdict verdict;
        std::string path;
        std::optional<QString> proof;
    };
    const Row rows[] = {
        {"a removed package that kept its settings",
         owned("Hello Tool", {LeftoverProof::Receipt{"hello-tool", DebianPackageState::configFiles}}), folder,
         QString("The package system still keeps Hello Tool's settings after its removal")},
        {"a package removed with nothing kept",
         owned("Hello Tool", {LeftoverProof::Receipt{"hello-tool", DebianPackageState::notInstalled}}), folder,
         QString("The package system removed Hello Tool and keeps none of its settings")},
        {"a package installed again since the look",
         owned("Hello Tool", {LeftoverProof::Receipt{"hello-tool", DebianPackageState::installed}}), folder,
         QString("The package system lists Hello Tool as installed again")},
        {"a package dpkg could not be asked about", owned("Hello Tool", {LeftoverProof::Receipt{"hello-tool"}}), folder,
         QString("The package system's records say Hello Tool was removed")},
        {"a flatpak's data", owned("Hello", {LeftoverProof::Receipt{"org.example.hello"}}),
         home + "/.var/app/org.example.hello", QString("Flatpak no longer lists org.example.hello")},
        {"seen leaving", owned("Hello", {LeftoverProof::Ledger{}}), folder, QString("Vantry saw this app leave")},
        {"whose nobody can tell", {LeftoverVerdict::Unknown{}}, folder, std::nullopt},
    };
    for (const auto& row : rows) {
        LeftoverItem shown = answerItem("hello-tool", row.verdict, 4096, {row.path});
        shown.id = row.path;
        const std::vector<CleanInsideEntry> inside{{settings, "settings.conf", 4096, false, {}, settings}};
        LeftoversInspectorPanel panel(shown, inside, 0, system_clock::now(), DisposalPreference::trash, home, {});
        panel.resize(400, 640);
        panel.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(panel.title()->text(), QString::fromStdString(shown.title())) << row.name;
        EXPECT_FALSE(panel.detail()->text().isEmpty()) << row.name;
        EXPECT_EQ(panel.proof() ? std::optional(panel.proof()->text()) : std::nullopt, row.proof) << row.name;
        ASSERT_EQ(panel.folderRows().size(), 1u) << row.name;
        ASSERT_TRUE(panel.insideList()) << row.name;
        EXPECT_FALSE(panel.contentsLine()) << row.name;
        // Every part is laid out where a person sees it, not squeezed away by the action bar.
        for (QWidget* part : std::vector<QWidget*>{panel.title(), panel.detail(), panel.folderRows()[0], panel.insideList()}) {
            EXPECT_TRUE(part->isVisible()) << row.name;
            EXPECT_GT(part->height(), 0) << row.name;
        }
    }
}


// The page has room to spare below its groups: none of it opens a gap
// between "Apps you removed" and its rows, at the window's width or the
// narrow one beside the inspector.

}  // namespace
}  // namespace leftoversInspectorTest
}  // namespace vantry
