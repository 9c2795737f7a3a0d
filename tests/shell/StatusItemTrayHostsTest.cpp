// The status item in a real tray on a private X server and a private session
// bus: a StatusNotifierItem host (gtk-sni-tray-standalone beside
// status-notifier-watcher, Debian's haskell-gtk-sni-tray-utils and
// haskell-status-notifier-item-utils) and an XEmbed tray (Debian's trayer,
// on a ground it tints, which hands Qt a visual with alpha). A real click on
// the middle of the icon the tray draws, sent through the server, opens the
// popover: in trayer it once fell through the glyph's hollow middle. Then,
// with the popover shown, a right click on the icon and a Ctrl-click each
// close it and show the menu: the popup's grab once took those presses from
// the tray, and the popover only closed.
#include "app/DelegateHarness.h"
#include "platform/qt/SystemTrayStatusItemHost.h"
#include "app/views/PopoverContentView.h"
#include "app/views/PopoverWindow.h"
#include "app/views/StatusItemController.h"
#include "support/DesktopClients.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QCursor>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantry {
namespace statusItemTrayHostsTest {
namespace {

constexpr const char* kHostPidVariable = "VANTRY_TEST_TRAY_HOST_PID";
constexpr const char* kXEmbedVariable = "VANTRY_TEST_TRAY_XEMBED";
// Where the child writes each step it reached, one a line, for the parent's next click.
constexpr const char* kStepsVariable = "VANTRY_TEST_TRAY_STEPS";

// A tray host's programs, started in order with the display and bus given;
// each is ended with the scope.
class TrayHost {
public:
    struct Program {
        QString path;
        QStringList arguments;
    };
    TrayHost(std::vector<Program> programs, const std::string& display, const QString& bus) {
        // The desktop's own programs: the display, the bus and a home of their own.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(folder_.mkdir("home")));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
        for (const Program& program : programs) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            // Into a file: a tray that says much would block on a full pipe
            // nobody reads, midway through taking an icon in.
            const QString log = QString::fromStdString(folder_ / (std::to_string(processes_.size()) + ".log"));
            process->setStandardOutputFile(log);
            process->setStandardErrorFile(log, QIODevice::Append);
            logs_.push_back(log);
            process->start(program.path, program.arguments);
            started_ = process->waitForStarted(10000) && started_;
            processes_.push_back(std::move(process));
        }
    }
    ~TrayHost() {
        for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(3000)) (*it)->kill();
            (*it)->waitForFinished(3000);
        }
    }
    bool started() const { return started_; }
    // A program that has already ended: a tray host never ends by itself.
    bool anyEnded() const {
        for (const auto& process : processes_)
            if (process->state() == QProcess::NotRunning) return true;
        return false;
    }
    // The last program: the one that draws the tray.
    qint64 drawerPid() const { return processes_.empty() ? 0 : processes_.back()->processId(); }
    std::string output() const {
        std::string all;
        for (const QString& log : logs_) {
            QFile file(log);
            if (file.open(QIODevice::ReadOnly)) all += QString::fromLocal8Bit(file.read(4000)).toStdString();
        }
        return all;
    }

private:
    test::TempFolder folder_;
    std::vector<QString> logs_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    bool started_ = true;
};

bool sniHostRegistered(const QString& bus) {
    QDBusConnection connection = QDBusConnection::connectToBus(bus, QStringLiteral("tray-hosts-test"));
    bool registered = false;
    if (connection.isConnected()) {
        for (const QString& name : connection.interface()->registeredServiceNames().value())
            if (name.startsWith(QLatin1String("org.kde.StatusNotifierHost"))) registered = true;
        registered = registered && connection.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("tray-hosts-test"));
    return registered;
}

