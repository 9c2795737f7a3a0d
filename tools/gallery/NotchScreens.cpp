/*
 * Draws the leftovers panel's card, either on a painted strip of desktop or as the real panel on a
 * real display. For the screens, sample apps become an offer or another announcement, which goes
 * into a NotchPanelRoot, and a NotchStage shows that root under its bar. renderPlacedNotch() skips
 * the stage: it gives the same one-app offer to a NotchPanelController with a real window, lets an
 * event loop run while the panel opens, and saves a picture of the screen.
 */
#include "gallery/NotchScreens.h"

#include "model/services/SettingsState.h"
#include "notch/services/NotchPanelController.h"
#include "notch/services/NotchPanelWindowing.h"
#include "notch/views/NotchAnnouncementView.h"
#include "notch/views/NotchPanelWindow.h"
#include "ui/views/KitEnvironment.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace vantry {

namespace {

constexpr QSize kSize{420, 380};
// Both the height of the painted bar and the place where the card starts, so the card touches the
// bar's lower edge.
constexpr double kBar = 26;

// Makes one leftover file. The sure flag picks the evidence: an anchored id when true, only a
// matching name when false. The samples pass an empty app, since subject() fills it in.
UninstallItem item(const std::string& app, const std::string& path, std::int64_t bytes, const std::string& domain,
                   bool sure = true) {
    UninstallItem made;
    made.appID = app;
    made.path = path;
    made.sizeBytes = bytes;
    made.domain = domain;
    made.evidence = sure ? AttributionEvidence::bundleIDAnchored : AttributionEvidence::normalizedName;
    return made;
}

// Gathers the leftovers of one app. Each item is given the subject's id, and the sizes are added
// up before the list is moved in: Sketchpad's four items come to 272'300'000 bytes.
LeftoversSubject subject(const std::string& name, std::vector<UninstallItem> items) {
    LeftoversSubject made;
    made.id = "/home/sam/Applications/" + name + ".AppImage";
    made.name = name;
    for (auto& leftover : items) {
        leftover.appID = made.id;
        made.bytes += leftover.sizeBytes;
    }
    made.items = std::move(items);
    return made;
}

// Three sure items and a last one found by name only, so the card has both kinds to show.
std::vector<LeftoversSubject> oneApp() {
    return {subject("Sketchpad", {item("", "/home/sam/.config/Sketchpad", 48'200'000, "Application Support"),
                                  item("", "/home/sam/.cache/Sketchpad", 212'000'000, "Caches"),
                                  item("", "/home/sam/.local/state/Sketchpad/log", 3'100'000, "Logs"),
                                  item("", "/home/sam/.local/share/sketch-shared", 9'000'000, "Caches", false)})};
}

std::vector<LeftoversSubject> threeApps() {
    auto apps = oneApp();
    apps.push_back(subject("Tinker", {item("", "/home/sam/.config/tinker", 1'200'000, "Preferences"),
                                      item("", "/home/sam/.cache/tinker", 81'000'000, "Caches")}));
    apps.push_back(subject("Mail Merge", {item("", "/home/sam/.local/share/mailmerge", 410'000'000, "Application Support")}));
    return apps;
}

// Turns subjects into an offer that can be acted on. The offered bytes equal the found bytes,
// unsure items included. The title names the app when there is one and otherwise speaks of three,
// which fits the two sample lists used here.
LeftoversOffer offerOf(std::vector<LeftoversSubject> subjects) {
    LeftoversOffer offer;
    for (const auto& s : subjects) offer.foundBytes += s.bytes;
    offer.bytes = offer.foundBytes;
    offer.title = subjects.size() == 1 ? subjects.front().name + " left files behind" : "Three apps left files behind";
    offer.body = "Move the remaining leftovers to the Trash.";
    // Moved last, because the total and the title are read from the subjects first.
    offer.subjects = std::move(subjects);
    offer.actionable = true;
    return offer;
}

// A strip of desktop with its top bar and the panel hanging from it.
class NotchStage : public QWidget {
public:
    // Sets the root's anchor and width itself, so callers only supply what the card says. The view
    // belongs to the stage as its child.
    NotchStage(NotchPanelRoot root, bool open) {
        root.topAnchorWidth = kBar;
        root.topAnchorHeight = 0;
        root.maxWidth = 340;
        view_ = new NotchAnnouncementView(std::move(root), this);
        // The gallery shows where the card comes to rest, not its way there.
        KitEnvironment::setOverrides(view_, EnvironmentOverrides{.reduceMotion = true});
        // Centred below the bar: (420 - 340) / 2 puts the left edge at 40, the top is at 26, and
        // 354 of the 380 pixels remain for the height. The 340 has to agree with maxWidth above.
        view_->setGeometry((kSize.width() - 340) / 2, static_cast<int>(kBar), 340, kSize.height() - static_cast<int>(kBar));
        // The card opens as it would for a pointer over it; without this it stays at rest.
        if (open) view_->pointer(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x5b, 0x6b, 0x84));
        painter.fillRect(QRectF(0, 0, width(), kBar), QColor(0x1c, 0x1f, 0x24));
    }

private:
    NotchAnnouncementView* view_;
};

