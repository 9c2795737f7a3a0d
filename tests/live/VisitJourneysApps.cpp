// The journeys of the figures a user checks first against the Linux tools
// they trust, as a person meets them on the real display:
// - shell loops at full tilt, started as the app's user: the Overview's
//   Speed card names the program /proc names for them, and Checkup's Running
//   now never says "Nothing";
// - a listener started after launch: the development-ports tool offers its
//   port within 2 s of being opened;
// - the memory diagnosis Settings copies: its lines add up to /proc/meminfo's
//   MemTotal;
// - (in a package system of its own, root only) an app whose package depends
//   on a runtime package installed as a dependency: its size on the Installed
//   page is what apt-get says removing the two frees, and apt-get's own
//   simulation says the runtime goes with it; its uninstall review lists the
//   two packages, each with dpkg's size of it.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"
#include "live/XDriver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const QString kPackagedApp = QStringLiteral("Tall Runtime Fixture");

void fail(LiveRun& run, const std::string& journey, const std::string& detail) {
    run.report().fail({run.run(), "journey: " + journey, detail, 1, run.ring().last(), {}});
}

using visitReading::find;
using visitReading::shownTexts;

std::optional<ScreenMap> waitFor(LiveRun& run, const std::function<bool(const ScreenMap&)>& done, int milliseconds,
                                 int step = 400) {
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        auto map = run.screen();
        if (!map || done(*map) || Clock::now() >= until) return map;
        run.settle(step);
    }
}

bool showsText(const ScreenMap& map, const std::function<bool(const QString&)>& wanted) {
    const QStringList texts = shownTexts(map);
    return std::any_of(texts.begin(), texts.end(), wanted);
}

// A program run as the app's user, its output nowhere; its pid, or 0. It is
// the check's child, so the check ends it. `nice` below 0 (root only) keeps
// it at its share of a core on a machine other work keeps busy.
pid_t startAsAppUser(const LiveSession& session, std::vector<std::string> command, int nice = 0) {
    const LiveUser user = session.user();
    const pid_t child = ::fork();
    if (child < 0) return 0;
    if (child == 0) {
        if (nice != 0) (void)::setpriority(PRIO_PROCESS, 0, nice);
        if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::close_range(3, ~0U, 0);
        std::string home = "HOME=" + session.home().string();
        std::string path = "PATH=/usr/bin:/bin";
        char* envp[] = {home.data(), path.data(), nullptr};
        std::vector<char*> argv;
        for (auto& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execve(argv.front(), argv.data(), envp);
        ::_exit(127);
    }
    return child;
}

void end(pid_t pid) {
    if (pid <= 1) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// The program /proc names for a pid, by its file name.
std::string programOf(pid_t pid) {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).filename().string();
}

// The processor time a process has used, as /proc counts it, in seconds.
double cpuSeconds(pid_t pid) {
    auto ticks = [pid] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) return 0.0;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int index = 3; rest >> field; ++index) {
            if (index == 14) utime = std::stod(field);
            if (index == 15) {
                stime = std::stod(field);
                break;
            }
        }
        return utime + stime;
    };
    return ticks() / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The share of one core it used over a second.
double cpuOf(pid_t pid) {
    const double before = cpuSeconds(pid);
    const auto started = Clock::now();
    ::usleep(1'000'000);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return (cpuSeconds(pid) - before) / seconds * 100.0;
}