// A connection to the display, disconnected with the scope.
class Display {
public:
    explicit Display(const std::string& name) {
        connection_ = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
    }
    ~Display() {
        if (connection_) xcb_disconnect(connection_);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

private:
    xcb_connection_t* connection_ = nullptr;
};

// Whether an XEmbed tray manager owns screen 0's tray selection.
bool traySelectionOwned(const std::string& display) {
    const Display x(display);
    xcb_connection_t* c = x.get();
    if (!c) return false;
    auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, test::intern(c, "_NET_SYSTEM_TRAY_S0")), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

// The tray's own window on screen: the top-level that carries the host's
// pid, mapped and wider than a placeholder.
std::optional<QRect> windowOfPid(const std::string& display, std::uint32_t pid) {
    const Display x(display);
    xcb_connection_t* c = x.get();
    if (!c) return std::nullopt;
    const xcb_atom_t wmPid = test::intern(c, "_NET_WM_PID");
    std::vector<xcb_window_t> topLevels;
    if (auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, x.root()), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        topLevels.assign(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    for (const xcb_window_t window : topLevels) {
        auto* property =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool ours = property && xcb_get_property_value_length(property) == 4 &&
                          *static_cast<std::uint32_t*>(xcb_get_property_value(property)) == pid;
        std::free(property);
        if (!ours) continue;
        auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        std::optional<QRect> found;
        if (viewable && geometry && geometry->width > 20) {
            auto* at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, x.root(), 0, 0), nullptr);
            if (at) found = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
            std::free(at);
        }
        std::free(geometry);
        if (found) return found;
    }
    return std::nullopt;
}

// Where the tray drew something other than its own ground (the pixel at its
// far end): the icon.
std::optional<QRect> drawnIn(const std::string& display, const QRect& bar) {
    const Display x(display);
    xcb_connection_t* c = x.get();
    if (!c) return std::nullopt;
    auto* image = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.root(), static_cast<std::int16_t>(bar.x()),
                      static_cast<std::int16_t>(bar.y()), static_cast<std::uint16_t>(bar.width()),
                      static_cast<std::uint16_t>(bar.height()), ~0u),
        nullptr);
    if (!image) return std::nullopt;
    std::optional<QRect> drawn;
    // Depth 24 comes as 32 bits a pixel.
    if (xcb_get_image_data_length(image) == bar.width() * bar.height() * 4) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        const auto pixel = [&](int px, int py) { return pixels[py * bar.width() + px] & 0xffffff; };
        const std::uint32_t ground = pixel(bar.width() - 1, bar.height() / 2);
        QRect box;
        for (int py = 0; py < bar.height(); ++py)
            for (int px = 0; px < bar.width(); ++px)
                if (pixel(px, py) != ground) box |= QRect(px, py, 1, 1);
        if (!box.isEmpty()) drawn = box.translated(bar.topLeft());
    }
    std::free(image);
    return drawn;
}

// The keycode of Control_L on the server; 0 when it has none.
std::uint8_t controlKeycode(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
    if (!mapping) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int per = mapping->keysyms_per_keycode;
    std::uint8_t found = 0;
    for (int code = 0; per > 0 && code < count && !found; ++code)
        if (syms[code * per] == 0xffe3) found = static_cast<std::uint8_t>(setup->min_keycode + code);
    std::free(mapping);
    return found;
}

// A press and release of `button` at `at`, through the server, as a
// person's click comes, Control held through it when asked; each step
// reaches the server before the next.
void clickThroughServer(const std::string& display, const QPoint& at, std::uint8_t button = 1, bool control = false) {
    const Display x(display);
    xcb_connection_t* c = x.get();
    if (!c) return;
    const auto step = [c, root = x.root()](std::uint8_t type, std::uint8_t detail, QPoint to, int then) {
        xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(to.x()),
                            static_cast<std::int16_t>(to.y()), 0);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        std::this_thread::sleep_for(std::chrono::milliseconds(then));
    };
    const std::uint8_t key = control ? controlKeycode(c) : 0;
    step(XCB_MOTION_NOTIFY, 0, at, 150);
    if (key) step(XCB_KEY_PRESS, key, at, 40);
    step(XCB_BUTTON_PRESS, button, at, 60);
    step(XCB_BUTTON_RELEASE, button, at, key ? 40 : 0);
    if (key) step(XCB_KEY_RELEASE, key, at, 0);
}

