#include "live/GnomeKeyboard.h"

#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/ScreenReading.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <fstream>

namespace vantry::live {

namespace fs = std::filesystem;

// The user's own repeat delay (375 ms) and interval (30 ms) in the home's
// dconf database, as GNOME keeps them.
void gnomeKeyboardKeys(const fs::path& home) {
    const fs::path keys = home / ".cache/vantry-live-dconf";
    fs::create_directories(keys);
    std::ofstream(keys / "keyboard") << "[org/gnome/desktop/peripherals/keyboard]\ndelay=uint32 375\n"
                                        "repeat-interval=uint32 30\n";
    fs::create_directories(home / ".config/dconf");
    QProcess::execute(QStringLiteral("dconf"), {QStringLiteral("compile"),
                                                QString::fromStdString((home / ".config/dconf/user").string()),
                                                QString::fromStdString(keys.string())});
    fs::remove_all(keys);
}

DconfWriter::DconfWriter(const LiveSession& session) : session_(session) {
    session.runAsUser(process_);
    process_.setProcessEnvironment(session.environment());
    process_.start(QStringLiteral("/usr/libexec/dconf-service"), {});
}

DconfWriter::~DconfWriter() {
    process_.kill();
    process_.waitForFinished(3000);
}

bool DconfWriter::started() {
    if (!process_.waitForStarted(5000)) return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < session_.scaled(5000) && process_.state() == QProcess::Running) {
        QProcess ask;
        session_.runAsUser(ask);
        ask.setProcessEnvironment(session_.environment());
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                   QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:ca.desrt.dconf")});
        if (ask.waitForFinished(3000) && ask.readAllStandardOutput().contains("boolean true")) return true;
        QThread::msleep(100);
    }
    return false;
}

bool gsettingsAsTheDesktop(const LiveSession& session, const QString& schema, const QString& key, const QString& value) {
    QProcess desktop;
    session.runAsUser(desktop);
    desktop.setProcessEnvironment(session.environment());
    desktop.start(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value});
    return desktop.waitForFinished(10000) && desktop.exitStatus() == QProcess::NormalExit && desktop.exitCode() == 0;
}

namespace {

bool textShown(const ScreenMap& map, const QString& part) {
    for (const auto& widget : map.widgets)
        if (widget.text.contains(part) || widget.accessible.contains(part)) return true;
    return false;
}

const MappedWidget* labelled(const ScreenMap& map, const QString& label) {
    for (const auto& widget : map.widgets)
        if (widget.enabled && (widget.label() == label || widget.accessible == label)) return &widget;
    return nullptr;
}

}  // namespace