// Shell loops at 100 % of a core each: named on the Overview's Speed card, and
// Checkup's Running now is not "Nothing".
void busyCore(LiveRun& run, const std::string& folder, bool withCheckup) {
    // Four of them, one group of one program: on a machine others share, a
    // busy process of theirs never outranks it.
    std::vector<pid_t> loops;
    for (int index = 0; index < 4; ++index)
        loops.push_back(startAsAppUser(run.session(), {"/bin/sh", "-c", "while :; do :; done"}, -10));
    if (!run.need(std::ranges::all_of(loops, [](pid_t pid) { return pid > 0; }), "the shell loops could not be started")) {
        for (pid_t pid : loops) end(pid);
        return;
    }
    const pid_t loop = loops.front();
    run.settle(300);
    const std::string program = programOf(loop);
    // A machine others keep busy may give the loop its core only after a
    // while: measured each second until it holds half a core, for at most 20 s.
    double load = 0;
    for (int second = 0; second < 20 && load < 50; ++second) load = cpuOf(loop);
    std::printf("live: journeys: the loop (%s, pid %d) uses %.0f%% of a core as /proc counts it\n", program.c_str(), loop,
                load);
    if (load < 50) fail(run, "busy core", "the loop got only " + std::to_string(load) + "% of a core in 20 s; the machine is too busy");
    const QString name = QString::fromStdString(program);
    if (run.openPage(QStringLiteral("Overview"))) {
        // Two process scans measure it; the board follows each.
        auto named = [&](const ScreenMap& map) {
            return showsText(map, [&](const QString& text) {
                return text.contains(name) && text.contains(QStringLiteral("is keeping the processor busy"));
            });
        };
        const double atStart = cpuSeconds(loop);
        const auto waitStarted = Clock::now();
        auto map = waitFor(run, named, 60000, 1000);
        const double overWait = (cpuSeconds(loop) - atStart) /
                                std::max(0.001, std::chrono::duration<double>(Clock::now() - waitStarted).count()) * 100;
        if (map && named(*map)) {
            // The card below the fold, in view for the picture.
            if (const MappedWindow* window = map->mainWindow()) {
                for (int notch = 0; notch < 4; ++notch) run.clickAt(window->rect.center(), "scroll down", 20, 5);
                run.settle(600);
            }
        }
        run.shoot(folder + "overview-busy-core.png");
        if (!map || !named(*map))
            fail(run, "busy core", "the Overview's Speed card does not name " + program + " keeping a core busy (it used " +
                                       std::to_string(static_cast<int>(overWait)) + "% of a core meanwhile)");
    }
    if (withCheckup && run.openPage(QStringLiteral("Checkup"))) {
        // The first run of the checkup, or one asked for now.
        // Its card of that title, not the sidebar's page of the same name.
        auto ran = [](const ScreenMap& map) {
            return find(map, [](const MappedWidget& widget) {
                       return widget.className != QStringLiteral("vantry::SidebarRow") &&
                              (widget.text == QStringLiteral("Running now") ||
                               widget.accessible.startsWith(QStringLiteral("Running now")));
                   }) != nullptr;
        };
        auto map = waitFor(run, ran, 4000);
        if (map && !ran(*map)) {
            run.press(QStringLiteral("Run Checkup"));
            map = waitFor(run, ran, 60000, 1000);
        }
        // Its value ("dash, 99%") or its sentence, which names the program and its share of a core.
        const std::regex busyValue("\\b" + program + "\\b.*[0-9]+%");
        auto saysBusy = [&](const ScreenMap& target) {
            return showsText(target, [&](const QString& text) { return std::regex_search(text.toStdString(), busyValue); });
        };
        // It names the busiest process it saw: the loop, or another as busy on a shared machine.
        auto namesABusyProgram = [&](const ScreenMap& target) {
            return saysBusy(target) || showsText(target, [](const QString& text) {
                       return text.contains(QStringLiteral("of one processor core"));
                   });
        };
        if (map && ran(*map)) map = waitFor(run, saysBusy, 8000, 800);
        // A checkup that ran before the loops got their cores reads the
        // machine as it was then: run again, it reads them, in its own time.
        if (map && ran(*map) && !namesABusyProgram(*map) && run.press(QStringLiteral("Run Checkup"))) {
            map = waitFor(run, [&](const ScreenMap& target) { return ran(target) && namesABusyProgram(target); }, 60000,
                          1000);
        }
        run.shoot(folder + "checkup-busy-core.png");
        if (!map || !ran(*map)) {
            fail(run, "busy core", "Checkup showed no Running now");
        } else {
            for (const char* nothing : {"nothing is holding this computer back", "not running anything in the background"}) {
                if (showsText(*map, [&](const QString& text) { return text.contains(QString::fromUtf8(nothing)); }))
                    fail(run, "busy core", std::string("Checkup's Running now says \"") + nothing + "\" with " + program +
                                               " at " + std::to_string(static_cast<int>(load)) + "%");
            }
            if (!namesABusyProgram(*map)) fail(run, "busy core", "Checkup's Running now names no program keeping a core busy");
        }
    }
    for (pid_t pid : loops) end(pid);
}

