// The freed screen leaves out a row whose value is absent or blank: after
// Free Up Memory it showed an empty information row, its line never given.
#include "monitoring/services/FreeingState.h"
#include "overview/views/FreedView.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitText.h"

#include <gtest/gtest.h>

namespace vantry {
namespace freedViewRowsTest {
namespace {

TEST(FreedViewRowsTest, ABlankValueIsAbsent) {
    struct Case {
        std::optional<QString> value;
        std::optional<QString> shown;
    };
    const std::vector<Case> cases{{std::nullopt, std::nullopt},
                                  {QString(), std::nullopt},
                                  {QStringLiteral("  \n"), std::nullopt},
                                  {QStringLiteral("Closed Notes."), QStringLiteral("Closed Notes.")}};
    for (const auto& c : cases) EXPECT_EQ(FreedView::present(c.value), c.shown) << c.value.value_or("(none)").toStdString();
}

TEST(FreedViewRowsTest, ARowWithNoValueIsLeftOut) {
    test::ensureApp();
    struct Case {
        const char* what;
        FreeKind kind;
        double gb;
        QString title;
        QString freeNow;
        std::optional<QString> hold;
        QString holdLine;  // the information row's line; empty: no such row
        bool freeNowCard;
        bool relaunch;
    };
    const QString cacheLine = QStringLiteral(
        "Cached memory refills as you work \u2014 nothing was deleted, so there's nothing to undo.");
    const std::vector<Case> cases{
        {"Free Up Memory with no line of its own (the case seen)", FreeKind::cache, 1.2, "Freed 1.2 GB", "5.1 GB",
         QString(), cacheLine, true, false},
        {"a blank line", FreeKind::cache, 1.2, "Freed 1.2 GB", "5.1 GB", QStringLiteral("  "), cacheLine, true, false},
        {"a line of its own", FreeKind::cache, 1.2, "Freed", "5.1 GB", QStringLiteral("Closed two helpers."),
         QStringLiteral("Closed two helpers."), true, false},
        {"no free memory read", FreeKind::cache, 1.2, "Freed", QString(), std::nullopt, cacheLine, false, false},
        {"quit apps with a line", FreeKind::proc, 0.8, "Freed", "5.1 GB", QStringLiteral("Closed Notes."),
         QStringLiteral("Closed Notes."), true, true},
        // The relaunch offer stands without a line; only the empty line goes.
        {"quit apps with no line", FreeKind::proc, 0.8, "Freed", "5.1 GB", QString(), QString(), true, true},
        {"quit apps with no hold at all", FreeKind::proc, 0.8, "Freed", "5.1 GB", std::nullopt, QString(), true, true},
        {"nothing measured and no title", FreeKind::cache, 0, QString(), "5.1 GB", std::nullopt, cacheLine, true,
         false},
    };
    for (const auto& c : cases) {
        FreeingState state;
        state.setFreedTitle(c.title);
        state.setFreedMeasuredGB(c.gb);
        state.setFreedFreeNow(c.freeNow);
        state.setFreedHold(c.hold);
        FreedView view(state, {c.kind, MemoryPressureLevel::normal, 0}, {});
        view.resize(372, 520);
        view.show();
        for (const KitText* text : view.findChildren<KitText*>())
            EXPECT_FALSE(text->text().trimmed().isEmpty()) << c.what << ": an empty " << text->objectName().toStdString();
        const auto* line = view.findChild<KitText*>(QStringLiteral("holdLine"));
        EXPECT_EQ(line ? line->text() : QString(), c.holdLine) << c.what;
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("freedRow")) != nullptr, !c.holdLine.isEmpty() || c.relaunch)
            << c.what;
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("freeNowCard")) != nullptr, c.freeNowCard) << c.what;
        EXPECT_EQ(view.relaunchButton() != nullptr, c.relaunch) << c.what;
        EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("pressureCard"))) << c.what;
        EXPECT_TRUE(view.doneButton()) << c.what;
    }
}

}  // namespace
}  // namespace freedViewRowsTest
}  // namespace vantry
