// The inspector's path bar at the widths the inspector takes: the folder
// and the one holding it always carry their names, only leading crumbs go
// by their icons where room is short, and the bar is read as the whole
// chain of names.
#include "LeftoverFixtures.h"

#include "files/views/FinderPathBar.h"
#include "platform/qt/FileManagerReveal.h"
#include "leftovers/views/LeftoversInspector.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitTesting.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PillButton.h"
#include "ui/views/TextFit.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace leftoversInspectorPathTest {

LeftoverItem sketchpadItem(const std::string& home) {
    const std::string folder = home + "/.local/share/org.example.Sketchpad";
    LeftoverItem item;
    item.id = folder;
    item.name = "org.example.Sketchpad";
    item.root = LeftoverRoot::applicationSupport;
    item.verdict = test::owned("Sketchpad", {LeftoverProof::Ledger{}});
    item.paths = {folder};
    item.sizeBytes = 4096;
    item.newestContentWrite = std::chrono::system_clock::now();
    return item;
}

TEST(LeftoversInspectorPath, CrumbsCarryTheirNamesAtTheInspectorsWidths) {
    test::ensureApp();
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    test::TempFolder temp;
    const std::string home = temp / "home";
    const std::string folder = home + "/.local/share/org.example.Sketchpad";
    temp.write("home/.local/share/org.example.Sketchpad/settings.ini", std::string(4096, 's'));
    LeftoverItem item;
    item.id = folder;
    item.name = "org.example.Sketchpad";
    item.root = LeftoverRoot::applicationSupport;
    item.verdict = test::owned("Sketchpad", {LeftoverProof::Ledger{}});
    item.paths = {folder};
    item.sizeBytes = 4096;
    item.newestContentWrite = std::chrono::system_clock::now();

    // The inspector's least, first and widest widths.
    for (const int width : {340, 400, 600}) {
        LeftoversInspectorPanel panel(item, std::vector<CleanInsideEntry>{}, 0, std::chrono::system_clock::now(),
                                      DisposalPreference::trash, home, {});
        panel.resize(width, 700);
        panel.show();
        QApplication::processEvents();
        auto* bar = panel.findChild<FinderPathBar*>();
        ASSERT_TRUE(bar) << width;
        EXPECT_EQ(bar->path(), folder);
        EXPECT_EQ(bar->width(), panel.width() - 24) << "12 either side";
        EXPECT_EQ(bar->available(), bar->width());

        FinderPathWalk* walk = bar->walk();
        const auto& steps = walk->steps();
        const int count = static_cast<int>(steps.size());
        ASSERT_GE(count, 4);
        EXPECT_EQ(steps.back().name, "org.example.Sketchpad");
        // The folder and its parent carry their names, cut in the middle at most.
        for (const int index : {count - 2, count - 1}) {
            const QString shown = walk->shownName(index);
            EXPECT_FALSE(shown.isEmpty()) << width << ": " << steps[index].name;
            EXPECT_TRUE(shown == QString::fromStdString(steps[index].name) || shown.contains(QChar(0x2026)))
                << width << ": " << shown.toStdString();
        }
        // Short of room, only leading crumbs go by their icons: once a crumb
        // carries its name, every one after it does.
        bool named = false;
        for (int index = 0; index < count; ++index) {
            const bool carries = !walk->shownName(index).isEmpty();
            EXPECT_TRUE(carries || !named) << width << ": " << steps[index].name << " lost its name after a named crumb";
            named = named || carries;
        }
        for (const auto& step : steps) {
            EXPECT_TRUE(bar->accessibleLabel().contains(QString::fromStdString(step.name))) << step.name;
        }
    }
}

// The action bar's buttons keep their whole labels at every width the
// inspector takes, "Show in Files" with the reason it cannot be offered too:
// what does not fit beside its neighbour moves onto a line of its own.
TEST(LeftoversInspectorPath, ActionsKeepTheirWholeLabelsAtTheInspectorsWidths) {
    test::ensureApp();
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    test::TempFolder temp;
    const std::string home = temp / "home";
    temp.write("home/.local/share/org.example.Sketchpad/settings.ini", std::string(4096, 's'));
    for (const bool fileManager : {true, false}) {
        setFileManagerProbe([fileManager] { return fileManager; });
        for (const int width : {340, 400, 600}) {
            LeftoversInspectorPanel panel(sketchpadItem(home), std::vector<CleanInsideEntry>{}, 0,
                                          std::chrono::system_clock::now(), DisposalPreference::trash, home, {});
            panel.resize(width, 700);
            panel.show();
            QApplication::processEvents();
            ASSERT_EQ(panel.width(), width) << "the inspector asks no more room than its column gives";
            const auto pills = panel.findChildren<PillButton*>();
            ASSERT_EQ(pills.size(), 2) << width;
            for (const PillButton* pill : pills) {
                const std::string label = pill->text().toStdString();
                EXPECT_GE(pill->width(), pill->sizeHint().width()) << width << ": " << label;
                const QRect inPanel(pill->mapTo(&panel, QPoint(0, 0)), pill->size());
                EXPECT_TRUE(panel.rect().contains(inPanel)) << width << ": " << label;
            }
            const auto* why = test::findText(&panel, QStringLiteral("No file manager is installed, so Files can't show it."));
            EXPECT_EQ(why != nullptr, !fileManager) << width;
            EXPECT_EQ(test::findButton(&panel, QStringLiteral("Show in Files"))->isEnabled(), fileManager) << width;
            EXPECT_EQ(panel.disposeButton()->width(), width - 24) << "the hold spans the bar, 12 either side";
            TextFit::clearMisfits();
            panel.grab();
            for (const TextMisfit& misfit : TextFit::misfits()) {
                for (const PillButton* pill : pills) {
                    if (misfit.text == pill->text()) ADD_FAILURE() << width << ": " << misfit.text.toStdString() << " was cut";
                }
            }
        }
    }
    setFileManagerProbe([] { return true; });
}

}  // namespace leftoversInspectorPathTest
}  // namespace vantry
