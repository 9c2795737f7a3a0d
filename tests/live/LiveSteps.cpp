/*
 * Plays a person's steps over a started app and records what goes wrong in the run. A step takes a
 * reading of the screen, picks widgets from it, acts on them by pointer or keyboard, and lets the
 * app settle before it looks again. Widget pointers lead into the reading they came from, so that
 * reading has to stay alive and unreplaced while they are used. Failures go to the run's report,
 * so many steps return nothing and simply stop early. The steps share no state except the run
 * itself and what a caller passes in, such as the set of misfits already seen.
 */
#include "live/LiveSteps.h"

#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/PagePass.h"
#include "live/XDriver.h"
#include "ui/services/HoldToCommit.h"


#include <QProcess>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <map>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>

namespace vantry::live::steps {

namespace {

// What the whole button pass may take, at slowness 1.
constexpr int kButtonPassMilliseconds = 90000;
// Half the hold, not the whole, leaves room for a press that a busy machine stretches. With 200 as
// the longest press, the hold has to be more than 400 of kHoldDuration's ticks, or this does not
// compile.
static_assert(kLongestRandomPress < HoldToCommit::kHoldDuration.count() / 2, "random presses never complete a hold");

// The keysym alone does not identify an entry: Tab and Shift+Tab share one and differ in their
// modifiers.
struct Key {
    std::uint32_t keysym;
    const char* name;
    std::vector<std::uint32_t> modifiers;
};

// No Ctrl+Q, Ctrl+W or Alt: those end the app or talk to the window manager.
const std::vector<Key>& randomKeys() {
    // Built on the first call and kept, so the reference handed out stays valid. randomPass picks
    // by index, so adding, removing or reordering entries changes what an old seed does.
    static const std::vector<Key> keys = [] {
        std::vector<Key> table{{keysym::tab, "Tab", {}},
                               {keysym::tab, "Shift+Tab", {keysym::shift}},
                               {keysym::returnKey, "Return", {}},
                               {keysym::escape, "Escape", {}},
                               {keysym::space, "space", {}},
                               {keysym::left, "Left", {}},
                               {keysym::right, "Right", {}},
                               {keysym::up, "Up", {}},
                               {keysym::down, "Down", {}},
                               {keysym::pageUp, "Page Up", {}},
                               {keysym::pageDown, "Page Down", {}},
                               {keysym::home, "Home", {}},
                               {keysym::end, "End", {}},
                               {keysym::backspace, "BackSpace", {}},
                               {keysym::del, "Delete", {}},
                               {'f', "Ctrl+F", {keysym::control}},
                               {'z', "Ctrl+Z", {keysym::control}},
                               {'a', "Ctrl+A", {keysym::control}},
                               {'[', "Ctrl+[", {keysym::control}},
                               {']', "Ctrl+]", {keysym::control}},
                               {',', "Ctrl+,", {keysym::control}}};
        static const char* digits[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6", "Ctrl+7", "Ctrl+8", "Ctrl+9"};
        // X keysyms for plain ASCII characters equal their character codes, so '0' + 3 is the
        // keysym of "3" and goes with digits[2], "Ctrl+3". The letters below rely on the same
        // rule.
        for (int digit = 1; digit <= 9; ++digit)
            table.push_back({static_cast<std::uint32_t>('0' + digit), digits[digit - 1], {keysym::control}});
        static const char* letters[] = {"a", "d", "e", "k", "n", "s", "x", "y"};
        for (const char* letter : letters) table.push_back({static_cast<std::uint32_t>(letter[0]), letter, {}});
        return table;
    }();
    return keys;
}

}  // namespace

void manyStarts(LiveRun& run, const LiveFixture& fixture, int count) {
    std::vector<double> seconds;
    for (int index = 1; index <= count; ++index) {
        // The clock covers the whole of begin(). A start that fails adds no time, so the gap
        // between the number of times and `count` is the number of failed starts.
        const auto began = std::chrono::steady_clock::now();
        const bool up = run.begin("start " + std::to_string(index) + " of " + std::to_string(count), fixture);
        if (up) seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        // Settling and ending also follow a failed start, so the next round begins from an ended
        // app.
        run.settle(300);
        run.end();
    }
    reportStarts(std::move(seconds), count);
}

void reportStarts(std::vector<double> seconds, int count) {
    // Sorting puts the best time first and the worst last, with the median at size / 2. For an
    // even number that is the upper of the middle two: of four times, the third. With no times at
    // all, nothing is printed, as front() and back() need an element.
    std::sort(seconds.begin(), seconds.end());
    if (!seconds.empty())
        std::printf("live: %zu of %d starts reached a window (first window in %.2f s best, %.2f s median, %.2f s worst)\n",
                    seconds.size(), count, seconds.front(), seconds[seconds.size() / 2], seconds.back());
    std::fflush(stdout);
}

void restOverCards(LiveRun& run) {
    auto map = run.screen();
    if (!map || !run.need(map->mainWindow(), "no main window on screen to rest the pointer over")) return;
    // The rectangles are copied out of a single reading. A card that moves while the pointer
    // travels is still aimed at where it was first seen.
    std::vector<QRect> cards;
    for (const auto& widget : map->widgets)
        if (widget.window == map->mainWindow()->index && widget.className.endsWith("Card") && widget.rect.width() > 40)
            cards.push_back(widget.rect);
    if (!run.need(!cards.empty(), "no card on " + map->page.toStdString() + " to rest the pointer over")) return;
    for (const QRect& card : cards) {
        // Unlike the page pass, this does not start the app again: the cards belong to the page
        // that was showing, and a new start would not be on it.
        if (!run.alive()) return;
        run.movePointer(card.center(), "rest over a card");
        run.settle(800);
    }
}

void everyPage(LiveRun& run, const std::string& scheme, bool withButtons) {
    if (!run.alive() && !run.revive()) return;
    // The list of pages is read once, so a restart in the middle of the loop goes on with the next
    // name instead of beginning again.
    const std::vector<QString> pages = run.pages();
    if (!run.need(!pages.empty(), "no sidebar rows on screen")) return;
    // The button pass shares one pool of time among the pages, what a page
    // leaves going on to the next; a second visit only looks.
    PassBudget budget{withButtons ? run.session().scaled(kButtonPassMilliseconds) : 0, withButtons, {}};
    int shot = 0;
    for (std::size_t at = 0; at < pages.size(); ++at) {
        if (!run.alive() && !run.revive()) break;
        // The last argument is how many pages are still to come, this one included, for sharing
        // out the time left: with 10 pages the first call passes 10 and the last passes 1.
        if (pagePass(run, pages[at], scheme, budget, pages.size() - at)) ++shot;
    }
    // Ask has no sidebar row: a person reaches it from the Overview's header.
    if ((run.alive() || run.revive()) && openAsk(run)) {
        run.shoot(scheme + "/" + slug(QStringLiteral("Ask Vantry")) + ".png");
        ++shot;
    }
    // The one added to the number of pages is Ask, which is shot outside the loop.
    std::printf("live: %d of %zu pages shot in %s\n", shot, pages.size() + 1, scheme.c_str());
    // What the sidebar's own buttons open (feedback, settings).
    if (withButtons) sidebarButtons(run, pages.front(), run.session().scaled(10000));
    if (withButtons)
        std::printf("live: the button pass tried %d of %d buttons; %d opened a sheet, popover or window\n", run.buttons.tried,
                    run.buttons.found, run.buttons.opened);
}

namespace {

// How many sampled pixels of `area` differ clearly from its commonest
// colour: a sheet that slid in empty has next to none.
int inkIn(const QImage& shot, const QRect& area) {
    // Clipping keeps the pixel reads inside the image when a sheet reaches past the screen. If
    // nothing overlaps, neither loop runs, the counts stay empty and the result is 0.
    const QRect inside = area.intersected(shot.rect());
    std::map<QRgb, int> counts;
    // Every second pixel both ways is enough and reads a quarter of the area: 400 by 300 gives 200
    // by 150, or 30000 samples. QRect's right and bottom are the last pixels inside, hence the <=.
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2) ++counts[shot.pixel(x, y)];
    if (counts.empty()) return 0;
    const QColor ground(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first);
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QColor pixel = shot.pixelColor(x, y);
            // The three channel differences are added up. Light grey (220, 220, 220) on white
            // makes 105 and does not count, while black on white makes 765 and does. Soft shades
            // and antialiasing therefore do not pass for content.
            if (std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green()) +
                    std::abs(pixel.blue() - ground.blue()) > 150)
                ++ink;
        }
    }
    return ink;
}

}  // namespace

