#pragma once

#include "model/DesktopSection.h"
#include "app/SectionRoute.h"

#include <functional>

class QWidget;

namespace vantry {

struct AppServices;
class VantryModel;

// One page of the main window: how it is made, the screens it pushes on the
// detail path, and what the window starts loading when the page comes on
// screen (the page never starts that itself).
struct DesktopPage {
    // The page's root view, made at each entry to the page.
    std::function<QWidget*(VantryModel& model)> make;
    // The screen for a route the page pushed; empty (or nothing) for others.
    std::function<QWidget*(VantryModel& model, const SectionRoute& route)> destination;
    // The loading on entry; only run with the app's services.
    std::function<void(const AppServices& services, VantryModel& model)> enter;
};

// The detail path of the window around a page, for pages that push screens
// on it; the dashboard is one, so the pages need nothing of the dashboard.
class DetailPath {
public:
    virtual void pushRoute(const SectionRoute& route) = 0;
    virtual void popRoute() = 0;

    // The detail path around a widget, or none.
    static DetailPath* of(const QWidget* widget);

protected:
    ~DetailPath() = default;
};

// The page of every section. A page that is built plugs its view (and the
// screens it pushes) in here; the others show a placeholder naming the
// section.
class DesktopPageTable {
public:
    static DesktopPage page(DesktopSection section);
};

}  // namespace vantry