// A port nothing listens on now.
int freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0) ::close(probe);
    return port;
}

bool listening(int port) {
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = client >= 0 && ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (client >= 0) ::close(client);
    return connected;
}

// A development server started after launch is offered within 2 s of
// opening the ports tool, which says that it looks.
void portsAfterLaunch(LiveRun& run, const std::string& folder) {
    if (!run.openPage(QStringLiteral("Tools"))) return;
    run.settle(800);
    const int port = freePort();
    const pid_t server = startAsAppUser(
        run.session(), {"/usr/bin/python3", "-m", "http.server", std::to_string(port), "--bind", "127.0.0.1"});
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (server > 0 && !listening(port) && Clock::now() < until) ::usleep(50'000);
    if (!run.need(server > 0 && listening(port), "the development server did not listen on port " + std::to_string(port))) {
        end(server);
        return;
    }
    const QString offered = QStringLiteral("Stop :%1").arg(port);
    auto offers = [&](const ScreenMap& map) {
        return find(map, [&](const MappedWidget& widget) {
                   return widget.text.startsWith(offered) || widget.accessible.startsWith(offered);
               }) != nullptr;
    };
    bool looked = false;
    const auto pressed = Clock::now();
    if (run.press(QStringLiteral("See what is listening"))) {
        auto map = waitFor(
            run,
            [&](const ScreenMap& shown) {
                looked = looked || showsText(shown, [](const QString& text) { return text.startsWith(QStringLiteral("Looking")); });
                return offers(shown);
            },
            2000, 100);
        const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
        run.shoot(folder + "ports-after-launch.png");
        if (!map || !offers(*map)) {
            fail(run, "ports", "the ports menu does not offer port " + std::to_string(port) + " 2 s after it opened: " +
                                   (map ? shownTexts(*map).join(QStringLiteral(" | ")).toStdString() : std::string("no screen")));
        } else {
            std::printf("live: journeys: port %d offered %.1f s after the tool opened%s\n", port, seconds,
                        looked ? ", having said it looks" : "");
        }
        run.key(keysym::escape, "Escape");
        run.settle(400);
    }
    end(server);
}

// The figures after the labels of the diagnosis's "Where your … is going" lines.
std::optional<double> figureAfter(const std::string& text, const std::string& label) {
    const std::regex line("\\n  " + label + " +([0-9.,]+) (GB|MB|kB|KB|bytes?)");
    std::smatch found;
    if (!std::regex_search(text, found, line)) return std::nullopt;
    std::string figure = found[1];
    std::erase(figure, ',');
    const double value = std::stod(figure);
    const std::string unit = found[2];
    if (unit == "GB") return value;
    if (unit == "MB") return value / 1e3;
    if (unit == "bytes" || unit == "byte") return value / 1e9;
    return value / 1e6;
}

std::optional<double> memTotalKiB() {
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);)
        if (line.starts_with("MemTotal:")) return std::stod(line.substr(9));
    return std::nullopt;
}

