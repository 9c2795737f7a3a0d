#include "support/TestEnvironment.h"

#include "app/views/LiveProbe.h"
#include "ui/views/SegmentBar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QLocalSocket>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <map>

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

// A probe listening on a socket of a folder of its own.
struct Listening {
    test::TempFolder folder;
    std::string path = folder / "probe";
    test::ScopedEnv set{LiveProbe::kVariable, path};
    std::unique_ptr<LiveProbe> probe = LiveProbe::fromEnvironment();
};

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

// A view whose children paint their own ground all over it is still on
// screen, and so are the rows of a list whose viewport does: covered by a
// child is not covered.
TEST(LiveProbe, AWidgetItsOpaqueChildrenFillAndAListsRowsAreMapped) {
    test::ensureApp();
    QWidget window;
    window.setWindowTitle("Opaque children");
    window.setGeometry(100, 80, 400, 300);
    auto* filled = new QWidget(&window);
    filled->setObjectName("filled");
    filled->setGeometry(0, 0, 200, 100);
    auto* ground = new QWidget(filled);
    ground->setObjectName("ground");
    ground->setAutoFillBackground(true);
    ground->setGeometry(filled->rect());
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("vantry-delete-me")));
    auto* list = new QTreeView(&window);
    list->setModel(&model);
    list->setGeometry(0, 120, 300, 150);
    QPalette opaque = list->viewport()->palette();
    opaque.setColor(QPalette::Base, Qt::white);
    list->viewport()->setPalette(opaque);
    list->viewport()->setAutoFillBackground(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QJsonObject map = LiveProbe::screenMap();
    EXPECT_TRUE(widgetNamed(map, "filled"));
    bool row = false;
    for (const QJsonValue& value : map["widgets"].toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry["part"].toBool() && entry["accessible"].toString() == "vantry-delete-me") row = entry["pressable"].toBool();
    }
    EXPECT_TRUE(row) << "the list's row is not in the map as pressable";
}

TEST(LiveProbe, ListensOnlyWhereTheVariableSaysAndAnswersEachAsk) {
    test::ensureApp();
    {
        test::ScopedEnv unset(LiveProbe::kVariable, "");
        EXPECT_EQ(LiveProbe::fromEnvironment(), nullptr);
    }
    Listening listening;
    ASSERT_NE(listening.probe, nullptr);
    const std::string& path = listening.path;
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

// The probe's answer to one "map", asked over its socket while `open` shows
// a surface (and, for a menu or a dialog, runs its own loop).
std::optional<QJsonObject> mapAskedWhile(const std::string& path, const std::function<void(std::function<void()>)>& open) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(5000)) return std::nullopt;
    std::optional<QJsonObject> answer;
    open([&] {
        socket.write("map\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000)) << "no answer to map in 5 s";
        if (socket.canReadLine()) answer = QJsonDocument::fromJson(socket.readLine()).object();
    });
    return answer;
}

std::optional<QJsonObject> entryNamed(const QJsonObject& map, const QString& accessible) {
    for (const QJsonValue& value : map["widgets"].toArray())
        if (value.toObject()["accessible"].toString() == accessible) return value.toObject();
    return std::nullopt;
}

bool windowOfKind(const QJsonObject& map, const QString& kind) {
    for (const QJsonValue& value : map["windows"].toArray())
        if (value.toObject()["kind"].toString() == kind) return true;
    return false;
}