void checkupSheets(LiveRun& run) {
    if (!run.alive() && !run.revive()) return;
    if (!run.openPage(QStringLiteral("Checkup"))) return;
    run.settle(2500);  // the first run of the checkup
    auto map = run.screen();
    if (!map || !run.need(map->mainWindow(), "no main window on screen for the checkup")) return;
    // Only the rectangles are kept, because each card is followed by a new reading. The list is
    // not refreshed between cards, so closing a sheet has to leave the page where it was.
    std::vector<QRect> openers;
    for (const auto& widget : map->widgets)
        if (widget.window == map->mainWindow()->index && widget.className == "vantry::DetailSheetOpener" && widget.enabled)
            openers.push_back(widget.rect);
    if (!run.need(!openers.empty(), "no checkup card to open on screen")) return;
    int opened = 0;
    // At most 16 cards are opened, which bounds the time on a long page.
    for (std::size_t index = 0; index < openers.size() && index < 16; ++index) {
        if (!run.alive()) return;
        run.clickAt(openers[index].center(), "open checkup card " + std::to_string(index + 1));
        run.settle(1200);  // the slide, to its end
        auto after = run.screen();
        // `panel` points into `after`, which therefore lives to the end of this round. If several
        // panels are on screen, the last one listed is taken.
        const MappedWidget* panel = nullptr;
        if (after)
            for (const auto& widget : after->widgets)
                if (widget.className == "vantry::DetailSheetPanel") panel = &widget;
        // With no sheet there is nothing to shoot or close, so the loop goes straight on to the
        // next card.
        if (!run.need(panel, "checkup card " + std::to_string(index + 1) + " opened no sheet")) continue;
        const int ink = inkIn(run.x().screenshot(), panel->rect);
        // The limit is in samples, not pixels: 150 samples stand for about 600 pixels. A blank
        // sheet is reported, but the step goes on to shoot and close it, so the picture shows what
        // was there.
        if (ink < 150)
            run.report().fail({run.run(), "paint",
                               "checkup card " + std::to_string(index + 1) + "'s sheet is blank on the display", 1,
                               run.ring().last(), {}});
        run.shoot("sheets/checkup--card-" + std::to_string(index + 1) + ".png");
        ++opened;
        // The sheet has to be gone before the next round, whose click is aimed at a card on the
        // page beneath.
        run.key(keysym::escape, "Escape");
        run.settle(500);
    }
    std::printf("live: %d checkup sheets opened and painted\n", opened);
    std::fflush(stdout);
}

