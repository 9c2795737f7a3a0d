// The Overview's cards in the scheme the desktop chose, read from the
// screenshot: in the dark scheme every card's ground (its most common
// colour) is darker than its ink (the pixel that stands out most on it) and
// darker than the same card's ground in the light scheme. And a disabled
// entry of the Go menu ("Back" in a fresh window) is drawn once on the dark
// menu. `--plant old-card-paper` (the cards' old dark values, a near-white
// paper under a dark ink) and `--plant etched-menu` (the disabled text
// etched over a light copy) must each fail it.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/XDriver.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry::live {

namespace {

void fail(LiveRun& run, const std::string& detail) {
    run.report().fail({run.run(), "scheme", "dark-cards: " + detail, 1, run.ring().last(), {}});
}

double luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A card as the screenshot shows it.
struct SeenCard {
    std::string what;  // class and name, for a failure
    QRect rect;
    QColor ground;
    QColor ink;
};

// The most common colour of the area, and the pixel that stands out most
// against it.
std::pair<QColor, QColor> groundAndInk(const QImage& shot, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y)];
    const QColor ground(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first);
    QColor ink = ground;
    double strongest = 1;
    for (const auto& [rgb, count] : counts) {
        const double against = contrast(QColor(rgb), ground);
        if (against > strongest) {
            strongest = against;
            ink = QColor(rgb);
        }
    }
    return {ground, ink};
}

// The cards wholly on screen in the main window: the board's (its chrome)
// and the digest's.
std::vector<SeenCard> cardsOnScreen(LiveRun& run) {
    std::vector<SeenCard> seen;
    const auto map = run.screen();
    if (!map) return seen;
    const MappedWindow* window = map->mainWindow();
    if (!window) return seen;
    const QImage shot = run.x().screenshot();
    for (const char* kind : {"vantry::WidgetCard", "vantry::DocketCard"}) {
        for (const MappedWidget* card : map->of(QString::fromLatin1(kind))) {
            if (card->window != window->index || card->rect != card->full || card->rect.width() < 80 ||
                card->rect.height() < 60)
                continue;
            // Clear of the rounded corners, where the page shows.
            const QRect inside = card->rect.adjusted(14, 14, -14, -14).intersected(shot.rect());
            if (inside.isEmpty()) continue;
            const auto [ground, ink] = groundAndInk(shot, inside);
            // A card is named by its view's name where it has one, and by its place.
            QString name = card->label();
            for (const MappedWidget* view : map->of(QStringLiteral("vantry::BentoWidgetView")))
                if (view->full == card->full && !view->accessible.isEmpty()) name = view->accessible;
            name += QStringLiteral(" at %1,%2").arg(card->rect.x()).arg(card->rect.y());
            seen.push_back({(card->className.section("::", -1) + " \"" + name + "\"").toStdString(), card->rect, ground,
                            ink});
        }
    }
    return seen;
}

// The Overview's cards in one scheme, from its top down, a few wheel
// notches at a time: what each reading saw, in order.
std::vector<std::vector<SeenCard>> readOverview(LiveRun& run, const std::string& scheme) {
    std::vector<std::vector<SeenCard>> readings;
    const auto map = run.screen();
    const MappedWindow* window = map ? map->mainWindow() : nullptr;
    if (!window) return readings;
    const QPoint over = window->rect.center() + QPoint(120, 0);
    for (int notch = 0; notch < 30; ++notch) run.clickAt(over, "scroll the Overview up", 20, 4);
    run.settle(700);
    for (int round = 0; round < 4 && run.alive(); ++round) {
        run.shoot(scheme + "/dark-cards-" + std::to_string(round) + ".png");
        readings.push_back(cardsOnScreen(run));
        for (int notch = 0; notch < 4; ++notch) run.clickAt(over, "scroll the Overview down", 20, 5);
        run.settle(700);
    }
    return readings;
}

// The same card in the light reading: the card of that kind and name at
// that place.
const SeenCard* inLight(const std::vector<SeenCard>& light, const SeenCard& dark) {
    for (const SeenCard& card : light)
        if (card.what == dark.what && card.rect == dark.rect) return &card;
    return nullptr;
}