// A panel, a popover, a menu or a dialog open while the map is asked: the
// map answers and lists it with what a person can press in it, by name.
TEST(LiveProbe, AnswersWhilePanelsMenusAndDialogsAreOpenAndListsWhatTheyHold) {
    test::ensureApp();
    Listening listening;
    ASSERT_NE(listening.probe, nullptr);
    const std::string& path = listening.path;
    ProbeWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.window));

    // A frameless panel of its own (the status panel: a popup on X11, a tool window on Wayland).
    const struct {
        const char* name;
        Qt::WindowFlags flags;
        const char* kind;
    } panels[] = {{"a popup panel", Qt::Popup | Qt::FramelessWindowHint, "popup"},
                  {"a tool panel", Qt::Tool | Qt::FramelessWindowHint, "tool"}};
    for (const auto& each : panels) {
        QWidget panel(nullptr, each.flags);
        auto* column = new QVBoxLayout(&panel);
        column->addWidget(new QPushButton(QStringLiteral("Free Up Memory")));
        panel.setGeometry(600, 100, 300, 200);
        const auto map = mapAskedWhile(path, [&](std::function<void()> ask) {
            panel.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel)) << each.name << ": never shown";
            ask();
            panel.close();
        });
        ASSERT_TRUE(map) << each.name << ": no answer";
        EXPECT_TRUE(windowOfKind(*map, QString::fromLatin1(each.kind))) << each.name;
        const auto button = entryNamed(*map, QStringLiteral("Free Up Memory"));
        ASSERT_TRUE(button) << each.name;
        EXPECT_TRUE(button->value("pressable").toBool()) << each.name;
        EXPECT_TRUE(entryNamed(*map, QStringLiteral("Open"))) << each.name << ": the main window is listed too";
    }

    // A menu in its own loop: its items are painted, parts of the menu with names.
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Status Panel"));
        menu.addAction(QStringLiteral("Minimize"));
        const auto map = mapAskedWhile(path, [&](std::function<void()> ask) {
            QTimer::singleShot(0, &menu, [&] {
                ask();
                menu.close();
            });
            menu.exec(QPoint(150, 150));
        });
        ASSERT_TRUE(map) << "a menu: no answer";
        EXPECT_TRUE(windowOfKind(*map, QStringLiteral("popup")));
        for (const QString& item : {QStringLiteral("Status Panel"), QStringLiteral("Minimize")}) {
            const auto entry = entryNamed(*map, item);
            ASSERT_TRUE(entry) << item.toStdString();
            EXPECT_TRUE(entry->value("part").toBool()) << item.toStdString();
            EXPECT_TRUE(entry->value("pressable").toBool()) << item.toStdString();
        }
    }

    // A modal dialog in its own loop.
    {
        QDialog dialog(&window.window);
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(new QPushButton(QStringLiteral("Keep")));
        const auto map = mapAskedWhile(path, [&](std::function<void()> ask) {
            QTimer::singleShot(0, &dialog, [&] {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << "the dialog was never shown";
                ask();
                dialog.reject();
            });
            dialog.exec();
        });
        ASSERT_TRUE(map) << "a dialog: no answer";
        EXPECT_TRUE(windowOfKind(*map, QStringLiteral("dialog")));
        EXPECT_TRUE(entryNamed(*map, QStringLiteral("Keep")));
    }
}

// The pages the probe is given: listed in the map, the shown one named, and
// a page asked for by its title shown; an unknown title is refused.
TEST(LiveProbe, ListsThePagesAndShowsOneAskedForByItsTitle) {
    test::ensureApp();
    Listening listening;
    ASSERT_NE(listening.probe, nullptr);
    const std::string& path = listening.path;
    QString shown = QStringLiteral("Overview");
    const QStringList titles{QStringLiteral("Overview"), QStringLiteral("Clean"), QStringLiteral("Ask Vantry")};
    listening.probe->setPages({[&] { return titles; }, [&] { return shown; },
                     [&](const QString& title) {
                         if (!titles.contains(title)) return false;
                         shown = title;
                         return true;
                     }});
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    ASSERT_TRUE(socket.waitForConnected(5000));
    const auto ask = [&](const QByteArray& line) {
        socket.write(line + "\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000)) << "no answer to " << line.toStdString();
        return QJsonDocument::fromJson(socket.readLine()).object();
    };
    QJsonObject map = ask("map");
    EXPECT_EQ(map["page"].toString(), QStringLiteral("Overview"));
    EXPECT_EQ(map["pages"].toArray().size(), 3);
    const struct {
        const char* title;
        bool opened;
        const char* shownAfter;
    } cases[] = {{"Ask Vantry", true, "Ask Vantry"}, {"Clean", true, "Clean"}, {"Nowhere", false, "Clean"}, {"", false, "Clean"}};
    for (const auto& each : cases) {
        const QJsonObject answer = ask(QByteArray("page ") + each.title);
        ASSERT_TRUE(answer.contains("opened")) << each.title << ": no answer";
        EXPECT_EQ(answer["opened"].toBool(), each.opened) << each.title;
        EXPECT_EQ(ask("map")["page"].toString(), QString::fromLatin1(each.shownAfter)) << each.title;
    }
}

// A planted warning is printed once, at the first answer, so a check can
// show that it fails on it.
TEST(LiveProbe, PrintsAPlantedWarningOnceAtItsFirstAnswer) {
    test::ensureApp();
    test::TempFolder folder;
    const std::string path = folder / "probe";
    test::ScopedEnv set(LiveProbe::kVariable, path);
    test::ScopedEnv planted(LiveProbe::kPlantedWarningVariable, "QObject::connect: No such signal (planted)");
    auto probe = LiveProbe::fromEnvironment();
    ASSERT_NE(probe, nullptr);
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) warnings << text;
    });
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    ASSERT_TRUE(socket.waitForConnected(5000));
    for (int ask = 0; ask < 2; ++ask) {
        socket.write("map\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000)) << "no answer to map " << ask + 1;
        socket.readLine();
    }
    qInstallMessageHandler(before);
    EXPECT_EQ(warnings.filter(QStringLiteral("planted")).size(), 1) << warnings.join('\n').toStdString();
}