// The diagnosis Settings copies: its five lines add up to MemTotal.
void memoryAddsUp(LiveRun& run, const std::string& folder) {
    auto before = run.screen();
    if (!before) return;
    run.key(',', "Ctrl+,", {keysym::control});
    run.settle(900);
    auto tab = run.screen();
    const MappedWidget* general = tab ? find(*tab, [](const MappedWidget& widget) {
        return widget.className == QStringLiteral("vantry::SettingsTabButton") && widget.label() == QStringLiteral("General");
    })
                                      : nullptr;
    if (!run.need(general, "no Settings tab General after Ctrl+,")) return;
    run.click(*general);
    run.settle(600);
    if (run.press(QStringLiteral("Copy diagnosis"))) {
        run.settle(600);
        run.shoot(folder + "settings-memory-diagnosis.png");
        const auto copied = run.x().clipboardText();
        const auto total = memTotalKiB();
        if (!copied || copied->empty()) {
            fail(run, "memory", "Copy diagnosis put no text on the clipboard");
        } else if (total) {
            // The text's gigabytes: decimal, or the 2^30 ones of a reading held so.
            std::smatch where;
            const bool headed = std::regex_search(*copied, where, std::regex("Where your ([0-9.,]+) GB is going"));
            const double shown = headed ? std::stod(where[1]) : 0;
            const double decimal = *total * 1024 / 1e9;
            const double binary = *total * 1024 / 1073741824.0;
            const double expected = std::fabs(shown - decimal) <= std::fabs(shown - binary) ? decimal : binary;
            double sum = 0;
            bool read = true;
            for (const char* label : {"App memory:", "Wired \\(system\\):", "Compressed:", "Cached files:", "Free:"}) {
                const auto figure = figureAfter(*copied, label);
                read = read && figure.has_value();
                sum += figure.value_or(0);
            }
            if (!headed || !read) {
                fail(run, "memory", "the diagnosis's lines could not be read:\n" + *copied);
            } else if (std::fabs(sum - expected) > 0.3) {
                fail(run, "memory", "the diagnosis's lines add up to " + std::to_string(sum) + " GB where MemTotal is " +
                                        std::to_string(expected) + " GB:\n" + *copied);
            } else {
                std::printf("live: journeys: the diagnosis's lines add up to %.2f GB, MemTotal %.2f GB\n", sum, expected);
            }
        }
    }
    run.key(keysym::escape, "Escape");
    run.settle(400);
    visitReading::closeWindowsOpenedSince(run, *before);
}

void journeys(LiveRun& run, const std::string& scheme) {
    const std::string folder = scheme + "/journeys-apps/";
    // The checkup runs once a start: in the light pass.
    busyCore(run, folder, scheme == "light");
    portsAfterLaunch(run, folder);
    memoryAddsUp(run, folder);
    run.openPage(QStringLiteral("Overview"));
}

// A size as the Installed page writes it ("3.01 MB", "2.9 MB", "3 MB"),
// with the half of its last digit it may have been rounded by.
struct ShownSize {
    double bytes = 0;
    double slack = 0;
};
std::optional<ShownSize> shownSize(const QString& text) {
    static const std::regex size("([0-9]+)(?:[.,]([0-9]+))? (bytes?|kB|KB|MB|GB)$");
    std::smatch found;
    const std::string words = text.toStdString();
    if (!std::regex_search(words, found, size)) return std::nullopt;
    const std::string fraction = found[2];
    const double value = std::stod(found[1].str() + (fraction.empty() ? "" : "." + fraction));
    const std::string unit = found[3];
    const double scale = unit == "GB" ? 1e9 : unit == "MB" ? 1e6 : (unit == "kB" || unit == "KB") ? 1e3 : 1;
    return ShownSize{value * scale, 0.5 * std::pow(10.0, -static_cast<double>(fraction.size())) * scale};
}

// The size apt-get gives for a removal ("After this operation, 3001 kB disk space will be freed.").
std::optional<double> aptFreed(const std::string& output) {
    std::smatch found;
    if (!std::regex_search(output, found, std::regex("After this operation, ([0-9.]+) (B|kB|MB|GB) disk space will be freed")))
        return std::nullopt;
    const std::string unit = found[2];
    const double scale = unit == "GB" ? 1e9 : unit == "MB" ? 1e6 : unit == "kB" ? 1e3 : 1;
    return std::stod(found[1]) * scale;
}