// Keyboard on a GNOME session: the group is listed, shows the user's values
// by title with their unit and no key, and a step up lands in dconf (its
// writer started on the session bus, as the desktop starts it) and is read
// back before Changed by Vantry names it.
void gnomeKeyboardSteps(LiveRun& run) {
    auto fail = [&run](const std::string& detail) {
        run.report().fail({run.run(), "visit", detail, 1, run.ring().last(), {}});
    };
    DconfWriter writer(run.session());
    if (!writer.started()) return fail("dconf's writer did not take its name on the session bus within 5 s");
    if (!run.openPage(QStringLiteral("System"))) return;
    run.settle(1500);
    auto map = run.screen();
    const MappedWidget* group = map ? labelled(*map, QStringLiteral("Keyboard")) : nullptr;
    if (!group)
        return fail("the System page lists no Keyboard group on GNOME with its keys readable "
                    "(scripts/bootstrap installs gsettings-desktop-schemas and dconf)");
    run.click(*group);
    run.settle(1500);
    reading::keyboardWords(run, "the Keyboard settings on GNOME");
    run.shoot("variants/gnome-keyboard.png");
    map = run.screen();
    for (const char* shown : {"Delay until repeat: 375 ms", "Repeat rate: 30 ms"})
        if (map && !textShown(*map, QString::fromUtf8(shown)))
            fail(std::string("the Keyboard settings do not show \"") + shown + "\" of the user's own keys");
    const MappedWidget* up = map ? labelled(*map, QStringLiteral("Delay until repeat up")) : nullptr;
    if (!up) return fail("the Keyboard settings offer no step up of the delay");
    run.click(*up);
    run.settle(2500);
    map = run.screen();
    // A step is 10 ms, as the desktop counts.
    if (map && !textShown(*map, QStringLiteral("Delay until repeat: 385 ms")))
        fail("a step up of the delay was not read back as 385 ms");
    run.shoot("variants/gnome-keyboard-stepped.png");
    // The desktop (GNOME's own settings, another tool) changes a key Vantry
    // never changed while the settings show: they follow without a reopening.
    if (!gsettingsAsTheDesktop(run.session(), QStringLiteral("org.gnome.desktop.peripherals.keyboard"),
                               QStringLiteral("repeat-interval"), QStringLiteral("uint32 45")))
        return fail("gsettings could not set the repeat interval as the desktop would");
    bool followed = false;
    for (int waited = 0; waited <= 3000 && !followed; waited += 500) {
        run.settle(500);
        map = run.screen();
        followed = map && textShown(*map, QStringLiteral("Repeat rate: 45 ms"));
    }
    run.shoot("variants/gnome-keyboard-desktop-set.png");
    if (!followed) fail("the desktop set the repeat interval to 45 ms; 3 s later the Keyboard settings do not show it");
    // The System page again (its row, pressed while it shows a group, keeps
    // the group: another page first), then its ledger of changes.
    run.openPage(QStringLiteral("Overview"));
    run.settle(600);
    if (!run.openPage(QStringLiteral("System"))) return;
    run.settle(1500);
    run.shoot("variants/gnome-system.png");
    map = run.screen();
    const MappedWidget* ledger = map ? labelled(*map, QStringLiteral("Changed by Vantry")) : nullptr;
    if (!ledger) return fail("the System page offers no Changed by Vantry after a change on GNOME");
    run.click(*ledger);
    run.settle(1500);
    reading::keyboardWords(run, "Changed by Vantry on GNOME");
    map = run.screen();
    if (map && textShown(*map, QStringLiteral("Key repeat")))
        fail("Changed by Vantry did not open: the Keyboard settings are still shown");
    else if (map && !textShown(*map, QStringLiteral("Delay until repeat")))
        fail("Changed by Vantry does not name the delay stepped on GNOME by its title");
    else if (map && !textShown(*map, QStringLiteral("385 ms")))
        fail("Changed by Vantry does not give the delay's new value with its unit (385 ms)");
    run.shoot("variants/gnome-changed-by-vantry.png");
    // A file chooser shows hidden files (its Ctrl+H) with the Tools page
    // open: the switch follows as dconf tells, the page not opened again.
    if (!run.openPage(QStringLiteral("Tools"))) return;
    run.settle(1500);
    // A switch that is on is listed with its "Turn off".
    auto hiddenShown = [&] {
        const auto now = run.screen();
        return now && labelled(*now, QStringLiteral("Turn off Show hidden files")) != nullptr;
    };
    if (hiddenShown()) return fail("the Tools page says hidden files are shown before any file chooser showed them");
    if (!gsettingsAsTheDesktop(run.session(), QStringLiteral("org.gtk.Settings.FileChooser"), QStringLiteral("show-hidden"),
                               QStringLiteral("true")))
        return fail("gsettings could not set the file chooser's show-hidden as a file chooser would");
    bool shown = false;
    for (int waited = 0; waited <= 3000 && !shown; waited += 500) {
        run.settle(500);
        shown = hiddenShown();
    }
    run.shoot("variants/gnome-tools-hidden-files.png");
    if (!shown) fail("a file chooser showed hidden files; 3 s later the Tools page's switch does not say so");
}

}  // namespace vantry::live
