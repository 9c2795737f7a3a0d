#include "live/LiveSession.h"

#include "live/XDriver.h"
#include "support/HostCover.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace vantry::live {

namespace fs = std::filesystem;

namespace {

void own(const fs::path& path, const LiveUser& user) {
    if (!user.separate) return;
    if (::lchown(path.c_str(), user.uid, user.gid) != 0) return;
    if (!fs::is_directory(fs::symlink_status(path))) return;
    for (const auto& entry : fs::recursive_directory_iterator(path))
        if (::lchown(entry.path().c_str(), user.uid, user.gid) != 0) return;
}

// What the user still runs while no check holds it was left by a check that
// was killed (a forked bus outlives it): it would read as this session's.
void endLeftovers(uid_t uid) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) == 0 && status.st_uid == uid) ::kill(std::stoi(name), SIGKILL);
    }
}

bool copyFile(const fs::path& from, const fs::path& to, fs::perms mode) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) return false;
    fs::permissions(to, mode, error);
    return !error;
}

// A file named in a sanitizer's options moves into the private folder,
// where the app's user can read it.
QString relocatedOptions(const QString& name, const fs::path& folder) {
    QString options = qEnvironmentVariable(name.toLatin1().constData());
    static const QString key = QStringLiteral("suppressions=");
    const qsizetype at = options.indexOf(key);
    if (at < 0) return options;
    const qsizetype start = at + key.size();
    qsizetype end = options.indexOf(':', start);
    if (end < 0) end = options.size();
    const fs::path file = options.mid(start, end - start).toStdString();
    const fs::path copy = folder / (name.toLower().toStdString() + ".supp");
    if (!copyFile(file, copy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read))
        return options;
    return options.replace(start, end - start, QString::fromStdString(copy.string()));
}

}  // namespace

LiveUser LiveUser::resolve(const std::string& name, std::string& problem) {
    LiveUser user;
    user.uid = ::geteuid();
    user.gid = ::getegid();
    if (user.uid != 0) {
        if (passwd* entry = ::getpwuid(user.uid)) user.name = entry->pw_name;
        return user;
    }
    // Checks started side by side may make their users at once: useradd
    // refuses while another holds the password file's lock, so try again.
    for (int attempt = 0; attempt < 20 && !::getpwnam(name.c_str()); ++attempt) {
        QProcess add;
        add.start("useradd", {"--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                              "--user-group", QString::fromStdString(name)});
        if (add.waitForFinished(30000) && add.exitCode() == 0) break;
        problem = "cannot make the user " + name + ": " + add.readAllStandardError().toStdString();
        QThread::msleep(250);
    }
    passwd* entry = ::getpwnam(name.c_str());
    if (!entry) {
        if (problem.empty()) problem = "no user " + name;
        return user;
    }
    problem.clear();
    user.uid = entry->pw_uid;
    user.gid = entry->pw_gid;
    user.name = name;
    user.separate = true;
    return user;
}

LiveSession::LiveSession(const fs::path& app, double slowness, LiveDisplay display, LiveScreen screen)
    : slowness_(slowness), kind_(display), screen_(screen) {
    if (!claimUser()) return;
    if (!makeFolders(app)) return;
    if (kind_ == LiveDisplay::x11) {
        display_.emplace(std::to_string(screen_.size.width()) + "x" + std::to_string(screen_.size.height()) + "x24");
        if (display_->name().empty()) {
            problem_ = "Xvfb did not start (scripts/bootstrap installs xvfb)";
            return;
        }
        if (!setFontResolution() || !startWindowManager()) return;
    } else if (!startCompositor()) {
        return;
    }
    if (!startBus()) return;
    startForkedBus();
    portal_.values["org.freedesktop.appearance"] = {{"color-scheme", 2u}, {"contrast", 0u}};
    portal_.values["org.gnome.desktop.interface"] = {{"enable-animations", true}};
    portalBus_ = std::make_unique<test::PortalBus>(busAddress_);
    if (!portalBus_->connected() || !portalBus_->publish(&portal_)) problem_ = "the portal stand-in could not take its name on the bus";
}

LiveSession::~LiveSession() {
    portalBus_.reset();
    if (forkedBusPid_ > 1) ::kill(forkedBusPid_, SIGTERM);
    for (QProcess* process : {&bus_, &systemBus_, &windowManager_, &compositor_}) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(3000)) process->kill();
        process->waitForFinished(3000);
    }
    std::error_code error;
    if (!root_.empty()) fs::remove_all(root_, error);
    if (userLock_ >= 0) ::close(userLock_);
}

