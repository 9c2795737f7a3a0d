/*
 * Builds six screens of system settings pages, each set under a toolbar and backed by real
 * services that run their commands inside a temporary folder. The screen list holds only builder
 * functions, so no folder, schema or setting is made until a screen is built. The first builder to
 * reach underToolbar creates the one shared Scene, whose constructor prepares the private desktop
 * and writes a few settings. Later builders reuse that Scene and so see the same settings and
 * ledger. A builder makes its page, gives it the services through underToolbar, and only then
 * starts the page's read or rebuild.
 */
#include "gallery/SystemScreens.h"

#include "model/services/AppServices.h"
#include "platform/CommandRunner.h"
#include "tweaks/services/SystemServices.h"
#include "tweaks/views/DesktopSystemView.h"
#include "tweaks/views/DialogSettingsPage.h"
#include "tweaks/views/DockSettingsPage.h"
#include "tweaks/views/FinderSettingsPage.h"
#include "tweaks/views/KeyboardSettingsPage.h"
#include "tweaks/views/SystemLedgerPage.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChromeBar.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

namespace vantry {

namespace {

constexpr QSize kPageSize{1080, 720};

// A value of a D-Bus address: what the address syntax does not allow as
// it stands is written as %XX.
std::string addressValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // The byte has to be unsigned: std::isalnum takes no negative values but EOF, and the shifts
    // below must give an index from 0 to 15.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || std::strchr("-_/.*", c)) {
            escaped.push_back(static_cast<char>(c));
        } else {
            // The high half of the byte comes first, then the low half. A space is 0x20, so
            // "/tmp/a b" becomes "/tmp/a%20b".
            escaped += {'%', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    return escaped;
}

// A dconf database of the gallery's own. Tools run through `env` with its
// folders, and gsettings on a message bus of its own for that one run
// (dbus-run-session), so the gallery's environment and the desktop around
// it are never touched and no bus outlives the run. The bus listens in the
// run folder and starts only dconf's service, named by a file of its own,
// so it reads no bus configuration of the machine and writes nothing
// outside the gallery's temporary folder.
class PrivateDesktop final : public CommandRunner {
public:
    // Lays out the folder before any command runs: run() only passes these paths on and creates
    // none of them.
    PrivateDesktop() {
        config_ = folder_.filePath("config").toStdString();
        runtime_ = folder_.filePath("run").toStdString();
        QDir().mkpath(QString::fromStdString(config_));
        QDir().mkpath(QString::fromStdString(runtime_));
        // A runtime directory must belong to its user alone, with access mode 0700, under the XDG
        // rules for XDG_RUNTIME_DIR.
        QFile::setPermissions(QString::fromStdString(runtime_),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString services = folder_.filePath("services");
        QDir().mkpath(services);
        writeText(services + "/ca.desrt.dconf.service",
                  "[D-BUS Service]\nName=ca.desrt.dconf\nExec=/usr/libexec/dconf-service\n");
        busConfig_ = folder_.filePath("session.conf").toStdString();
        // Both values go through a single arg() call, which fills %1 and %2 in one pass. Chained
        // calls would scan the first value again and could take a "%20" written by addressValue
        // for a place marker. The HTML escaping keeps characters such as & in a path from breaking
        // the XML.
        writeText(QString::fromStdString(busConfig_),
                  QStringLiteral("<busconfig>\n<type>session</type>\n<keep_umask/>\n<listen>unix:dir=%1</listen>\n"
                                 "<auth>EXTERNAL</auth>\n<servicedir>%2</servicedir>\n<policy context=\"default\">\n"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/>\n<allow eavesdrop=\"true\"/>\n"
                                 "<allow own=\"*\"/>\n</policy>\n</busconfig>\n")
                      .arg(QString::fromStdString(addressValue(runtime_)).toHtmlEscaped(), services.toHtmlEscaped()));
        // The dock's and the file manager's schemas from the test data, compiled for this run.
        schemas_ = folder_.filePath("schemas").toStdString();
        QDir().mkpath(QString::fromStdString(schemas_));
        // The result is not looked at, so a failed compile does not stop the construction; the
        // schema folder then just lacks the compiled file.
        runCommand("/usr/bin/glib-compile-schemas", {"--targetdir=" + schemas_, VANTRY_GALLERY_SCHEMAS});
    }

    // Builds one command line for env: the assignments, then the bus wrapper if there is one, then
    // the tool with its arguments. A call of "/usr/bin/gsettings" with "get" ends as env, three
    // assignments, dbus-run-session with its two options, "--", "/usr/bin/gsettings", "get". The
    // timeout covers that whole chain, the start of the bus included.
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeoutSeconds) override {
        std::vector<std::string> wrapped{"XDG_CONFIG_HOME=" + config_, "XDG_RUNTIME_DIR=" + runtime_,
                                         "GSETTINGS_SCHEMA_DIR=" + schemas_};
        // The test wants a path ending in "/gsettings"; a bare "gsettings" would run without the
        // private bus. The closing "--" keeps the tool's own options from being read as options of
        // dbus-run-session.
        if (executable.ends_with("/gsettings"))
            wrapped.insert(wrapped.end(), {"/usr/bin/dbus-run-session", "--dbus-daemon=/usr/bin/dbus-daemon",
                                           "--config-file=" + busConfig_, "--"});
        wrapped.push_back(executable);
        wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
        return runCommand("/usr/bin/env", wrapped, timeoutSeconds);
    }

    // Only names a place inside the temporary folder and creates no file, so a ledger written
    // there goes away with the folder.
    std::string ledgerPath() const { return folder_.filePath("system-ledger.json").toStdString(); }

private:
    // Replaces what the file held. If it cannot be opened, nothing is written and the caller gets
    // no sign of it.
    static void writeText(const QString& path, const QString& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
    }

    // Removes the folder and all its contents when destroyed, so this object has to outlive the
    // commands and services that use its paths.
    QTemporaryDir folder_;
    std::string busConfig_;
    std::string config_;
    std::string runtime_;
    std::string schemas_;
};

// The services over the private desktop, with three keyboard changes made
// through them so the ledger holds three entries.
struct Scene {
    // The member order matters: the constructor builds the system over this desktop, and services
    // holds plain pointers into the system. Destruction runs the other way, so the desktop goes
    // last.
    std::shared_ptr<PrivateDesktop> desktop = std::make_shared<PrivateDesktop>();
    std::unique_ptr<SystemServices> system;
    AppServices services;

    Scene() {
        SystemServices::Parts parts;
        parts.commands = desktop;
        parts.ledgerPath = desktop->ledgerPath();
        parts.family = DesktopFamily::gnome;
        // No shell runs here: the dock extension counts as on.
        parts.dockRunning = [] { return true; };
        system = std::make_unique<SystemServices>(std::move(parts));
        // These pointers own nothing. They stay good because the system sits on the heap and is
        // not replaced after this point.
        services.systemTweaks = &system->tweaks();
        services.keyboardSettings = &system->keyboard();
        services.dockSettings = &system->dock();
        services.finderSettings = &system->finder();
        services.dialogSettings = &system->dialogs();
        services.screenshots = &system->screenshots();
        // Each waitFor runs an event loop until its task is done, so the writes happen one after
        // another and are finished before a page reads them. The dock's write comes first, then
        // the three for the keyboard.
        QCoro::waitFor(system->dock().setRevealSpeed(DockRevealSpeed::fast));
        QCoro::waitFor(system->keyboard().set(KeyboardKey::initialKeyRepeat(), PreferenceValue::integer(90)));
        QCoro::waitFor(system->keyboard().set(KeyboardKey::keyRepeat(), PreferenceValue::integer(25)));
        QCoro::waitFor(system->keyboard().set(KeyboardKey::pressAndHold(), PreferenceValue::boolean(false)));
    }
};

Scene& scene() {
    // Made on the first call and kept until the program ends, so the setup and its writes run
    // once, not once per screen.
    static Scene made;
    return made;
}

// Waits (a few seconds at most) for a page's read to be shown.
template <class Page, class Signal>
void settle(Page* page, Signal signal, const std::function<void()>& start) {
    // The page's signal and the timer both end the same loop, whichever comes first, so a read
    // that never reports back costs 5000 ms and the page is taken as it stands. Quitting counts
    // only while the loop runs, so the signal is expected after start() has returned. The timer is
    // tied to the loop and cannot fire once the loop is gone.
    QEventLoop loop;
    QObject::connect(page, signal, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    start();
    loop.exec();
}

// Returns a holder that owns the bar and the page through its layout, so deleting the holder frees
// both.
QWidget* underToolbar(QWidget* page, const QString& title) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageChromeBar;
    bar->setTitle(title);
    // Has to come before the caller's refresh, reload or rebuild, since this is where the page is
    // given its services. The first call also builds the shared scene.
    KitEnvironment::setOverrides(page, EnvironmentOverrides{.reduceMotion = true, .services = &scene().services});
    bar->setPage(page);
    column->addWidget(bar);
    column->addWidget(page, 1);
    return holder;
}

}  // namespace

std::vector<Screen> systemScreens() {
    std::vector<Screen> screens;
    screens.push_back({"system-page",
                       [] {
                           auto* page = new DesktopSystemView([](std::optional<SystemGroup>) {});
                           QWidget* holder = underToolbar(page, QStringLiteral("System"));
                           settle(page, &DesktopSystemView::refreshed, [page] { page->refresh(); });
                           return holder;
                       },
                       kPageSize});
    screens.push_back({"system-keyboard",
                       [] {
                           auto* page = new KeyboardSettingsPage({});
                           QWidget* holder = underToolbar(page, QStringLiteral("Keyboard"));
                           settle(page, &KeyboardSettingsPage::reloaded, [page] { page->reload(); });
                           return holder;
                       },
                       kPageSize});
    screens.push_back({"system-dock",
                       [] {
                           // The signal awaited here is declared in the base class
                           // SystemGroupPage, which is why settle takes the page type and the
                           // signal type separately.
                           auto* page = new DockSettingsPage({});
                           QWidget* holder = underToolbar(page, QStringLiteral("Panel or dock"));
                           settle(page, &SystemGroupPage::reloaded, [page] { page->reload(); });
                           return holder;
                       },
                       kPageSize});
    screens.push_back({"system-files",
                       [] {
                           auto* page = new FinderSettingsPage({});
                           QWidget* holder = underToolbar(page, QStringLiteral("Files"));
                           settle(page, &SystemGroupPage::reloaded, [page] { page->reload(); });
                           return holder;
                       },
                       kPageSize});
    screens.push_back({"system-windows",
                       [] {
                           auto* page = new DialogSettingsPage({});
                           QWidget* holder = underToolbar(page, QStringLiteral("Windows and dialogs"));
                           settle(page, &SystemGroupPage::reloaded, [page] { page->reload(); });
                           return holder;
                       },
                       kPageSize});
    screens.push_back({"system-ledger",
                       [] {
                           auto* page = new SystemLedgerPage({});
                           QWidget* holder = underToolbar(page, QStringLiteral("Changed by Vantry"));
                           // Runs directly, with no settle around it: the scene's writes were
                           // already complete when underToolbar returned.
                           page->rebuild();
                           return holder;
                       },
                       kPageSize});
    return screens;
}

}  // namespace vantry
