// A view being made shows no window of its own: a stray top-level window
// closes the popup open at the time (the status panel closed itself when
// the startup list's helper prompt or the fleet page's mode strip was built
// behind it).
#include "app/views/PermissionBanner.h"
#include "support/TestEnvironment.h"
#include "ui/views/ModeStrip.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace vantry {
namespace strayWindowTest {
namespace {

// Counts every window shown while it lives, however briefly.
struct WindowShows : QObject {
    WindowShows() { qApp->installEventFilter(this); }
    ~WindowShows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            ++count;
        return false;
    }
    int count = 0;
};

TEST(StrayWindowTest, MakingABannerShowsNoWindowOfItsOwn) {
    test::ensureApp();
    struct Case {
        const char* what;
        std::optional<QString> footnote;
        std::optional<QString> command;
        bool secondary = false;
    };
    const std::vector<Case> cases{
        {"a footnote", QStringLiteral("Only once."), std::nullopt},
        {"a command", std::nullopt, QStringLiteral("systemctl enable --now vantry-helper")},
        {"both", QStringLiteral("Only once."), QStringLiteral("systemctl enable --now vantry-helper")},
        {"a second button", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        PermissionBanner::Content content;
        content.title = QStringLiteral("Turn on the helper");
        content.message = QStringLiteral("It reads login items.");
        content.primaryLabel = QStringLiteral("Turn On");
        content.footnote = c.footnote;
        content.command = c.command;
        if (c.secondary) {
            content.secondaryLabel = QStringLiteral("Check Again");
            content.onSecondary = []() -> QCoro::Task<ActionOutcome> { co_return ActionOutcome::failed; };
        }
        WindowShows shows;
        PermissionBanner banner(PermissionBanner::Tone::neutral, PermissionBanner::Layout::stacked, content);
        EXPECT_EQ(shows.count, 0) << c.what;
    }
}

TEST(StrayWindowTest, MakingAModeStripShowsNoWindowOfItsOwn) {
    test::ensureApp();
    for (const QStringList& labels : {QStringList{}, QStringList{"Day"}, QStringList{"Day", "Week"}}) {
        QWidget window;
        ModeStrip* strip = nullptr;
        {
            WindowShows shows;
            strip = new ModeStrip(QStringLiteral("Range"), labels, 0, false, [](int) {});
            EXPECT_EQ(shows.count, 0) << labels.size() << " labels";
        }
        // Placed in a window, it stands only with two modes or more.
        strip->setParent(&window);
        window.show();
        EXPECT_EQ(strip->isVisible(), labels.size() >= 2) << labels.size() << " labels";
    }
}

}  // namespace
}  // namespace strayWindowTest
}  // namespace vantry