fs::path oracleOf(const fs::path& home) { return home.parent_path() / (home.filename().string() + ".apt-removal"); }

// The review of the packaged app, opened from the Installed page and its
// card opened: each package apt-get removes with it is listed with dpkg's
// size of it (`stated`: "<package>\t<KiB>" lines), before anything is
// confirmed. The review is closed again; nothing is uninstalled.
void packagedReview(LiveRun& run, const std::string& folder, const std::string& stated) {
    const auto clickWhere = [&](const std::function<bool(const MappedWidget&)>& wanted, const std::string& what) {
        auto map = waitFor(run, [&](const ScreenMap& shown) { return find(shown, wanted) != nullptr; }, 8000);
        const MappedWidget* widget = map ? find(*map, wanted) : nullptr;
        if (widget) {
            run.click(*widget);
            run.settle(800);
        }
        return run.need(widget != nullptr, "no " + what + " to press on the way to the review");
    };
    const auto isClass = [](const char* name, const QString& label = {}) {
        return [name, label](const MappedWidget& widget) {
            return widget.enabled && widget.className == QString::fromUtf8(name) &&
                   (label.isEmpty() || widget.label() == label || widget.accessible.startsWith(label + ","));
        };
    };
    if (!clickWhere(isClass("vantry::CollectionSelectButton", QStringLiteral("Select")), "Select") ||
        !clickWhere([](const MappedWidget& widget) {
            return widget.enabled && (widget.label() == kPackagedApp || widget.accessible.startsWith(kPackagedApp + ","));
        }, "row of " + kPackagedApp.toStdString()) ||
        !clickWhere([](const MappedWidget& widget) { return widget.enabled && widget.accessible == QStringLiteral("Review 1 app"); },
                    "Review 1 app"))
        return;
    // Its card, once the look for related files is done, opened.
    const auto isRow = isClass("vantry::UninstallAppRow", kPackagedApp);
    const auto looked = [&](const ScreenMap& map) {
        const MappedWidget* row = find(map, isRow);
        return row && row->value != QStringLiteral("Scanning");
    };
    const auto reviewed = waitFor(run, looked, 30000, 500);
    if (!run.need(reviewed && looked(*reviewed), "the review's look for what goes with " + kPackagedApp.toStdString() +
                                                     " did not end in 30 s") ||
        !clickWhere(isRow, "card of " + kPackagedApp.toStdString())) return;
    std::map<std::string, double> expected;
    std::istringstream lines(stated);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos && tab + 1 < line.size())
            expected[line.substr(0, tab)] = std::stod(line.substr(tab + 1)) * 1024;
    }
    if (!run.need(expected.size() == 2, "dpkg-query gave no sizes of the two packages:\n" + stated)) return;
    auto listed = [](const ScreenMap& map) {
        std::vector<const MappedWidget*> rows;
        for (const auto& widget : map.widgets)
            if (widget.className == QStringLiteral("vantry::PackagePlanRow")) rows.push_back(&widget);
        return rows;
    };
    auto map = waitFor(run, [&](const ScreenMap& shown) { return listed(shown).size() >= expected.size(); }, 5000);
    run.settle(600);  // the card's own motion
    if (auto settled = run.screen()) map = settled;
    run.shoot(folder + "review-packages.png");
    std::set<std::string> seen;
    for (const MappedWidget* row : map ? listed(*map) : std::vector<const MappedWidget*>{}) {
        const QString label = row->accessible;
        const std::string package = label.section(QStringLiteral(", "), 0, 0).toStdString();
        const auto size = shownSize(label);
        const auto wanted = expected.find(package);
        if (wanted == expected.end()) {
            fail(run, "packaged review", "the review lists " + label.toStdString() + ", which apt-get does not remove with it");
        } else if (!size || std::fabs(size->bytes - wanted->second) > size->slack) {
            fail(run, "packaged review", "the review says \"" + label.toStdString() + "\" where dpkg states " +
                                             std::to_string(static_cast<long long>(wanted->second)) + " bytes");
        }
        seen.insert(package);
    }
    for (const auto& [package, bytes] : expected)
        if (!seen.contains(package)) fail(run, "packaged review", "the review does not list " + package + ", which its uninstall removes");
    // Closed, and the page left as it was for the next pass.
    run.key(keysym::escape, "Escape");
    run.settle(800);
    clickWhere(isClass("vantry::CollectionSelectButton", QStringLiteral("Done")), "Done");
}