void networkDuringTransfer(LiveRun& run) {
    if (!std::filesystem::exists("/usr/bin/curl")) {
        run.fail("no curl for a download while the Network page shows (scripts/bootstrap installs it)", "setup");
        return;
    }
    if (!run.alive() && !run.revive()) return;
    if (!run.openPage(QStringLiteral("Network"))) return;
    run.settle(1000);
    // A server of the check's own that sends slowly enough to be seen.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port is left at 0, so the kernel picks a free one and getsockname reads it back into
    // `address` for the URL. Binding to loopback keeps the server unreachable from other machines.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0) ::close(listener);
        run.fail("no loopback listener for the transfer", "setup");
        return;
    }
    std::atomic<bool> stop{false};
    // The socket is already listening here, so curl may connect before the thread reaches accept:
    // the connection waits in the backlog. One connection is served, then the thread ends.
    std::thread server([listener, &stop] {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) return;
        std::vector<char> request(4096);
        (void)::read(connection, request.data(), request.size());
        // No Content-Length is sent, so under HTTP/1.0 the body lasts until the connection closes
        // and curl keeps reading for as long as blocks come.
        const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n";
        (void)::write(connection, head.data(), head.size());
        const std::vector<char> block(65536, 'v');
        // 1600 blocks of 65536 bytes are 100 MiB. At curl's limit of 8 MiB a second that lasts
        // about 12.5 seconds, well past the 6 seconds the page is watched, so the transfer does
        // not run dry before the screenshot.
        for (int sent = 0; sent < 1600 && !stop; ++sent)
            if (::write(connection, block.data(), block.size()) <= 0) break;
        ::close(connection);
    });
    QProcess curl;
    const LiveUser user = run.session().user();
    // Runs in the child between fork and exec. Groups go first, then the group id, then the user
    // id, because after setuid the process may no longer change the others. The death signal is
    // set last, since Linux clears it when the effective user or group changes. A failed switch
    // exits with 126 and never runs curl as the wrong user.
    curl.setChildProcessModifier([user] {
        if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port));
    run.ring().add("download with curl from " + url.toStdString());
    curl.start(QStringLiteral("/usr/bin/curl"),
               {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("--limit-rate"),
                QStringLiteral("8M"), url});
    // The page takes the download's readings for a few ticks; crashes and
    // named warnings fail as anywhere, and the screenshot shows its row.
    run.settle(6000);
    run.shoot("network-during-transfer.png");
    stop = true;
    curl.kill();
    curl.waitForFinished(3000);
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    // The thread refers to `stop` in this frame, so it has to end before the function returns. The
    // shutdown above wakes an accept that never got a client, which close alone would not do on
    // Linux. Once the thread has started, a return without this join would end the whole process.
    server.join();
    std::printf("live: the Network page was shown during a loopback download\n");
    std::fflush(stdout);
}

