// Three flatpak updates and nothing else: a stand-in flatpak on the app's
// PATH lists three apps and, asked for their updates, answers a few seconds
// late; apt reads a package state of the visit's own with none upgradable.
// From the first screenshot on, the Overview, the sidebar's Updates badge
// and the Updates page each say 3 or that they are still checking, and none
// says an all-clear while the stand-in has not answered. Then, in each
// scheme, one app is updated outside Vantry, as `flatpak update` in a
// terminal does it (the installation's `.changed` touched, the remote's
// cache dropped), and the page and the badge count one fewer within a few
// seconds, nothing pressed.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/ScreenReading.h"
#include "live/XDriver.h"
#include "support/FixtureAptState.h"

#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

constexpr int kUpdates = 3;
// The system's updates are read 30 s after launch: flatpak answers after
// them, so for a while one half of the reading is in and the other is not.
constexpr int kAnswerSeconds = 45;
constexpr int kWatchSeconds = 100;
const char* const kApps[] = {"org.vantry_fixture.Sketch", "org.vantry_fixture.Notes", "org.vantry_fixture.Tiles"};

fs::path standIn(const fs::path& home) { return home / ".local/share/vantry-fixture-flatpak"; }
fs::path aptRoot(const fs::path& home) { return home / ".local/share/vantry-fixture-flatpak-apt"; }
fs::path asked(const fs::path& home) { return standIn(home) / "asked.log"; }

// Answers the two questions the app asks of flatpak, the way flatpak prints
// them to a pipe; anything else it was not made for is logged and refused.
// Each app is at build b0 until it is updated (its id in updated.list,
// then at b1); the remote offers 2.0 of each at b1. An update of one app
// touches the installation's `.changed` and drops the remote's cache, so
// `remote-ls --cached` fails until the next fetch, as flatpak 1.16 does.
std::string standInScript(const fs::path& home) {
    std::ostringstream apps;
    for (const char* app : kApps) apps << app << " ";
    const std::string log = asked(home).string();
    const std::string state = standIn(home).string();
    return "#!/bin/sh\n"
           "echo \"asked $*\" >> '" + log + "'\n"
           "updated='" + state + "/updated.list'; cached='" + state + "/cache-dropped'\n"
           "each() { for a in " + apps.str() + "; do grep -qx \"$a\" \"$updated\" 2>/dev/null && b=b1 || b=b0; "
           "[ \"$1\" = all ] && printf '%s\\n' \"$a\"; [ \"$1\" = active ] && printf '%s\\t%s\\n' \"$a\" \"$b\"; "
           "[ \"$1\" = pending ] && [ $b = b0 ] && printf '%s\\t2.0\\n' \"$a\"; done; return 0; }\n"
           "case \"$*\" in\n"
           "  'list --app --columns=application') each all ;;\n"
           "  'list --user --app --columns=application,active') each active ;;\n"
           "  'remote-ls --user --updates --app --columns=application,version')\n"
           "    sleep " + std::to_string(kAnswerSeconds) + "; rm -f \"$cached\"; each pending ;;\n"
           "  'remote-ls --user --updates --app --cached --columns=application,version')\n"
           "    [ -e \"$cached\" ] && { echo \"error: No cached summary for remote 'fixture'\" >&2; exit 1; }; each pending ;;\n"
           "  'update --user -y '*) echo \"$4\" >> \"$updated\"; : > \"$cached\"; touch -h \"$FLATPAK_USER_DIR/.changed\" ;;\n"
           "  *) echo \"refused $*\" >> '" + log + "'; echo 'error: not known here' >&2; exit 1 ;;\n"
           "esac\n"
           "echo \"answered $*\" >> '" + log + "'\n";
}

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        writeStandIn(standIn(home) / "bin/flatpak", standInScript(home), asked(home));
        // The apps are the user's installation's, so it is there: flatpak is
        // asked of it only then.
        fs::create_directories(standIn(home) / "user/repo");
        std::ofstream(standIn(home) / "user/.changed");
        test::writeFixtureAptState(aptRoot(home).string(), 0, {});
        std::ofstream(aptRoot(home) / "apt.conf") << "Dir \"" << aptRoot(home).string() << "/\";\n";
    });
}

void environment(QProcessEnvironment& extra, const fs::path& home) {
    extra.insert(QStringLiteral("PATH"),
                 QString::fromStdString((standIn(home) / "bin").string()) + QStringLiteral(":/usr/local/bin:/usr/bin:/bin"));
    extra.insert(QStringLiteral("APT_CONFIG"), QString::fromStdString((aptRoot(home) / "apt.conf").string()));
    extra.insert(QStringLiteral("FLATPAK_USER_DIR"), QString::fromStdString((standIn(home) / "user").string()));
    // No system installation: the machine's is never the visit's.
    extra.insert(QStringLiteral("FLATPAK_SYSTEM_DIR"), QString::fromStdString((standIn(home) / "system").string()));
}