bool LiveSession::claimUser() {
    if (::geteuid() != 0) {
        user_ = LiveUser::resolve({}, problem_);
        return problem_.empty();
    }
    // The first of vantry-live-s0, -s1, ... whose lock no running check
    // holds, in this tree or another; the lock goes when this process ends,
    // however it ends.
    for (int slot = 0; slot < kUserSlots; ++slot) {
        const std::string name = "vantry-live-s" + std::to_string(slot);
        const int lock = ::open(("/run/lock/" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0) break;
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            ::close(lock);
            continue;
        }
        userLock_ = lock;
        user_ = LiveUser::resolve(name, problem_);
        if (!problem_.empty()) return false;
        endLeftovers(user_.uid);
        return true;
    }
    problem_ = "no free user for the app: " + std::to_string(kUserSlots) + " checks run already, or /run/lock is closed";
    return false;
}

bool LiveSession::makeFolders(const fs::path& app) {
    char pattern[] = "/tmp/vantry-live-XXXXXX";
    if (!::mkdtemp(pattern)) {
        problem_ = "no private folder";
        return false;
    }
    root_ = pattern;
    std::error_code error;
    // Others may pass through to what is theirs (the app's user), not list it.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, error);
    fs::create_directories(root_ / "bin", error);
    fs::create_directories(root_ / "run", error);
    fs::create_directories(root_ / "wm", error);
    fs::permissions(root_ / "run", fs::perms::owner_all, error);
    own(root_ / "run", user_);
    // A sound client finding no server never starts one of its own.
    std::ofstream(soundClientConfig()) << "autospawn = no\n";
    const auto program = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                         fs::perms::others_exec;
    // The build tree may be closed to the app's user: it runs a copy.
    if (!copyFile(app, root_ / "bin/vantry", program)) {
        problem_ = "cannot copy " + app.string();
        return false;
    }
    for (const auto& entry : fs::directory_iterator(app.parent_path(), error))
        if (entry.path().extension() == ".so") copyFile(entry.path(), root_ / "bin" / entry.path().filename(), program);
    return true;
}

bool LiveSession::startWindowManager() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display_->name()));
    environment.insert("HOME", QString::fromStdString((root_ / "wm").string()));
    windowManager_.setProcessEnvironment(environment);
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.start("openbox", {"--sm-disable"});
    if (!windowManager_.waitForStarted(5000)) {
        problem_ = "openbox did not start (scripts/bootstrap installs it)";
        return false;
    }
    XDriver x(display_->name());
    QDeadlineTimer deadline(scaled(10000));
    while (!x.managed() && !deadline.hasExpired()) QThread::msleep(50);
    if (!x.managed()) problem_ = "openbox did not manage the screen";
    return problem_.empty();
}