void askQuestion(LiveRun& run, const QString& question) {
    if (!run.alive() && !run.revive()) return;
    if (!openAsk(run)) return;
    auto map = run.screen();
    if (!map) return;
    // The first enabled match in the map's order wins. The class endings catch fields whose role
    // is not reported as EditableText.
    const MappedWidget* field = nullptr;
    for (const auto& widget : map->widgets) {
        if (!widget.enabled) continue;
        if (widget.role == "EditableText" || widget.className.endsWith("LineEdit") || widget.className.endsWith("TextEdit")) {
            field = &widget;
            break;
        }
    }
    if (!run.need(field, "no question field on Ask")) return;
    run.shoot("ask/field.png");
    run.click(*field);
    run.settle(200);
    run.type(question.toStdString());
    run.key(keysym::returnKey, "Return");
    // The thinking, the answer and their fades run to their end.
    run.settle(5000);
    // An app that ended while answering leaves nothing to shoot.
    if (run.alive()) run.shoot("ask/answered.png");
}

void flipScheme(LiveRun& run, bool dark) {
    run.ring().add(std::string("the portal says the scheme is ") + (dark ? "dark" : "light"));
    run.session().setDark(dark);
    run.settle(1500);
}

void iconifyAndShow(LiveRun& run) {
    if (!run.alive() && !run.revive()) return;
    auto map = run.screen();
    if (!map || !run.need(map->mainWindow(), "no main window on screen to iconify")) return;
    // The window id is kept by value, because it is needed after the screen has been read again.
    const std::uint32_t xid = map->mainWindow()->xid;
    run.ring().add("iconify the window");
    run.x().iconify(xid);
    run.settle(1200);
    // 3 is ICCCM's IconicState and 1, below, its NormalState. The alive() test keeps an app that
    // ended here from also being reported as a window that would not iconify.
    if (run.x().wmState(xid) != 3u && run.alive()) run.fail("the window did not iconify", "window");
    run.ring().add("show the window");
    run.x().activate(xid);
    run.settle(1500);
    auto shown = run.screen();
    // Both sides have to agree: the window manager's state on the window and the app's own account
    // of it. Either one alone can lag or be wrong.
    if (shown && (run.x().wmState(xid) != 1u || !shown->mainWindow() || shown->mainWindow()->minimized))
        run.fail("the window did not come back when shown", "window");
}