void judgeCards(LiveRun& run, const std::vector<std::vector<SeenCard>>& light,
                const std::vector<std::vector<SeenCard>>& dark) {
    int judged = 0;
    int paired = 0;
    for (std::size_t round = 0; round < dark.size(); ++round) {
        for (const SeenCard& card : dark[round]) {
            ++judged;
            if (card.ground.lightness() >= card.ink.lightness())
                fail(run, card.what + " stands on a ground (" + card.ground.name().toStdString() +
                              ") no darker than its ink (" + card.ink.name().toStdString() + ") in the dark scheme");
            const SeenCard* before = round < light.size() ? inLight(light[round], card) : nullptr;
            if (!before) continue;
            ++paired;
            if (card.ground.lightness() >= before->ground.lightness())
                fail(run, card.what + "'s ground in the dark scheme (" + card.ground.name().toStdString() +
                              ") is no darker than in the light (" + before->ground.name().toStdString() + ")");
        }
    }
    std::printf("live: the dark lane judged %d cards, %d of them beside their light selves\n", judged, paired);
    std::fflush(stdout);
    if (judged < 4) fail(run, "the Overview showed " + std::to_string(judged) + " whole cards in the dark scheme");
    if (paired * 2 < judged)
        fail(run, "only " + std::to_string(paired) + " of the " + std::to_string(judged) +
                      " dark cards were where the light scheme showed them");
}

// On a dark menu a text drawn once takes one ink: no inked pixel (3:1 or
// more against the row's ground) is far lighter than most of them. A copy
// etched beneath it in the palette's light colour is.
void judgeDisabledEntry(LiveRun& run, const QString& entry) {
    run.settle(300);
    if (!run.press(QStringLiteral("Go"))) return;
    run.settle(600);
    const auto map = run.screen();
    run.shoot("dark/dark-cards-go-menu.png");
    // The entry as the menu shows it (its shortcut beside it), enabled or not.
    const MappedWidget* row = nullptr;
    if (map)
        for (const auto& window : map->windows)
            for (const auto& widget : map->widgets)
                if (window.className == "QMenu" && widget.window == window.index && widget.part &&
                    (widget.accessible.startsWith(entry) || widget.text.startsWith(entry)))
                    row = &widget;
    // A fresh window has no history: the entry is disabled.
    if (run.need(row != nullptr, "the Go menu's \"" + entry.toStdString() + "\" entry on screen")) {
        const QImage shot = run.x().screenshot();
        const QRect area = row->rect.intersected(shot.rect());
        const QColor ground = groundAndInk(shot, area).first;
        std::vector<int> inked;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (const QColor pixel(shot.pixel(x, y)); contrast(pixel, ground) >= 3) inked.push_back(pixel.lightness());
        std::sort(inked.begin(), inked.end());
        const std::string said = "the Go menu's disabled \"" + entry.toStdString() + "\"";
        if (ground.lightness() >= 110)
            fail(run, "the Go menu stands on a light ground (" + ground.name().toStdString() + ") in the dark scheme");
        else if (inked.size() < 10)
            fail(run, said + " shows no text");
        else if (inked.back() - inked[inked.size() / 2] > 40)
            fail(run, said + " is drawn twice: inks of lightness " + std::to_string(inked[inked.size() / 2]) + " and " +
                          std::to_string(inked.back()) + " on its ground " + ground.name().toStdString());
    }
    run.key(keysym::escape, "Escape");
    run.settle(400);
}

void darkCards(LiveRun& run, const std::string&) {
    // The Go menu first, while the window has no history.
    steps::flipScheme(run, true);
    run.settle(1200);
    judgeDisabledEntry(run, QStringLiteral("Back"));
    steps::flipScheme(run, false);
    run.settle(800);
    if (!run.openPage(QStringLiteral("Overview"))) return;
    // The readings land and the digest looks.
    run.settle(3000);
    const auto light = readOverview(run, "light");
    steps::flipScheme(run, true);
    run.settle(1500);
    const auto dark = readOverview(run, "dark");
    judgeCards(run, light, dark);
    steps::flipScheme(run, false);
    run.settle(600);
}

const LiveVisitRegistration registration({"dark-cards", {}, darkCards, false});

}  // namespace
}  // namespace vantry::live