// What the stand-in was asked: whether it has given the apps' updates, and
// what it refused.
struct StandInLog {
    bool answered = false;
    std::vector<std::string> refused;
};

StandInLog readLog(const fs::path& home) {
    StandInLog log;
    std::ifstream in(asked(home));
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("answered remote-ls --user")) log.answered = true;
        if (line.starts_with("refused ")) log.refused.push_back(line.substr(8));
    }
    return log;
}

bool containsAny(const QString& text, std::initializer_list<const char*> words, QString& found) {
    for (const char* word : words) {
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive)) {
            found = QLatin1String(word);
            return true;
        }
    }
    return false;
}

// What one surface said at one screenshot: its number, or that it checks.
struct Said {
    bool shown = false;
    bool checking = false;
    int count = -1;
    QString words;
};

Said badge(const ScreenMap& map) {
    Said said;
    for (const MappedWidget& widget : map.widgets) {
        if (widget.className != QLatin1String("vantry::SidebarRow") || widget.accessible != QLatin1String("Updates"))
            continue;
        said.shown = true;
        said.words = widget.value.isEmpty() ? QStringLiteral("no badge") : widget.value;
        static const QRegularExpression waiting(QStringLiteral("^(\\d+) waiting$"));
        if (widget.value == QLatin1String("Looking")) said.checking = true;
        else if (const auto match = waiting.match(widget.value); match.hasMatch()) said.count = match.captured(1).toInt();
    }
    return said;
}

// The Updates card's "3 are behind" and the docket's "Three updates waiting";
// with neither the card has not been filled, which is how it checks.
Said overview(const std::vector<QString>& texts, int expected) {
    static const QRegularExpression behind(QStringLiteral("^(\\d+) (?:is|are) behind$"));
    static const QRegularExpression waiting(QStringLiteral("^(\\w+) updates? waiting$"));
    Said said{true, true, -1, QStringLiteral("no Updates card")};
    for (const QString& text : texts) {
        if (const auto match = behind.match(text); match.hasMatch()) {
            said = {true, false, match.captured(1).toInt(), text};
            if (said.count != expected) return said;
        } else if (const auto task = waiting.match(text); task.hasMatch()) {
            const QString word = task.captured(1).toLower();
            static const QStringList words{QStringLiteral("none"), QStringLiteral("one"), QStringLiteral("two"),
                                           QStringLiteral("three")};
            bool number = false;
            const int count = words.contains(word) ? static_cast<int>(words.indexOf(word)) : word.toInt(&number);
            said = {true, false, words.contains(word) || number ? count : -1, text};
            if (said.count != expected) return said;
        }
    }
    return said;
}

// The page's subtitle: "3 available · APT · Flatpak" or "Checking · …".
Said updatesPage(const std::vector<QString>& texts) {
    static const QRegularExpression available(QStringLiteral("^(\\d+) available(?: \\x{00B7}|$)"));
    for (const QString& text : texts) {
        if (const auto match = available.match(text); match.hasMatch())
            return {true, false, match.captured(1).toInt(), text};
        if (text.startsWith(QLatin1String("Checking"))) return {true, true, -1, text};
    }
    return {false, false, -1, {}};
}

// The updates still waiting: the three less those the stand-in applied.
int waitingNow(const fs::path& home) {
    std::ifstream in(standIn(home) / "updated.list");
    int applied = 0;
    for (std::string line; std::getline(in, line);) applied += line.empty() ? 0 : 1;
    return kUpdates - applied;
}

class Watch {
public:
    Watch(LiveRun& run, std::string scheme, int expected)
        : run_(run), scheme_(std::move(scheme)), expected_(expected) {}

    // Shoots the page shown and reads its surfaces and the badge; false once
    // a surface failed.
    bool look(const std::string& page) {
        const auto map = run_.screen();
        if (!run_.need(map.has_value(), "the screen on the " + page)) return false;
        const bool answered = readLog(run_.session().home()).answered;
        const std::string shot = scheme_ + "/flatpak-updates/" + std::to_string(++shots_) + "-" + page + ".png";
        run_.shoot(shot);
        const std::vector<QString> texts = reading::mainWindowTexts(*map);
        bool fine = check("the sidebar's Updates badge", badge(*map), answered, shot);
        const bool onOverview = page.starts_with("overview");
        const Said onPage = onOverview ? overview(texts, expected_) : updatesPage(texts);
        fine = check(onOverview ? "the Overview" : "the Updates page", onPage, answered, shot) && fine;
        if (!answered) {
            QString found;
            for (const QString& text : texts) {
                if (!containsAny(text, {"Up to date", "Nothing needs you", "Running well"}, found)) continue;
                fail("the " + page + " says \"" + text.toStdString() + "\" while flatpak has not answered", shot);
                return false;
            }
            sawChecking_ = true;
        } else if (onPage.count == expected_) {
            (onOverview ? overviewSaid_ : pageSaid_) = true;
        }
        return fine;
    }