// Takes a function and not a finished root, so the announcement is made anew each time the screen
// is built. The caller owns the stage.
Screen stage(const char* name, std::function<NotchPanelRoot()> root, bool open) {
    return {name, [root, open] { return new NotchStage(root(), open); }, kSize};
}

NotchPanelRoot rootOf(NotchAnnouncement announcement) {
    NotchPanelRoot root;
    root.announcement = std::move(announcement);
    return root;
}

}  // namespace

std::vector<Screen> notchScreens() {
    return {
        stage("notch-looking", [] { return rootOf(NotchAnnouncement::looking(oneApp())); }, false),
        stage("notch-looking-open", [] { return rootOf(NotchAnnouncement::looking(threeApps())); }, true),
        stage("notch-offer-one", [] { return rootOf(NotchAnnouncement::offer(offerOf(oneApp()), DisposalPreference::trash)); },
              false),
        stage("notch-offer-one-open",
              [] { return rootOf(NotchAnnouncement::offer(offerOf(oneApp()), DisposalPreference::trash)); }, true),
        stage("notch-offer-three-open",
              [] { return rootOf(NotchAnnouncement::offer(offerOf(threeApps()), DisposalPreference::permanent)); }, true),
        stage("notch-access",
              [] {
                  LeftoversAccessOffer access;
                  access.title = "Sketchpad may have left files behind";
                  access.body = "Vantry cannot look everywhere on this computer yet.";
                  access.actLabel = "Open Settings";
                  access.subjects = oneApp();
                  return rootOf(NotchAnnouncement::access(access));
              },
              true),
        stage("notch-receipt",
              [] {
                  auto root = rootOf(NotchAnnouncement::offer(offerOf(oneApp()), DisposalPreference::trash));
                  // The 263'300'000 bytes are the three sure items of oneApp() together:
                  // 48'200'000, 212'000'000 and 3'100'000. The fourth, found by name only, is not
                  // part of the receipt.
                  root.report = NotchLeftoversReceipt{DisposalPreference::trash, 3, 3, 263'300'000, 0, 0, false, false};
                  return root;
              },
              true),
        stage("notch-nothing-moved",
              [] {
                  auto root = rootOf(NotchAnnouncement::offer(offerOf(oneApp()), DisposalPreference::trash));
                  root.report = NotchLeftoversReceipt{DisposalPreference::trash, 3, 0, 0, 3, 0, true, false};
                  return root;
              },
              true),
    };
}

// Blocks for about 1.8 seconds while its own event loop runs, and needs a running application. It
// returns 1 when the panel did not come up, when there is no primary screen or when the picture
// could not be saved.
int renderPlacedNotch(const QString& file) {
    // The settings and the window are declared before the controller, so they are destroyed after
    // it. The window is shared because the timer below needs its view as well.
    SettingsState settings;
    auto window = std::make_shared<NotchPanelWindow>();
    NotchPanelParts parts;
    parts.settings = &settings;
    parts.window = window;
    NotchPanelController controller(std::move(parts));
    // A plain desktop under the panel, so its black card shows.
    QWidget desktop(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::X11BypassWindowManagerHint);
    desktop.setAutoFillBackground(true);
    QPalette ground = desktop.palette();
    ground.setColor(QPalette::Window, QColor(0x5b, 0x6b, 0x84));
    desktop.setPalette(ground);
    if (QScreen* primary = QGuiApplication::primaryScreen()) desktop.setGeometry(primary->geometry());
    desktop.show();
    bool shown = false;
    // The answer may arrive while the loop runs, so it is stored here and read only after the
    // wait.
    controller.announce(offerOf(oneApp()), [&shown](bool value) { shown = value; });
    QEventLoop wait;
    // The pointer goes in after 400 ms, which leaves the card 1400 ms to open before the loop ends
    // at 1800. The view is asked for at that moment, since there may be none.
    QTimer::singleShot(400, &wait, [&] {
        if (window->view()) window->view()->pointer(true);
    });
    QTimer::singleShot(1800, &wait, &QEventLoop::quit);
    wait.exec();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!shown || !screen) return 1;
    // Window 0 stands for the whole screen, so the plain desktop and the panel are both in the
    // picture.
    return screen->grabWindow(0).save(file) ? 0 : 1;
}

}  // namespace vantry
