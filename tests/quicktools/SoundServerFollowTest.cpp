// The microphone switch follows the sound server after launch: a pactl on a
// private PATH stands in for the server (its volume, whether it runs, the
// events `pactl subscribe` prints), the real launcher runs its watch and the
// real runner its reads, and the test changes the server as the desktop's
// sound menu, a restart of the server or an install of pactl would.
#include "quicktools/services/QuickToolsService.h"

#include "model/services/QuickToolsState.h"
#include "support/FakeAwakeLauncher.h"
#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <variant>

namespace vantry {
namespace soundServerFollowTest {
namespace {

// The server runs while "up" is there; a set writes "volume" and tells of it
// as a server does; subscribe prints what is added to "events" from its
// start ("listening" is there while it does), and ends when the server goes.
constexpr const char* kServerPactl = R"(#!/bin/sh
here=$(dirname "$0")
refused() { echo "Connection failure: Connection refused" >&2; exit 1; }
case "$1" in
  get-source-volume)
    [ -f "$here/up" ] || refused
    v=$(cat "$here/volume")
    echo "Volume: front-left: 1 / $v% / 0 dB,   front-right: 1 / $v% / 0 dB" ;;
  set-source-volume)
    [ -f "$here/up" ] || refused
    echo "${3%\%}" > "$here/volume"
    echo "Event 'change' on source #1" >> "$here/events" ;;
  subscribe)
    [ -f "$here/up" ] || refused
    seen=$(wc -l < "$here/events")
    : > "$here/listening"
    while [ -f "$here/up" ]; do
      now=$(wc -l < "$here/events")
      if [ "$now" -gt "$seen" ]; then sed -n "$((seen + 1)),${now}p" "$here/events"; seen=$now; fi
      sleep 0.02
    done
    rm -f "$here/listening"
    echo "Connection failure: Connection terminated" >&2; exit 1 ;;
  *) exit 1 ;;
esac
)";

constexpr const char* kNoServer = "No sound server is running";
constexpr const char* kNoPactl = "Muting needs pactl, which is not installed";

// The lines a burst is made of: events of every facility pactl names.
const std::vector<std::string> kNoise{
    "Event 'change' on sink #0",          "Event 'new' on sink-input #41",  "Event 'remove' on source-output #7",
    "Event 'change' on client #12",       "Event 'change' on card #0",      "Event 'new' on module #23",
    "Event 'change' on sample-cache #2"};

// What the desktop and the machine do after launch.
struct OutsideSets { int percent; std::vector<std::string> noise; };  // the sound menu, and what else happened
struct Burst { std::vector<std::string> lines; };                       // events that move no volume
struct ServerStops {};
struct ServerStarts {};
struct PactlInstalled {};
struct VantrySets { bool mute; };
using Step = std::variant<OutsideSets, Burst, ServerStops, ServerStarts, PactlInstalled, VantrySets>;

std::string describe(const Step& step) {
    if (auto* s = std::get_if<OutsideSets>(&step))
        return "the sound menu sets " + std::to_string(s->percent) + "% (" + std::to_string(s->noise.size()) +
               " more events)";
    if (auto* s = std::get_if<Burst>(&step)) return std::to_string(s->lines.size()) + " events of other things";
    if (std::holds_alternative<ServerStops>(step)) return "the server stops";
    if (std::holds_alternative<ServerStarts>(step)) return "the server starts";
    if (std::holds_alternative<PactlInstalled>(step)) return "pactl is installed";
    return std::get<VantrySets>(step).mute ? "Vantry mutes" : "Vantry unmutes";
}

rc::Gen<Step> steps() {
    using namespace rc;
    auto noise = gen::container<std::vector<std::string>>(gen::elementOf(kNoise));
    return gen::weightedOneOf<Step>({
        {4, gen::map(gen::pair(gen::weightedOneOf<int>({{1, gen::just(0)}, {2, gen::inRange(1, 101)}}), noise),
                     [](const std::pair<int, std::vector<std::string>>& s) -> Step {
                         return OutsideSets{s.first, s.second};
                     })},
        {2, gen::map(gen::resize(40, noise), [](std::vector<std::string> lines) -> Step { return Burst{lines}; })},
        {2, gen::just<Step>(ServerStops{})},
        {2, gen::just<Step>(ServerStarts{})},
        {1, gen::just<Step>(PactlInstalled{})},
        {2, gen::map(gen::arbitrary<bool>(), [](bool mute) -> Step { return VantrySets{mute}; })},
    });
}

// The machine as the steps left it, and what the switch showed last while
// it could read: the test's own record, never the service's answer.
struct Truth {
    bool pactl = true;
    bool up = true;
    int volume = 40;
    int saved = 75;  // what an unmute puts back, as the switch's rule keeps it
    bool shownMuted = false;
};

std::string describe(const Truth& truth) {
    return std::string(truth.pactl ? "pactl" : "no pactl") + (truth.up ? ", server up at " : ", server down at ") +
           std::to_string(truth.volume) + "%";
}