// The steps the child has written.
QStringList stepsReached(const QString& file) {
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// In the child: a step reached, for the parent.
void reached(const char* step) {
    QFile file(qEnvironmentVariable(kStepsVariable));
    if (file.open(QIODevice::Append)) file.write(QByteArray(step) + '\n');
}

enum class Tray { statusNotifier, xembed };

// Runs the disabled test `inChild` on the display with the tray running,
// and clicks the icon once the tray draws it.
void runBesideHost(const std::string& inChild, Tray kind) {
    const std::vector<const char*> needed =
        kind == Tray::statusNotifier
            ? std::vector<const char*>{"/usr/bin/Xvfb", "/usr/bin/gtk-sni-tray-standalone", "/usr/bin/status-notifier-watcher"}
            : std::vector<const char*>{"/usr/bin/Xvfb", "/usr/bin/trayer"};
    for (const char* program : needed)
        ASSERT_TRUE(QFile::exists(QString::fromLatin1(program))) << program << " comes with scripts/bootstrap";
    test::VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "no private session bus";

    // A light bar, as the dark glyph a light desktop asks for is drawn on.
    const std::vector<TrayHost::Program> programs =
        kind == Tray::statusNotifier
            ? std::vector<TrayHost::Program>{{"/usr/bin/status-notifier-watcher", {}},
                                            {"/usr/bin/gtk-sni-tray-standalone",
                                             {"--top", "--beginning", "--size", "28", "--color", "#e8e8e8"}}}
            : std::vector<TrayHost::Program>{
                  {"/usr/bin/trayer",
                   {"--edge", "top", "--align", "left", "--widthtype", "percent", "--width", "100", "--heighttype",
                    "pixel", "--height", "28", "--transparent", "true", "--alpha", "0", "--tint", "0xe8e8e8"}}};
    // A host that ends at once (trayer once could not open a display that
    // answered a moment before, on a loaded machine) is started again; each
    // ended start's output is kept for the failure.
    std::unique_ptr<TrayHost> host;
    std::string endedStarts;
    bool ready = false;
    for (int attempt = 0; attempt < 3 && !ready; ++attempt) {
        xcb_connection_t* probe = display.connect();
        ASSERT_NE(probe, nullptr) << "the display " << display.name() << " takes no clients\n" << endedStarts;
        xcb_disconnect(probe);
        host = std::make_unique<TrayHost>(programs, display.name(), bus.address());
        ASSERT_TRUE(host->started()) << host->output();
        ready = test::pollUntil(
            [&] {
                return host->anyEnded() ||
                       (kind == Tray::statusNotifier ? sniHostRegistered(bus.address()) : traySelectionOwned(display.name()));
            },
            std::chrono::seconds(20));
        if (host->anyEnded()) {
            endedStarts += "start " + std::to_string(attempt + 1) + " ended at once: " + host->output() + "\n";
            ready = false;
        }
    }
    ASSERT_TRUE(ready) << "the host did not come up: " << endedStarts << host->output();
    TrayHost& tray = *host;

    QProcess child;
    // Into a file, read at the end: the child logs much, and a full pipe
    // would stall its event loop while this side waits for the tray.
    test::TempFolder folder;
    const QString childLog = QString::fromStdString(folder / "child.log");
    child.setStandardOutputFile(childLog);
    child.setStandardErrorFile(childLog, QIODevice::Append);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.name()));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QString::fromLatin1(kHostPidVariable), QString::number(tray.drawerPid()));
    if (kind == Tray::xembed) environment.insert(QString::fromLatin1(kXEmbedVariable), QStringLiteral("1"));
    const QString steps = QString::fromStdString(folder / "steps");
    environment.insert(QString::fromLatin1(kStepsVariable), steps);
    child.setProcessEnvironment(environment);
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QString::fromStdString("--gtest_filter=" + inChild)});
    ASSERT_TRUE(child.waitForStarted(10000));
    // Where to click: where the host drew something other than its ground.
    const auto pid = static_cast<std::uint32_t>(tray.drawerPid());
    std::optional<QRect> icon;
    const bool drawn = test::pollUntil(
        [&] {
            const auto bar = windowOfPid(display.name(), pid);
            return bar && (icon = drawnIn(display.name(), *bar)).has_value();
        },
        std::chrono::seconds(30));
    if (drawn) {
        // Each click once the child has reached the step before it.
        const struct {
            const char* after;
            std::uint8_t button;
            bool control;
        } clicks[] = {{nullptr, 1, false}, {"popover shown", 3, false}, {"menu over the popover", 1, false},
                      {"popover shown again", 1, true}};
        for (const auto& next : clicks) {
            if (next.after && !test::pollUntil([&] { return stepsReached(steps).contains(QLatin1String(next.after)); },
                                               std::chrono::seconds(30)))
                break;
            clickThroughServer(display.name(), icon->center(), next.button, next.control);
        }
    }
    const bool finished = child.waitForFinished(60000);
    QFile logged(childLog);
    const std::string output = logged.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(logged.readAll()).toStdString() : "";
    ASSERT_TRUE(drawn) << "the host never drew the item\n" << output << tray.output();
    ASSERT_TRUE(finished) << inChild << "\n" << output;
    EXPECT_EQ(child.exitCode(), 0) << output << "\n" << tray.output();
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(StatusItemTrayHosts, AClickOnTheIconInAStatusNotifierHostOpensThePopover) {
    runBesideHost("StatusItemTrayHosts.DISABLED_AClickOnTheHostsIconOpensThePopover", Tray::statusNotifier);
}