namespace {

// Runs as the app's user: the compositor and its screenshooter share the
// user's runtime folder with the app.
void asUser(QProcess& process, const LiveUser& user) {
    process.setChildProcessModifier([user] {
        if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

QProcessEnvironment compositorEnvironment(const fs::path& root, const std::string& socket) {
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
    environment.insert("HOME", QString::fromStdString((root / "wm").string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "run").string()));
    if (!socket.empty()) environment.insert("WAYLAND_DISPLAY", QString::fromStdString(socket));
    return environment;
}

}  // namespace

bool LiveSession::startCompositor() {
    waylandSocket_ = "wayland-live";
    // --debug lets weston-screenshooter take the screen; the pixman renderer
    // gives it pixels to take (headless draws nothing by default).
    compositor_.setProcessEnvironment(compositorEnvironment(root_, {}));
    asUser(compositor_, user_);
    compositor_.setStandardOutputFile(QString::fromStdString((root_ / "weston.log").string()));
    compositor_.setStandardErrorFile(QString::fromStdString((root_ / "weston.log").string()), QIODevice::Append);
    compositor_.start("weston", {"--backend=headless-backend.so", "--use-pixman", "--width=1600", "--height=1000",
                                 "--idle-time=0", "--no-config", "--debug",
                                 QString::fromStdString("--socket=" + waylandSocket_)});
    if (!compositor_.waitForStarted(5000)) {
        problem_ = "weston did not start (scripts/bootstrap installs weston)";
        return false;
    }
    const fs::path socket = root_ / "run" / waylandSocket_;
    QDeadlineTimer deadline(scaled(10000));
    while (!fs::exists(socket) && !deadline.hasExpired() && compositor_.state() == QProcess::Running)
        compositor_.waitForFinished(50);
    if (!fs::exists(socket)) problem_ = "weston made no socket " + socket.string();
    return problem_.empty();
}

void LiveSession::runAsUser(QProcess& process) const { asUser(process, user_); }

void LiveSession::giveToUser(const fs::path& path) const { own(path, user_); }

bool LiveSession::runAsApp(QProcess& process, std::string& problem) const {
    test::HostCover cover;
    try {
        cover = test::planHostCover(systemRoot().string());
        test::coverSysfsClasses(cover, systemRoot().string(), {"power_supply", "hwmon"});
    } catch (const std::exception& failure) {
        problem = std::string("cannot plan the app's system of its own: ") + failure.what();
        return false;
    }
    process.setChildProcessModifier([user = user_, cover] {
        // Only the kernel is called here: the check's other threads may hold
        // any lock at the fork.
        if (const char* refused = test::enterHostCover(cover)) {
            static constexpr char kWhy[] = "live check: the app's system of its own: ";
            [[maybe_unused]] auto a = ::write(STDERR_FILENO, kWhy, sizeof kWhy - 1);
            [[maybe_unused]] auto b = ::write(STDERR_FILENO, refused, std::strlen(refused));
            [[maybe_unused]] auto c = ::write(STDERR_FILENO, "\n", 1);
            ::_exit(125);
        }
        if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        // Set after the user changes, which clears it: the app never outlives the check.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    return true;
}

QImage LiveSession::compositorScreenshot() {
    if (kind_ != LiveDisplay::wayland) return {};
    const fs::path folder = root_ / "shots";
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    own(folder, user_);
    QProcess shooter;
    shooter.setProcessEnvironment(compositorEnvironment(root_, waylandSocket_));
    shooter.setWorkingDirectory(QString::fromStdString(folder.string()));
    asUser(shooter, user_);
    shooter.setStandardOutputFile(QProcess::nullDevice());
    shooter.setStandardErrorFile(QProcess::nullDevice());
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(scaled(10000))) {
        shooter.kill();
        shooter.waitForFinished(2000);
        return {};
    }
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".png") return QImage(QString::fromStdString(entry.path().string()));
    return {};
}

void LiveSession::settle(int milliseconds) const {
    QDeadlineTimer deadline(scaled(milliseconds));
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// A bus at `socket` that the app's user may join as well as the check; its
// address, or empty when dbus-daemon did not start.
QString LiveSession::startSharedBus(QProcess& bus, const fs::path& socket) const {
    const fs::path config = root_ / (socket.filename().string() + ".conf");
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:path="
                          << socket.string()
                          << "</listen><auth>EXTERNAL</auth>"
                             "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bus.start("dbus-daemon", {"--nofork", "--print-address", QString::fromStdString("--config-file=" + config.string())});
    if (!bus.waitForStarted(5000) || !bus.waitForReadyRead(scaled(10000))) return {};
    ::chmod(socket.c_str(), 0666);
    return QString::fromUtf8(bus.readLine()).trimmed();
}

bool LiveSession::startBus() {
    busAddress_ = startSharedBus(bus_, root_ / "run/bus");
    if (busAddress_.isEmpty()) problem_ = "dbus-daemon did not start";
    return !busAddress_.isEmpty();
}

bool LiveSession::startSystemBus(std::string& problem) {
    if (!systemBusAddress_.isEmpty()) return true;
    systemBusAddress_ = startSharedBus(systemBus_, root_ / "run/system-bus");
    if (systemBusAddress_.isEmpty()) problem = "dbus-daemon did not start as the system bus";
    return !systemBusAddress_.isEmpty();
}

void LiveSession::stopSystemBus() {
    systemBusAddress_.clear();
    if (systemBus_.state() == QProcess::NotRunning) return;
    systemBus_.terminate();
    if (!systemBus_.waitForFinished(3000)) systemBus_.kill();
    systemBus_.waitForFinished(3000);
}

void LiveSession::startForkedBus() {
    QProcess bus;
    const LiveUser user = user_;
    bus.setChildProcessModifier([user] {
        if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
    });
    bus.setStandardErrorFile(QProcess::nullDevice());
    bus.start("dbus-daemon", {"--session", "--fork", "--print-pid=1",
                              QString::fromStdString("--address=unix:path=" + forkedBusSocket().string())});
    // The parent prints the listener's pid and leaves; the listener stays.
    if (!bus.waitForFinished(scaled(10000)) || bus.exitCode() != 0) return;
    forkedBusPid_ = static_cast<pid_t>(QString::fromUtf8(bus.readAllStandardOutput()).trimmed().toInt());
}

bool LiveSession::freshHome(const LiveFixture& fixture, std::string& problem) {
    std::error_code error;
    fs::remove_all(home(), error);
    if (!fixture.build(home(), problem)) return false;
    // A start in a package system of its own installs into it: the next
    // start finds it as it was made.
    fs::remove_all(systemRoot(), error);
    if (!LiveFixture::buildSystem(systemRoot(), problem)) return false;
    for (const auto& change : fixture.systemChanges) change(systemRoot());
    fs::permissions(home(), fs::perms::owner_all, error);
    own(home(), user_);
    fs::remove(probeSocket(), error);
    return true;
}

// Xft.dpi as a desktop sets it: in the root window's resources, which Qt
// reads for its font resolution.
bool LiveSession::setFontResolution() {
    if (screen_.dpi <= 0) return true;
    xcb_connection_t* c = display_->connect();
    if (!c) {
        problem_ = "cannot connect to the X server to set Xft.dpi";
        return false;
    }
    const std::string resources = "Xft.dpi:\t" + std::to_string(screen_.dpi) + "\n";
    xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(resources.size()), resources.data());
    xcb_flush(c);
    xcb_disconnect(c);
    return true;
}

void LiveSession::setDark(bool dark) {
    const uint scheme = dark ? 1u : 2u;
    portal_.values["org.freedesktop.appearance"]["color-scheme"] = scheme;
    if (portalBus_) portalBus_->change("org.freedesktop.appearance", "color-scheme", scheme);
}

QString LiveSession::program() const { return QString::fromStdString((root_ / "bin/vantry").string()); }

QProcessEnvironment LiveSession::environment() const {
    QProcessEnvironment environment;
    const QString home = QString::fromStdString(this->home().string());
    const QString run = QString::fromStdString((root_ / "run").string());
    environment.insert("HOME", home);
    environment.insert("USER", QString::fromStdString(user_.name));
    environment.insert("LOGNAME", QString::fromStdString(user_.name));
    environment.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
    environment.insert("LANG", "C.UTF-8");
    environment.insert("APT_CONFIG", QString::fromStdString(LiveFixture::aptConfig(this->home()).string()));
    if (kind_ == LiveDisplay::x11) {
        environment.insert("DISPLAY", QString::fromStdString(display_->name()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_SESSION_TYPE", "x11");
    } else {
        environment.insert("WAYLAND_DISPLAY", QString::fromStdString(waylandSocket_));
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.insert("XDG_SESSION_TYPE", "wayland");
        // Qt 6.4 draws its window frame only with an EGL buffer integration,
        // which loads Mesa's driver (leaking at exit, so the sanitizer build
        // fails). The lane checks the app's pages, not that frame.
        environment.insert(kWaylandFrameVariable, "1");
    }
    environment.insert("XDG_RUNTIME_DIR", run);
    // The first address is the one a client connects to; the forked bus
    // after it is the session's too, as the app reads the variable.
    QString address = busAddress_;
    if (forkedBusPid_ > 1) address += QString::fromStdString(";unix:path=" + forkedBusSocket().string());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
    // No system bus, or one of the session's own: nothing on this machine is asked to act.
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS",
                       systemBusAddress_.isEmpty() ? "unix:path=" + run + "/no-system-bus" : systemBusAddress_);
    // The session's own sound server, never this machine's (nor one spawned).
    environment.insert("PULSE_SERVER", QString::fromStdString("unix:" + soundSocket().string()));
    environment.insert("PULSE_CLIENTCONFIG", QString::fromStdString(soundClientConfig().string()));
    environment.insert("VANTRY_LIVE_PROBE", QString::fromStdString(probeSocket().string()));
    // Qt's warnings marked as such, so the check tells them from the app's log.
    environment.insert("QT_MESSAGE_PATTERN", QString::fromLatin1(kQtMessagePattern));
    // Freed memory is overwritten and handed out again at once, so a use
    // after free tends to crash even without the sanitizers.
    environment.insert("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:glibc.malloc.perturb=165");
    const fs::path runFolder = root_ / "run";
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        const QString options = relocatedOptions(name, root_);
        if (!options.isEmpty()) environment.insert(name, options);
    }
    return environment;
}

}  // namespace vantry::live