struct SoundServerFollowTest : ::testing::Test {
    test::TempFolder folder;
    std::unique_ptr<test::ScopedEnv> path;
    std::string tools;

    void SetUp() override {
        test::ensureApp();
        tools = folder.mkdir("tools");
        folder.write("tools/pactl", kServerPactl);
        folder.write("tools/events", "");
        // The stand-in's own tools, and nothing else of the machine's: with
        // the stand-in taken away, no pactl of this machine is found behind it.
        const std::string utilities = folder.mkdir("utilities");
        for (const char* tool : {"dirname", "cat", "wc", "sed", "sleep", "rm"})
            for (const std::string from : {"/usr/bin/", "/bin/"})
                if (std::filesystem::exists(from + tool)) {
                    std::filesystem::create_symlink(from + tool, utilities + "/" + tool);
                    break;
                }
        path = std::make_unique<test::ScopedEnv>("PATH", tools + ":" + utilities);
    }

    void setPactl(bool installed) { ::chmod((tools + "/pactl").c_str(), installed ? 0755 : 0644); }
    void setUp(bool up) {
        if (up)
            folder.write("tools/up", "");
        else
            std::filesystem::remove(tools + "/up");
    }
    void setVolume(int percent) { folder.write("tools/volume", std::to_string(percent) + "\n"); }
    void tell(const std::vector<std::string>& lines) {
        std::ofstream events(tools + "/events", std::ios::app);
        for (const auto& line : lines) events << line << "\n";
    }

    static SoundServerWatch::Timing quick() {
        return {.gathering = std::chrono::milliseconds(20),
                .firstRetry = std::chrono::milliseconds(20),
                .longestRetry = std::chrono::milliseconds(200),
                .settled = std::chrono::seconds(30)};
    }

    bool listening() const { return std::filesystem::exists(tools + "/listening"); }

    std::unique_ptr<QuickToolsService> make(QuickToolsState& state, int& toasts) {
        QuickToolsServiceParts parts;
        parts.state = &state;
        parts.showToast = [&toasts](const std::string&, ToastStyle, std::optional<std::string>) { ++toasts; };
        parts.commands = std::make_shared<SystemCommandRunner>();
        parts.launcher = std::make_shared<test::FakeAwakeLauncher>();
        parts.watchLauncher = std::make_shared<ProcessAwakeChildLauncher>();
        parts.soundWatchTiming = quick();
        parts.bus = QDBusConnection(QStringLiteral("sound-follow-without-a-bus"));
        return std::make_unique<QuickToolsService>(std::move(parts));
    }
};

// What the switch should show for a truth, or why not.
std::string mismatch(const QuickToolsState& state, Truth& truth) {
    const auto reason = state.unavailableReason(QuickToolID::mic);
    std::optional<std::string> expected;
    if (!truth.pactl)
        expected = kNoPactl;
    else if (!truth.up)
        expected = kNoServer;
    else
        truth.shownMuted = truth.volume == 0;
    if (reason != expected) return "says \"" + reason.value_or("") + "\", not \"" + expected.value_or("") + "\"";
    if (state.micMuted() != truth.shownMuted)
        return std::string("shows ") + (state.micMuted() ? "muted" : "unmuted") + " at " +
               std::to_string(truth.volume) + "%";
    return {};
}