TEST(StatusItemTrayHosts, AClickOnTheMiddleOfTheIconInAnXEmbedTrayOpensThePopover) {
    runBesideHost("StatusItemTrayHosts.DISABLED_AClickOnTheHostsIconOpensThePopover", Tray::xembed);
}

// In the child, on the display beside the host its parent started; the
// parent clicks the icon once the host draws it.
TEST(StatusItemTrayHosts, DISABLED_AClickOnTheHostsIconOpensThePopover) {
    const QString hostPid = qEnvironmentVariable(kHostPidVariable);
    ASSERT_FALSE(hostPid.isEmpty()) << "runs beside a tray host only";
    test::ensureApp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::DelegateHarness harness;
    auto made = std::make_unique<SystemTrayStatusItemHost>();
    SystemTrayStatusItemHost* tray = made.get();
    std::vector<StatusItemHost::Click> clicks;
    QObject::connect(tray, &StatusItemHost::activated, [&clicks](StatusItemHost::Click click) { clicks.push_back(click); });
    StatusItemController controller(*harness.delegate, std::move(made));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tray->available(); }, 15000)) << "no tray for the item";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clicks.empty(); }, 45000)) << "the host passed on no click";
    EXPECT_EQ(clicks.front(), StatusItemHost::Click::trigger);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isPopoverShown(); }, 10000))
        << "the click on the icon opened no popover";

    const auto bar = windowOfPid(qEnvironmentVariable("DISPLAY").toStdString(), hostPid.toUInt());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->contains(QCursor::pos()));
    const QRect popover = controller.popover()->frameGeometry();
    if (qEnvironmentVariableIsSet(kXEmbedVariable)) {
        // The icon is a window of the app's own inside the tray: the popover
        // hangs below it.
        const QRect icon = tray->anchorRect();
        ASSERT_FALSE(icon.isEmpty());
        EXPECT_TRUE(icon.contains(QCursor::pos()));
        EXPECT_GE(popover.top(), icon.bottom());
        EXPECT_LE(popover.top(), icon.bottom() + PopoverWindow::kAnchorGap + 2);
    } else {
        // The host says nothing of where it drew the item: the popover hangs
        // from the pointer, which is on the host's bar.
        EXPECT_TRUE(tray->anchorRect().isEmpty());
        EXPECT_GE(popover.top(), QCursor::pos().y());
        EXPECT_LE(popover.top(), QCursor::pos().y() + PopoverWindow::kAnchorGap + 2);
    }
    ASSERT_TRUE(controller.popover()->content());
    auto* content = controller.popover()->content()->findChild<PopoverContentView*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->face(), Phase::overview);
    EXPECT_TRUE(harness.model().popoverVisible);

    // A right click on the icon, then a Ctrl-click, each with the popover
    // shown: it closes and the menu shows.
    QMenu* menu = controller.menu();
    const char* ways[] = {"a right click", "a Ctrl-click"};
    for (const char* way : ways) {
        reached(way == ways[0] ? "popover shown" : "popover shown again");
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 20000)) << way << " showed no menu";
        EXPECT_FALSE(controller.isPopoverShown()) << way << " left the popover open";
        EXPECT_FALSE(harness.model().popoverVisible);
        menu->hide();
        if (way == ways[1]) break;
        reached("menu over the popover");
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isPopoverShown(); }, 20000))
            << "after the menu, a click on the icon opened no popover";
    }
}

}  // namespace
}  // namespace statusItemTrayHostsTest
}  // namespace vantry
