// The Network page left at rest in the main window as the app builds it:
// the dashboard under the toast layer. Nothing flows, so the header's live
// dot is the only thing that changes: each of its frames must paint the dot
// alone, no faster than its visible steps, and nothing may paint while the
// window is minimised or another page shows.
#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "apps/services/UpdatesWaiting.h"
#include "model/services/SettingsState.h"
#include "network/views/DesktopNetworkView.h"
#include "network/views/LiveDot.h"
#include "shell/FakeShellServices.h"
#include "app/views/DesktopDashboardView.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/ToastHost.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

namespace vantry {
namespace networkPageAtRestTest {
namespace {

// The paint events every widget of one window receives.
class WindowPaints : public QObject {
public:
    explicit WindowPaints(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~WindowPaints() override { qApp->removeEventFilter(this); }

    std::map<QWidget*, int> byWidget;
    void clear() { byWidget.clear(); }
    int of(QWidget* widget) const {
        const auto at = byWidget.find(widget);
        return at == byWidget.end() ? 0 : at->second;
    }
    // The widgets painted other than `allowed`, by class and size.
    std::string others(const QWidget* allowed) const {
        std::ostringstream out;
        for (const auto& [widget, count] : byWidget) {
            if (widget == allowed) continue;
            out << widget->metaObject()->className() << " " << widget->width() << "x" << widget->height() << " ×"
                << count << "; ";
        }
        return out.str();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == window_) ++byWidget[widget];
        return false;
    }

private:
    QPointer<QWidget> window_;
};

// Made before any widget.
struct WithApp {
    WithApp() { test::ensureApp(); }
};

struct MainWindowOnNetwork : WithApp {
    MainWindowOnNetwork() {
        model.settings().setFeatures({FeatureFlag::network});
        model.setNeedsOnboarding(false);  // past the welcome sheet
        // At rest: the updates reading has answered (no updates), so the sidebar's badge is still.
        model.apps().updatesWaiting().setSystemUpdates({});
        model.apps().setUpdates({});
        window.resize(1080, 760);
        auto* dashboard = new DesktopDashboardView(model);
        KitEnvironment::setOverrides(dashboard, EnvironmentOverrides{.services = &fake.services});
        window.setCentralWidget(dashboard);
        // Over the whole window, as the app lays its toasts.
        new ToastHost(&window);
        window.show();
        model.navigate(DesktopSection::network);
        this->dashboard = dashboard;
    }
    LiveDot* dot() const { return window.findChild<LiveDot*>(); }

    VantryModel model;
    test::FakeShellServices fake;
    QMainWindow window;
    DesktopDashboardView* dashboard = nullptr;
};

TEST(NetworkPageAtRest, OnlyTheLiveDotPaintsAndOnlyWhileItCanBeSeen) {
    MainWindowOnNetwork main;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main.window));
    ASSERT_TRUE(qobject_cast<DesktopNetworkView*>(main.dashboard->page()));
    LiveDot* dot = main.dot();
    ASSERT_TRUE(dot);
    ASSERT_TRUE(dot->pulse()->isLooping());
    QTest::qWait(400);  // the first paints of the page are behind us

    WindowPaints paints(&main.window);
    const LoopEffectLook& effect = dot->pulse()->effect();
    const double cycle = 2 * effect.halfCycle();
    QTest::qWait(static_cast<int>(cycle * 1000));
    // A frame for each visible step each way, one of slack for the timer's phase.
    const int steps = LoopEffect::swingSteps(effect, QSizeF(dot->size()));
    EXPECT_GE(paints.of(dot), steps) << "the dot does not beat";
    EXPECT_LE(paints.of(dot), 2 * steps + 1) << "frames that show no new step";
    EXPECT_EQ(paints.others(dot), "") << "painted with the dot's beat or on their own at rest";

    main.window.showMinimized();
    QTest::qWait(400);  // the settle after the stop has run out
    EXPECT_FALSE(dot->pulse()->isLooping());
    paints.clear();
    QTest::qWait(static_cast<int>(cycle * 1000));
    EXPECT_EQ(paints.others(nullptr), "") << "painted while the window was minimised";

    main.window.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->pulse()->isLooping(); }, 2000)) << "the beat did not come back";

    // Another page: the Network page's dot leaves with it, and nothing beats.
    QPointer<LiveDot> left = dot;
    main.model.navigate(DesktopSection::dashboard);
    QTest::qWait(400);
    if (left) {
        EXPECT_FALSE(left->isVisible() && left->pulse()->isLooping()) << "the dot beats behind another page";
    }
    paints.clear();
    QTest::qWait(static_cast<int>(cycle * 1000));
    if (left) {
        EXPECT_EQ(paints.of(left), 0) << "the dot painted behind another page";
    }
}

}  // namespace
}  // namespace networkPageAtRestTest
}  // namespace vantry