// Decision 46 for the microphone: after each step the switch shows what the
// server holds (muted at 0 %), or why it cannot read it and what it read
// last; nothing but the server's events and the watch's restarts make it
// read again.
TEST_F(SoundServerFollowTest, TheSwitchFollowsTheServerAfterLaunch) {
    // The first failure as it was seen, in case its shrinks pass.
    std::string firstFailure;
    auto fail = [&firstFailure](const std::string& text) {
        if (firstFailure.empty()) firstFailure = text;
        RC_FAIL(text);
    };
    auto run = test::runProperty(
        "the microphone follows the sound server",
        [&] {
            Truth truth;
            truth.pactl = *rc::gen::weightedOneOf<bool>({{4, rc::gen::just(true)}, {1, rc::gen::just(false)}});
            truth.up = *rc::gen::weightedOneOf<bool>({{3, rc::gen::just(true)}, {1, rc::gen::just(false)}});
            truth.volume = *rc::gen::weightedOneOf<int>({{1, rc::gen::just(0)}, {2, rc::gen::inRange(1, 101)}});
            setPactl(truth.pactl);
            setUp(truth.up);
            setVolume(truth.volume);
            const auto sequence =
                *rc::gen::resize(100, rc::gen::container<std::vector<Step>>(*rc::gen::inRange(1, 6), steps()));
            QuickToolsState state;
            int toasts = 0;
            auto service = make(state, toasts);
            // As the app does at launch.
            service->refreshSwitchStates();
            std::string said = "from " + describe(truth) + ": launch; ";
            std::string wrong;
            // Shown as the truth says, and a server that runs is followed
            // from here on: its watch has begun to listen.
            auto settled = [&] {
                return QTest::qWaitFor(
                    [&] {
                        wrong = mismatch(state, truth);
                        if (wrong.empty() && truth.pactl && truth.up && !listening()) wrong = "no watch listens";
                        return wrong.empty();
                    },
                    5000);
            };
            if (!settled()) fail(said + "\n  " + wrong);
            for (const Step& step : sequence) {
                said += describe(step) + "; ";
                if (auto* s = std::get_if<OutsideSets>(&step)) {
                    // No server, no volume to set.
                    if (!truth.up) continue;
                    setVolume(s->percent);
                    truth.volume = s->percent;
                    std::vector<std::string> lines{"Event 'change' on source #1"};
                    lines.insert(lines.end(), s->noise.begin(), s->noise.end());
                    tell(lines);
                } else if (auto* s = std::get_if<Burst>(&step)) {
                    tell(s->lines);
                } else if (std::holds_alternative<ServerStops>(step)) {
                    setUp(false);
                    truth.up = false;
                } else if (std::holds_alternative<ServerStarts>(step)) {
                    setUp(true);
                    truth.up = true;
                } else if (std::holds_alternative<PactlInstalled>(step)) {
                    setPactl(true);
                    truth.pactl = true;
                } else if (auto* s = std::get_if<VantrySets>(&step)) {
                    const int before = toasts;
                    service->setMicMuted(s->mute);
                    if (truth.pactl && truth.up) {
                        if (s->mute && truth.volume > 0) truth.saved = truth.volume;
                        truth.volume = s->mute ? 0 : std::max(truth.saved, 10);
                    }
                    // Every act ends in one toast: none of its runs is left to land later.
                    if (!QTest::qWaitFor([&] { return toasts > before; }, 5000)) fail(said + "\n  the act did not end");
                }
                if (!settled()) fail(said + "\n  " + wrong);
            }
        },
        500);
    EXPECT_TRUE(run.passed) << run.report << "\nfirst seen: " << firstFailure;
}

// Counts the volume reads, answering 40 % unless told another.
class CountingPactl final : public CommandRunner {
public:
    ShellResult run(const std::string&, const std::vector<std::string>& arguments, std::optional<double>) override {
        std::lock_guard lock(mutex_);
        if (arguments.front() == "get-source-volume") ++reads;
        return {"Volume: front-left: 1 / " + std::to_string(volume) + "% / 0 dB\n", "", 0};
    }
    int reads = 0;
    int volume = 40;

private:
    std::mutex mutex_;
};

// What the watch's lines and endings come to, told through the fake
// launcher: a burst is read once, lines about other things not at all, an
// ending is read and the watch started again.
TEST_F(SoundServerFollowTest, ABurstIsReadOnceAndAnEndingRestartsTheWatch) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool ends;
        int reads;
        int children;
    };
    const std::vector<Case> cases{
        {"a hundred source events at once", std::vector<std::string>(100, "Event 'change' on source #1"), false, 1, 1},
        {"server and source events mixed", {"Event 'change' on server #4294967295", "Event 'new' on source #3",
                                            "Event 'remove' on source #3"}, false, 1, 1},
        {"streams, sinks and cards only", kNoise, false, 0, 1},
        {"lines of another shape", {"", "Event", "Event 'change' on", "event 'change' on source #1",
                                    "Event 'moved' on source #1", "Connection failure: Connection refused"}, false, 0, 1},
        {"the child ends: read at its end and at the next start", {}, true, 2, 2},
    };
    for (const Case& c : cases) {
        QuickToolsState state;
        auto pactl = std::make_shared<CountingPactl>();
        auto watch = std::make_shared<test::FakeAwakeLauncher>();
        QuickToolsServiceParts parts;
        parts.state = &state;
        parts.commands = pactl;
        parts.launcher = std::make_shared<test::FakeAwakeLauncher>();
        parts.watchLauncher = watch;
        // The retry comes well after the ending's own read.
        parts.soundWatchTiming = quick();
        parts.soundWatchTiming.firstRetry = std::chrono::milliseconds(150);
        parts.bus = QDBusConnection(QStringLiteral("sound-follow-without-a-bus"));
        QuickToolsService service(std::move(parts));
        ASSERT_EQ(watch->readers.size(), 1u) << c.what;
        EXPECT_EQ(watch->readers[0].program, "pactl") << c.what;
        EXPECT_EQ(watch->readers[0].arguments, std::vector<std::string>{"subscribe"}) << c.what;
        pactl->volume = 0;
        for (const auto& line : c.lines) watch->readers[0].prints(line);
        if (c.ends) watch->readers[0].exited({false, 1});
        QTest::qWait(300);
        EXPECT_EQ(pactl->reads, c.reads) << c.what;
        EXPECT_EQ(state.micMuted(), c.reads > 0) << c.what;
        EXPECT_EQ(watch->readers.size(), static_cast<std::size_t>(c.children)) << c.what;
    }
}

}  // namespace
}  // namespace soundServerFollowTest
}  // namespace vantry