void packagedSize(LiveRun& run, const std::string& scheme) {
    const std::string folder = scheme + "/journeys-apps/";
    std::ifstream in(oracleOf(run.session().home()));
    std::stringstream said;
    said << in.rdbuf();
    const std::string oracle = said.str();
    const auto split = oracle.find("\n---\n");
    if (!run.need(split != std::string::npos, "apt-get's answers for the fixture were not written")) return;
    const std::string simulated = oracle.substr(0, split);
    // apt-get's own simulation: the runtime goes with the app.
    for (const char* package : {"vantry-fixture-live-tfive", "vantry-fixture-live-runtime"}) {
        if (simulated.find(std::string("Remv ") + package) == std::string::npos)
            fail(run, "packaged size", std::string("apt-get's simulated removal does not take ") + package + ":\n" + simulated);
    }
    const auto freed = aptFreed(oracle.substr(split));
    if (!run.need(freed.has_value(), "apt-get gave no figure for the removal:\n" + oracle)) return;
    if (!run.openPage(QStringLiteral("Installed"))) return;
    auto isRow = [](const MappedWidget& widget) {
        return widget.className == QStringLiteral("vantry::AppListRow") && widget.accessible.startsWith(kPackagedApp + ",");
    };
    // The sizes land after the list.
    auto sized = [&](const ScreenMap& map) {
        const MappedWidget* row = find(map, isRow);
        if (!row) return false;
        const auto size = shownSize(row->accessible);
        return size && std::fabs(size->bytes - *freed) <= size->slack + *freed * 0.005;
    };
    auto map = waitFor(run, sized, 30000, 1000);
    run.shoot(folder + "installed-packaged-size.png");
    const MappedWidget* row = map ? find(*map, isRow) : nullptr;
    if (!row) {
        fail(run, "packaged size", "the Installed page does not list " + kPackagedApp.toStdString());
    } else if (!sized(*map)) {
        fail(run, "packaged size", "the Installed page says \"" + row->accessible.toStdString() + "\" where apt-get frees " +
                                       std::to_string(static_cast<long long>(*freed)) + " bytes removing it with its runtime");
    } else {
        std::printf("live: journeys: %s as apt-get frees it: %.0f bytes\n", row->accessible.toUtf8().constData(), *freed);
    }
    const auto sizes = oracle.find("\n---\n", split + 5);
    if (run.need(sizes != std::string::npos, "dpkg's sizes of the fixture's packages were not written"))
        packagedReview(run, folder, oracle.substr(sizes + 5));
}

LiveVisit packagedVisit() {
    LiveVisit made{"journeys-apps-package", [](LiveFixture&) {}, &packagedSize, true};
    made.packageArguments = {QStringLiteral("--app-name"), kPackagedApp, QStringLiteral("--runtime")};
    made.environment = [](QProcessEnvironment& environment, const fs::path& home) {
        environment.insert(QStringLiteral("VANTRY_LIVE_APT_ORACLE"), QString::fromStdString(oracleOf(home).string()));
        // apt reads the package system the start has, not the fixture's upgrade listing.
        environment.insert(QStringLiteral("APT_CONFIG"), QStringLiteral("/dev/null"));
    };
    return made;
}

const LiveVisitRegistration registration{LiveVisit{"journeys-apps", [](LiveFixture&) {}, &journeys, true}};
const LiveVisitRegistration packaged{packagedVisit()};

}  // namespace
}  // namespace vantry::live