    // The Updates page and the badge, shot, without a verdict: what they count now.
    std::pair<int, int> count(const std::string& page) {
        const auto map = run_.screen();
        if (!map) return {-1, -1};
        run_.shoot(scheme_ + "/flatpak-updates/" + std::to_string(++shots_) + "-" + page + ".png");
        return {updatesPage(reading::mainWindowTexts(*map)).count, badge(*map).count};
    }

    bool sawChecking() const { return sawChecking_; }
    bool bothSaidIt() const { return overviewSaid_ && pageSaid_; }

private:
    bool check(const std::string& surface, const Said& said, bool answered, const std::string& shot) {
        if (!said.shown) {
            fail(surface + " shows neither a count of updates nor that it is checking", shot);
            return false;
        }
        if (said.checking || said.count == expected_) return true;
        fail(surface + " says \"" + said.words.toStdString() + "\" for the " + std::to_string(expected_) +
                 " flatpak updates" + (answered ? "" : ", before flatpak answered"),
             shot);
        return false;
    }

    void fail(const std::string& what, const std::string& shot) { run_.fail("flatpak-updates: " + what + " (" + shot + ")", "visit"); }

    LiveRun& run_;
    std::string scheme_;
    int expected_;
    int shots_ = 0;
    bool sawChecking_ = false;
    bool overviewSaid_ = false;
    bool pageSaid_ = false;
};

// The wheel over the Overview: its Updates card stands below the hero.
void scrollOverview(LiveRun& run, int button) {
    const auto map = run.screen();
    if (!map || !map->mainWindow()) return;
    const QRect window = map->mainWindow()->rect;
    const QPoint page(window.left() + window.width() * 3 / 4, window.center().y());
    run.x().move(page);
    for (int notch = 0; notch < 6; ++notch) run.x().click(page, 20, button);
    run.settle(600);
}

// One app updated outside Vantry, as a terminal's `flatpak update` does it:
// the Updates page and its badge count one fewer within the follow's few
// seconds, with nothing pressed.
void updatedOutside(LiveRun& run, Watch& watch, int before) {
    const fs::path home = run.session().home();
    const char* app = kApps[kUpdates - before];
    QProcess terminal;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FLATPAK_USER_DIR"), QString::fromStdString((standIn(home) / "user").string()));
    terminal.setProcessEnvironment(environment);
    terminal.start(QString::fromStdString((standIn(home) / "bin/flatpak").string()),
                   {QStringLiteral("update"), QStringLiteral("--user"), QStringLiteral("-y"), QString::fromLatin1(app)});
    const bool ran = terminal.waitForFinished(20'000) && terminal.exitStatus() == QProcess::NormalExit &&
                     terminal.exitCode() == 0;
    if (!run.need(ran, std::string("the stand-in updating ") + app)) return;
    const auto updated = std::chrono::steady_clock::now();
    std::pair<int, int> said{-1, -1};
    int look = 0;
    while (std::chrono::steady_clock::now() - updated < std::chrono::seconds(8)) {
        said = watch.count("updates-outside-" + std::to_string(++look));
        if (said == std::pair{before - 1, before - 1}) break;
        run.settle(500);
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - updated);
    // The list once its rows have moved into place.
    run.settle(1500);
    if (said == std::pair{before - 1, before - 1}) said = watch.count("updates-outside-settled");
    run.need(said == std::pair{before - 1, before - 1},
             std::string("the Updates page and its badge counting ") + std::to_string(before - 1) + " within 8 s of " +
                 app + " updated outside Vantry (they count " + std::to_string(said.first) + " and " +
                 std::to_string(said.second) + ", " + std::to_string(took.count()) + " ms after)");
}

void steps(LiveRun& run, const std::string& scheme) {
    const int expected = waitingNow(run.session().home());
    Watch watch(run, scheme, expected);
    // The Overview and the Updates page in turn, until both said the count.
    const auto started = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(kWatchSeconds) && !watch.bothSaidIt()) {
        if (!run.openPage(QStringLiteral("Overview")) || !watch.look("overview")) return;
        scrollOverview(run, 5);
        if (!watch.look("overview-cards")) return;
        scrollOverview(run, 4);
        if (!run.openPage(QStringLiteral("Updates")) || !watch.look("updates")) return;
        run.settle(1000);
    }
    if (!run.need(watch.bothSaidIt(), "the Overview and the Updates page both counting " +
                                          std::to_string(expected) + " updates within " +
                                          std::to_string(kWatchSeconds) + " s")) return;
    // The first start watches the answer come; the dark pass reads it answered.
    if (scheme == "light") run.need(watch.sawChecking(), "a screenshot before flatpak answered");
    updatedOutside(run, watch, expected);
    const StandInLog log = readLog(run.session().home());
    for (const std::string& refused : log.refused)
        run.fail("flatpak-updates: the app asked flatpak \"" + refused + "\", which the stand-in does not answer", "visit");
}

const LiveVisitRegistration registration({"flatpak-updates", prepare, steps, true, false, false, environment});

}  // namespace
}  // namespace vantry::live