void randomPass(LiveRun& run, std::uint32_t seed, int seconds) {
    std::printf("live: random pass for %d s with seed %u (VANTRY_LIVE_SEED=%u repeats it)\n", seconds, seed, seed);
    std::fflush(stdout);
    // All choices below come from this one generator, in a fixed order. Plain remainders are used
    // because the output of mt19937 is set by the standard, while that of the library's
    // distributions is not. A seed repeats a pass only as far as the app shows the same targets at
    // the same moments, since their number enters the picks.
    std::mt19937 random(seed);
    auto chance = [&random](int below) { return static_cast<int>(random() % 100) < below; };
    // The size must not be 0, as the remainder would be undefined. The branches that pick from
    // `targets` therefore test for empty first.
    auto pick = [&random](std::size_t size) { return static_cast<std::size_t>(random() % size); };
    const auto& keys = randomKeys();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int actions = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!run.alive() && !run.revive()) break;
        auto map = run.screen();
        if (!map) continue;
        std::vector<const MappedWidget*> targets;
        // Six rounds in ten aim at buttons only. Otherwise the many plain widgets would take most
        // of the clicks.
        const bool buttonsOnly = chance(60);
        for (const auto& widget : map->widgets) {
            const MappedWindow* window = map->window(widget.window);
            if (!window || window->kind == "tooltip" || window->minimized || !widget.enabled) continue;
            // Left out so that a click does not quit the app halfway through the pass.
            if (endsTheApp(widget.label()) || (buttonsOnly && !widget.isButton())) continue;
            targets.push_back(&widget);
        }
        // Gives 15 to 199 ms, always below kLongestRandomPress.
        const int press = 15 + static_cast<int>(random() % (kLongestRandomPress - 15));
        // With targets and a main window on screen, of 100 rolls 55 click a widget, 7 a bare
        // point, 4 use the right button, 6 turn the wheel, 23 press a key and 5 type a word. A
        // branch that cannot act passes the roll on: with no targets, a roll of 10 clicks a point,
        // or presses a key if there is no main window either.
        const int roll = static_cast<int>(random() % 100);
        if (roll < 55 && !targets.empty()) {
            run.click(*targets[pick(targets.size())], press);
        } else if (roll < 62 && map->mainWindow()) {
            const QRect area = map->mainWindow()->rect;
            const QPoint at(area.left() + static_cast<int>(pick(area.width())), area.top() + static_cast<int>(pick(area.height())));
            run.clickAt(at, "a point in the window", press);
        } else if (roll < 66 && !targets.empty()) {
            run.click(*targets[pick(targets.size())], press, 3);
        } else if (roll < 72 && !targets.empty()) {
            const MappedWidget* target = targets[pick(targets.size())];
            // X reports the wheel as buttons, 4 for up and 5 for down, and one click is one notch.
            const int wheel = chance(50) ? 4 : 5;
            for (int notch = 0; notch < 3; ++notch) run.clickAt(target->centre(), target->label().toStdString(), 10, wheel);
        } else if (roll < 95) {
            const Key& key = keys[pick(keys.size())];
            run.key(key.keysym, key.name, key.modifiers);
        } else {
            run.type(chance(50) ? "cache" : "notes");
        }
        ++actions;
        // Waits 60 to 249 ms, often too short for an animation to finish, so actions also land in
        // the middle of one.
        run.settle(60 + static_cast<int>(random() % 190));
    }
    std::printf("live: random pass made %d actions\n", actions);
    run.settle(2000);
}

