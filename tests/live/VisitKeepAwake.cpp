// Keep Awake on the Tools page under a window manager without a compositor:
// its popover opens as a top-level of its own, and each of its corners shows
// either what lies behind it (a mask to its shape) or its own ground (an
// opaque square frame), never a black or foreign box. Its texts fit; it is
// kept as a screenshot in both schemes and closed with Escape.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/XDriver.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <map>
#include <set>

namespace vantry::live {

namespace {

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 && std::abs(qBlue(a) - qBlue(b)) <= 6;
}

// The most common colour of the area: the surface's ground.
QRgb groundOf(const QImage& shot, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2) ++counts[shot.pixel(x, y)];
    if (counts.empty()) return 0;
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

void fail(LiveRun& run, const std::string& what) {
    run.report().fail({run.run(), "paint", what, 1, run.ring().last(), {}});
}

void steps(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Tools"))) return;
    run.settle(1200);
    const auto before = run.screen();
    if (!before) return;
    const MappedWidget* control = nullptr;
    for (const MappedWidget& widget : before->widgets)
        if (widget.enabled && (widget.label().startsWith(QStringLiteral("Keep this computer awake")) ||
                               widget.label().startsWith(QStringLiteral("Keep Awake"))))
            control = &widget;
    if (!control) {
        run.shoot(scheme + "/keep-awake/tools.png");
        run.fail("no Keep Awake control on the Tools page; on screen: " + run.pressableNow());
        return;
    }
    const QImage behind = run.x().screenshot();
    run.click(*control);
    run.settle(1200);
    const auto after = run.screen();
    if (!after) return;
    std::optional<QRect> popover;
    for (const MappedWindow& window : after->windows) {
        if ((window.kind != "popup" && window.kind != "dialog" && window.kind != "tool") || window.minimized) continue;
        const bool known = std::any_of(before->windows.begin(), before->windows.end(),
                                       [&](const MappedWindow& w) { return w.xid == window.xid && w.xid != 0; });
        if (!known) popover = window.rect;
    }
    run.shoot(scheme + "/keep-awake/popover.png");
    if (!run.need(popover.has_value(), "Keep Awake opened no popover")) return;
    const QImage shot = run.x().screenshot();
    const QRgb ground = groundOf(shot, *popover);
    const QRect box = popover->adjusted(1, 1, -2, -2);
    for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        if (!shot.rect().contains(corner)) continue;
        const QRgb seen = shot.pixel(corner);
        if (near(seen, behind.pixel(corner)) || near(seen, ground)) continue;
        fail(run, "a corner of the Keep Awake popover reads " + QColor(seen).name().toStdString() +
                      ", neither what is behind it (" + QColor(behind.pixel(corner)).name().toStdString() +
                      ") nor its ground (" + QColor(ground).name().toStdString() + ") in the " + scheme + " scheme");
    }
    std::set<QString> known;
    steps::reportMisfits(run, "the Keep Awake popover", known);
    run.key(keysym::escape, "Escape");
    run.settle(600);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{"keep-awake", {}, steps, true}};

}  // namespace

}  // namespace vantry::live
