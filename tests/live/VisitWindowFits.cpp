// The first window fits its screen: as the app opens it, and when a
// geometry of the default size is handed in on the command line (X11's
// -geometry), its frame lies inside the screen's free area and inside the
// X screen itself. Run by name on the small and the large screen.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"

#include <cstdio>
#include <string>

namespace vantry::live {
namespace {

std::string words(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

void windowInside(LiveRun& run, const std::string& how) {
    run.settle(1500);
    const auto map = run.screen();
    const MappedWindow* window = map ? map->mainWindow() : nullptr;
    if (!run.need(window != nullptr, "the main window " + how)) return;
    const QRect screen(QPoint(0, 0), run.session().screen().size);
    // Before the window manager has framed it the frame is the window.
    const QRect frame = window->frame.isEmpty() ? window->rect : window->frame;
    std::printf("live: the main window %s: frame %s, the free area %s, the screen %s\n", how.c_str(), words(frame).c_str(),
                words(window->available).c_str(), words(screen).c_str());
    run.need(!window->available.isEmpty() && window->available.contains(frame) && screen.contains(frame),
             "the main window " + how + " inside the screen: its frame is " + words(frame) + ", the free area " +
                 words(window->available) + ", the screen " + words(screen));
    run.shoot("window-fits/" + slug(QString::fromStdString(how)) + ".png");
}

void steps(LiveRun& run, const std::string&) {
    windowInside(run, "as the app opens");
    run.end();
    run.session().setAppArguments({QStringLiteral("-geometry"), QStringLiteral("1080x860+0+0")});
    if (run.begin("visit window-fits, a geometry handed in", LiveFixture::standard())) windowInside(run, "given 1080x860+0+0");
    run.session().setAppArguments({});
}

const LiveVisitRegistration registration{
    LiveVisit{.name = "window-fits", .steps = steps, .bothSchemes = false, .onlyByName = true}};

}  // namespace
}  // namespace vantry::live
