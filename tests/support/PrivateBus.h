#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace vantry::test {

// A service the bus starts when its name is first asked for.
struct BusService {
    std::string name;
    std::string program;
};

// dconf's own service, which gsettings writes through.
inline BusService dconfBusService() { return {"ca.desrt.dconf", "/usr/libexec/dconf-service"}; }

// A private message bus for a test, gone with it, its folder in /tmp (the
// bus's settings and socket) included; no address when dbus-daemon is not
// installed or does not start. It starts no service of this machine's
// (the session's standard service folders are not its own, so a portal or
// a flatpak service installed here never answers): only the `services`
// the test names, and what the test puts on it.
class PrivateBus {
public:
    explicit PrivateBus(const std::vector<BusService>& services = {}) {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) return;
        char pattern[] = "/tmp/vantry-bus-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        folder_ = pattern;
        std::string serviceFolder;
        if (!services.empty()) {
            std::error_code error;
            std::filesystem::create_directory(folder_ + "/services", error);
            serviceFolder = "<servicedir>" + folder_ + "/services</servicedir>";
            for (const BusService& service : services)
                std::ofstream(folder_ + "/services/" + service.name + ".service")
                    << "[D-BUS Service]\nName=" << service.name << "\nExec=" << service.program << "\n";
        }
        const std::string config = folder_ + "/bus.conf";
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:dir="
                              << folder_ << "</listen><auth>EXTERNAL</auth>" << serviceFolder
                              << "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        daemon_.start("dbus-daemon", {"--nofork", "--print-address=1", QString::fromStdString("--config-file=" + config)});
        if (!daemon_.waitForReadyRead(10000)) return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(5000)) {
                daemon_.kill();
                daemon_.waitForFinished(5000);
            }
        }
        // A daemon ended by a signal before its handlers were set, or
        // killed, leaves its socket file behind: it goes with the folder.
        std::error_code error;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

private:
    std::string folder_;
    QProcess daemon_;
    QString address_;
};

}  // namespace vantry::test
