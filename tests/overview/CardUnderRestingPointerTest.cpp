// A card whose body is replaced while the pointer rests on it, on a real X
// server: deleting a widget under the pointer makes Qt send enter and leave
// events at once, which an offscreen run never does.
#include "overview/views/BentoWidgetView.h"
#include "overview/views/DialBody.h"
#include "overview/views/TraceBody.h"
#include "overview/views/WidgetCard.h"
#include "support/TestEnvironment.h"
#include "support/VirtualDisplay.h"
#include "ui/views/ChildSwap.h"

#include <QCursor>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantry {
namespace cardUnderRestingPointerTest {
namespace {

constexpr const char* kOnDisplay = "VANTRY_TEST_ON_DISPLAY";

// Runs the named test again in a process of its own on a fresh X server,
// with Qt on that server; false when no server could start.
bool rerunOnDisplay(const char* test, QString& output, int& exitCode, QProcess::ExitStatus& status) {
    test::VirtualDisplay display;
    if (display.name().empty()) return false;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display.name()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(kOnDisplay, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("/proc/self/exe", {QStringLiteral("--gtest_filter=%1").arg(test)});
    child.waitForFinished(60'000);
    output = QString::fromLocal8Bit(child.readAll());
    exitCode = child.exitCode();
    status = child.exitStatus();
    return true;
}

// Puts the X pointer at a point of the screen, as a user's resting hand would.
void restPointerAt(QPoint at) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_warp_pointer(c, XCB_NONE, screen->root, 0, 0, 0, 0, static_cast<std::int16_t>(at.x()),
                     static_cast<std::int16_t>(at.y()));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // round trip: the warp is done
    xcb_disconnect(c);
}

WidgetContent trace(const std::string& headline) {
    return WidgetContent(TraceContent{{"dot.radiowaves.up.forward", "Network", false}, headline, std::nullopt,
                                      std::string("3 kB/s up"), {0.1, 0.2, 0.15}, {}});
}

WidgetContent dial(const std::string& headline) {
    DialContent made;
    made.subject = {"cpu", "Processor", false};
    made.fraction = 0.4;
    made.value = "40%";
    made.headline = headline;
    return WidgetContent(made);
}

TEST(CardUnderRestingPointerTest, ABodyChangedTwiceUnderThePointerShowsTheLastOne) {
    if (!std::getenv(kOnDisplay)) {
        test::ensureApp();
        QString output;
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        if (!rerunOnDisplay("CardUnderRestingPointerTest.ABodyChangedTwiceUnderThePointerShowsTheLastOne", output,
                            exitCode, status))
            GTEST_SKIP() << "Xvfb is not installed";
        EXPECT_EQ(status, QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }

    // On the display. The pointer rests where the card shows, so Qt sends it
    // the enter and takes its body for the widget under the pointer. The
    // board may then lay the card out elsewhere with no pointer motion: Qt
    // still holds the card as under the pointer until the body goes, and
    // sends the card a leave from the body's deletion.
    test::ensureApp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    struct Case {
        const char* name;
        QPoint laidOutAt;  // where the card is when its body changes
        bool pointerOver;
    };
    const Case cases[] = {
        {"the card stays under the pointer", {100, 100}, true},
        {"the board lays the card out away from the pointer", {400, 100}, false},
    };
    restPointerAt({150, 150});
    for (const Case& c : cases) {
        QWidget window;
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, 800, 500);
        WidgetReading live;
        live.applicable = true;
        live.scanReturned = true;
        auto* view = new BentoWidgetView({{BentoWidget::network, live, std::nullopt}, WidgetGround::paper, {1, 1}},
                                         {}, {}, &window);
        view->setGeometry(100, 100, 300, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->pointerIsOver(); }, 5000)) << c.name;
        ASSERT_EQ(QCursor::pos(), QPoint(150, 150)) << c.name;
        view->move(c.laidOutAt);

        BentoWidgetView::Front front = view->front();
        front.card.content = trace("12 kB/s down");
        view->setFront(front);
        QTest::qWait(50);
        front.card.content = dial("Busy");
        view->setFront(front);
        QTest::qWait(50);

        auto* shown = qobject_cast<DialBody*>(view->frame()->content());
        ASSERT_NE(shown, nullptr) << c.name;
        EXPECT_TRUE(shown->isVisible()) << c.name;
        EXPECT_FALSE(ChildSwap::isRetired(shown)) << c.name;
        EXPECT_EQ(view->findChildren<TraceBody*>().size(), 0) << c.name;
        EXPECT_EQ(view->pointerIsOver(), c.pointerOver) << c.name;
        EXPECT_EQ(view->state(), c.pointerOver ? WidgetState::hover : WidgetState::resting) << c.name;
    }
}

}  // namespace
}  // namespace cardUnderRestingPointerTest
}  // namespace vantry