// A segmented switch shows each segment to the map as a part of its own:
// its name, whether it is the selected one, and a place a click picks it at.
TEST(LiveProbe, ASwitchsSegmentsArePartsPressableByName) {
    test::ensureApp();
    enum class Area { tools, config, files };
    Area area = Area::tools;
    QWidget window;
    window.setGeometry(100, 80, 400, 120);
    auto* areas = new SegmentBar<Area>(QStringLiteral("Developer area"),
                                       {{QStringLiteral("Tools"), Area::tools}, {QStringLiteral("Config"), Area::config},
                                        {QStringLiteral("Files"), Area::files}},
                                       Binding<Area>{[&] { return area; }, [&](Area chosen) { area = chosen; }}, &window);
    areas->move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto partsOf = [] {
        std::map<QString, QJsonObject> parts;
        for (const QJsonValue& value : LiveProbe::screenMap()["widgets"].toArray()) {
            const QJsonObject entry = value.toObject();
            if (entry["part"].toBool() && entry["role"].toString() == "PageTab")
                parts[entry["accessible"].toString()] = entry;
        }
        return parts;
    };
    auto parts = partsOf();
    ASSERT_EQ(parts.size(), 3u);
    for (const auto& [name, entry] : parts) {
        EXPECT_EQ(entry["role"].toString(), "PageTab") << name.toStdString();
        EXPECT_TRUE(entry["pressable"].toBool()) << name.toStdString();
        EXPECT_EQ(entry["selected"].toBool(), name == "Tools") << name.toStdString();
    }
    // A click where the map places "Config" picks it, and the map follows.
    const QRect config = rectOf(parts.at(QStringLiteral("Config")));
    EXPECT_EQ(config, QRect(areas->mapToGlobal(areas->segmentRect(1).toAlignedRect().topLeft()),
                            areas->segmentRect(1).toAlignedRect().size()));
    QTest::mouseClick(areas, Qt::LeftButton, {}, areas->mapFromGlobal(config.center()));
    EXPECT_EQ(area, Area::config);
    areas->refresh();
    parts = partsOf();
    EXPECT_TRUE(parts.at(QStringLiteral("Config"))["selected"].toBool());
    EXPECT_FALSE(parts.at(QStringLiteral("Tools"))["selected"].toBool());

    // Assistive technology presses one by its own action; a busy switch takes none.
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(areas);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->childCount(), 3);
    QAccessibleInterface* files = strip->child(2);
    ASSERT_TRUE(files && files->actionInterface());
    EXPECT_EQ(files->text(QAccessible::Name), "Files");
    EXPECT_EQ(strip->indexOfChild(files), 2);
    areas->setBusy(true);
    files->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(area, Area::config);
    EXPECT_TRUE(files->state().disabled);
    areas->setBusy(false);
    files->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(area, Area::files);
}

// What a press changed: a state's change counts while a press or key is
// handled and not otherwise (a tick), the clipboard's too; and the map
// names the widget with the focus.
TEST(LiveProbe, CountsAStatesChangeOnlyWhileAPressIsHandledAndNamesTheFocus) {
    test::ensureApp();
    Listening listening;
    ASSERT_NE(listening.probe, nullptr);
    QObject model;
    auto* state = new QAction(&model);  // a child of the model, as its states are
    listening.probe->watchStates(model);
    const auto counted = [] { return LiveProbe::screenMap()["pressChanges"].toInt(); };
    const int at = counted();
    state->setText(QStringLiteral("a tick"));
    EXPECT_EQ(counted(), at) << "a change outside a press counted";
    {
        const LiveProbe::PressScope press;
        state->setText(QStringLiteral("pressed"));
        state->setText(QStringLiteral("pressed"));  // no change, no signal
    }
    QJsonObject map = LiveProbe::screenMap();
    EXPECT_EQ(map["pressChanges"].toInt(), at + 1);
    EXPECT_EQ(map["pressChanged"].toString(), "QAction");
    {
        const LiveProbe::PressScope press;
        QGuiApplication::clipboard()->setText(QStringLiteral("copied by a press"));
    }
    EXPECT_EQ(counted(), at + 2) << "a copy to the clipboard was not counted";

    QWidget window;
    window.setGeometry(100, 80, 300, 100);
    auto* field = new QLineEdit(&window);
    field->setObjectName("field");
    field->setAccessibleName(QStringLiteral("Search devices"));
    field->setGeometry(10, 10, 200, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    map = LiveProbe::screenMap();
    const QJsonObject focus = map["focus"].toObject();
    EXPECT_EQ(focus["class"].toString(), "QLineEdit");
    EXPECT_EQ(focus["name"].toString(), "field");
    EXPECT_EQ(focus["accessible"].toString(), "Search devices");
    EXPECT_EQ(rectOf(focus), QRect(field->mapToGlobal(QPoint(0, 0)), field->size()));
}

}  // namespace
}  // namespace liveProbeTest
}  // namespace vantry
