/*
 * Builds the screens of the tools page, the ports menu and two tool popovers, each over a new
 * model of its own, so state switched on for one screen does not show in another. The model is
 * filled before the widget that shows it is made, then handed to that widget as a child, so
 * whoever deletes the returned widget frees the model too. The menu and the popovers are also kept
 * from deleting themselves on close, which leaves their lifetime to the caller.
 */
#include "gallery/ToolboxScreens.h"

#include "app/services/VantryModel.h"
#include "model/services/QuickToolsState.h"
#include "network/services/NetworkTabState.h"
#include "quicktools/views/QuickToolControl.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/PresentationCard.h"
#include "quicktools/views/AwakeOptionsView.h"
#include "ui/views/KitEnvironment.h"

#include <chrono>

namespace vantry {

namespace {

constexpr QSize kWindowSize{1180, 800};

QWidget* toolsPage(bool switchesOn) {
    auto* model = new VantryModel;
    model->setNeedsOnboarding(false);
    if (switchesOn) {
        model->quickTools().setAwakeEnabled(true);
        // The end time is counted from the moment of building, so the clock time behind it differs
        // from run to run.
        model->quickTools().setAwakeUntil(std::chrono::system_clock::now() + std::chrono::minutes(95));
        model->quickTools().setPresentationActive(true);
    }
    model->navigate(DesktopSection::toolbox);
    auto* view = new DesktopDashboardView(*model);
    model->setParent(view);
    KitEnvironment::setOverrides(view, {.reduceMotion = true});
    return view;
}

NetworkSocket listener(int port, std::int32_t pid, std::string process, std::optional<std::string> project) {
    NetworkSocket socket;
    // Joins process and port so that the sockets get distinct ids: port 8080 of process 4410 gives
    // "4410:*:8080:listening", with "*:8080" as its address.
    socket.id = std::to_string(pid) + ":*:" + std::to_string(port) + ":listening";
    socket.pid = pid;
    socket.startTime = 1;
    socket.processName = std::move(process);
    socket.project = std::move(project);
    socket.port = port;
    socket.address = "*:" + std::to_string(port);
    return socket;
}

// The menu a press of the Dev ports row opens, taken out as its own window.
QWidget* portsMenu() {
    auto* model = new VantryModel;
    // The sockets must be in place before press() opens the menu over them.
    model->network().setSockets({listener(8080, 4410, "python3", std::nullopt), listener(3000, 4388, "node", "storefront"),
                                 listener(5173, 4502, "node", "docs-site"), listener(5432, 812, "postgres", std::nullopt)});
    auto* control = new QuickToolControl(QuickToolID::ports, QuickToolShape::row, model->quickTools(), model->network());
    model->setParent(control);
    control->press();
    QMenu* menu = control->menu();
    menu->hide();
    // Turns the ownership round: the menu becomes a top-level window first, and only then can the
    // control become its child without a parent cycle. Deleting the menu then frees the control,
    // and with it the model.
    menu->setParent(nullptr, Qt::Popup);
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    control->setParent(menu);
    // An explicit hide is needed, because a child that was not hidden itself appears along with
    // its parent.
    control->hide();
    return menu;
}

// A tool's popover with its settings view, taken out as its own window.
QWidget* popover(QuickToolID tool) {
    auto* model = new VantryModel;
    // The cast gives both branches one pointer type, which the conditional needs. Any tool other
    // than awake gets the presentation card.
    QWidget* content = tool == QuickToolID::awake ? static_cast<QWidget*>(new AwakeOptionsView(model->quickTools(), [] {}))
                                                  : new PresentationCard(*model, [] {});
    auto* frame = new QuickToolPopover(content);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    model->setParent(frame);
    return frame;
}

}  // namespace

std::vector<Screen> toolboxScreens() {
    return {
        {"tools-page", [] { return toolsPage(false); }, kWindowSize},
        {"tools-page-awake-presenting", [] { return toolsPage(true); }, kWindowSize},
        {"tools-ports-menu", [] { return portsMenu(); }, {}},
        {"tools-awake-popover", [] { return popover(QuickToolID::awake); }, {}},
        {"tools-presentation-popover", [] { return popover(QuickToolID::present); }, {}},
    };
}

}  // namespace vantry
