#include "support/TestEnvironment.h"

#include "app/views/LiveProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLocalSocket>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace vantry {
namespace liveProbeTest {
namespace {

std::optional<QJsonObject> widgetNamed(const QJsonObject& map, const QString& name) {
    for (const QJsonValue& value : map["widgets"].toArray())
        if (value.toObject()["name"].toString() == name) return value.toObject();
    return std::nullopt;
}

QRect rectOf(const QJsonObject& entry) {
    const QJsonArray r = entry["rect"].toArray();
    return {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
}

// A window holding each case the map must tell apart.
struct ProbeWindow {
    QWidget window;
    QPushButton* open = new QPushButton("Open", &window);
    QPushButton* off = new QPushButton("Off", &window);
    QLabel* hidden = new QLabel("Hidden", &window);
    QWidget* clip = new QWidget(&window);
    QLabel* clipped = new QLabel("Half shown", clip);
    QLabel* covered = new QLabel("Covered", &window);
    QWidget* cover = new QWidget(&window);

    ProbeWindow() {
        window.setWindowTitle("Probe window");
        window.setGeometry(100, 80, 400, 300);
        open->setObjectName("open");
        open->setGeometry(10, 10, 80, 30);
        off->setObjectName("off");
        off->setGeometry(100, 10, 80, 30);
        off->setEnabled(false);
        hidden->setObjectName("hidden");
        hidden->setGeometry(10, 50, 80, 20);
        hidden->hide();
        clip->setGeometry(10, 100, 50, 40);
        clipped->setObjectName("clipped");
        clipped->setGeometry(20, 10, 100, 20);  // runs past its parent's right edge
        covered->setObjectName("covered");
        covered->setGeometry(200, 100, 60, 20);
        cover->setObjectName("cover");
        cover->setGeometry(190, 90, 100, 50);
        cover->raise();
        window.show();
    }
};

TEST(LiveProbe, MapsWhatAClickCanReachAndNothingElse) {
    test::ensureApp();
    ProbeWindow probe;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe.window));
    const QJsonObject map = LiveProbe::screenMap();

    bool windowListed = false;
    for (const QJsonValue& value : map["windows"].toArray()) {
        const QJsonObject window = value.toObject();
        if (window["title"].toString() != "Probe window") continue;
        windowListed = true;
        EXPECT_EQ(window["kind"].toString(), "window");
        EXPECT_FALSE(window["minimized"].toBool());
    }
    EXPECT_TRUE(windowListed);

    const QPoint origin = probe.window.mapToGlobal(QPoint(0, 0));
    auto open = widgetNamed(map, "open");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->value("role").toString(), "Button");
    EXPECT_EQ(open->value("text").toString(), "Open");
    EXPECT_TRUE(open->value("enabled").toBool());
    EXPECT_EQ(rectOf(*open), QRect(origin + QPoint(10, 10), QSize(80, 30)));

    auto off = widgetNamed(map, "off");
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->value("enabled").toBool());

    // Only what lies inside its parent can be clicked.
    auto clipped = widgetNamed(map, "clipped");
    ASSERT_TRUE(clipped);
    EXPECT_EQ(rectOf(*clipped), QRect(origin + QPoint(30, 110), QSize(30, 20)));

    EXPECT_FALSE(widgetNamed(map, "hidden"));
    EXPECT_FALSE(widgetNamed(map, "covered"));
    EXPECT_TRUE(widgetNamed(map, "cover"));
}

TEST(LiveProbe, ListensOnlyWhereTheVariableSaysAndAnswersEachAsk) {
    test::ensureApp();
    {
        test::ScopedEnv unset(LiveProbe::kVariable, "");
        EXPECT_EQ(LiveProbe::fromEnvironment(), nullptr);
    }
    test::TempFolder folder;
    const std::string path = folder / "probe";
    test::ScopedEnv set(LiveProbe::kVariable, path);
    auto probe = LiveProbe::fromEnvironment();
    ASSERT_NE(probe, nullptr);
    ProbeWindow window;

    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 5000));
    for (int ask = 0; ask < 2; ++ask) {
        socket.write("map\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000)) << "ask " << ask;
        const QJsonDocument answer = QJsonDocument::fromJson(socket.readLine());
        ASSERT_TRUE(answer.isObject());
        EXPECT_TRUE(widgetNamed(answer.object(), "open")) << "ask " << ask;
    }
    // Anything else is not an ask.
    socket.write("click open\n");
    QTest::qWait(200);
    EXPECT_FALSE(socket.canReadLine());
}

}  // namespace
}  // namespace liveProbeTest
}  // namespace vantry