void shortVisit(LiveRun& run) {
    run.settle(500);
    for (const QString& page : run.pages()) {
        // An app that ended is not started again here: the rest of the visit is dropped. A page
        // that does not open is passed over.
        if (!run.alive()) return;
        if (run.openPage(page)) run.settle(350);
    }
    run.settle(1000);
}

}  // namespace vantry::live::steps

namespace vantry::live::steps {

void clickThrough(LiveRun& run, const std::vector<QString>& labels, int rounds) {
    int pressed = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!run.alive()) break;
        auto map = run.screen();
        if (!map) return;
        const MappedWidget* next = nullptr;
        // There is no break, so the last label in the list that shows is the one pressed. With
        // "Skip" and then "Continue" given and both on screen, "Continue" is pressed.
        for (const QString& label : labels)
            if (const MappedWidget* found = map->named(label)) next = found;
        if (!next) break;
        run.click(*next);
        ++pressed;
        run.settle(900);
    }
    QStringList names;
    for (const QString& label : labels) names << "\"" + label + "\"";
    // Running out of buttons is the normal end, so this fails only when not one press was made.
    run.need(pressed > 0, "none of " + names.join(QStringLiteral(", ")).toStdString() + " to press; on screen: " +
                              run.pressableNow());
}

void reportMisfits(LiveRun& run, const std::string& view, std::set<QString>& known) {
    const auto map = run.screen();
    if (!map) return;
    for (const MappedMisfit& misfit : map->textMisfits) {
        // insert reports false for a pair of place and text already in the set, so a misfit that
        // shows on many views is reported under the first one only. The set is the caller's and
        // outlives this call.
        if (!known.insert(misfit.where + '\n' + misfit.text).second) continue;
        // The app's own sentence names the widget, the text and what is wrong.
        const QString what = !misfit.sentence.isEmpty() ? misfit.sentence
                             : misfit.taller           ? QStringLiteral("is taller than its box")
                             : misfit.roomToSpare ? QStringLiteral("was cut to \"%1\" beside room to show it whole").arg(misfit.shown)
                                                  : QStringLiteral("was cut to \"%1\" with no cut declared").arg(misfit.shown);
        // The app's sentence already names widget and text, so it follows the view's name alone.
        // Without one, both are put in front of the wording chosen above.
        run.report().fail({run.run(), "fit",
                           view + ": " +
                               (misfit.sentence.isEmpty()
                                    ? misfit.where.toStdString() + " \"" + misfit.text.toStdString() + "\" " + what.toStdString()
                                    : what.toStdString()),
                           1, run.ring().last(), {}});
    }
}

bool clickLabelled(LiveRun& run, const QString& label) {
    const auto map = run.screen();
    if (!map) return false;
    // `widget` points into `map`, which lives until the click is done. A missing label returns
    // false and records no failure, so callers can try another way, as clickInToolbar does.
    const MappedWidget* widget = map->named(label);
    if (!widget) return false;
    run.click(*widget);
    return true;
}

bool clickInToolbar(LiveRun& run, const QString& label) {
    if (clickLabelled(run, label)) return true;
    const auto map = run.screen();
    if (!map) return false;
    // A "More" button with an empty rectangle is not on screen and cannot be clicked, so it is
    // passed over.
    const MappedWidget* more = nullptr;
    for (const MappedWidget* button : map->of(QStringLiteral("vantry::ToolbarMoreButton")))
        if (!button->rect.isEmpty()) more = button;
    if (!more) return false;
    run.click(*more);
    run.settle(600);
    // This takes a new reading, which is the first that can contain the opened menu's entries.
    if (clickLabelled(run, label)) return true;
    // Closes the menu again, so that it does not cover what the caller tries next.
    run.key(0xff1b, "Escape");
    return false;
}

}  // namespace vantry::live::steps
