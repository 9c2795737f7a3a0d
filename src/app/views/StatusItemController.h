#pragma once

#include "app/services/StatusItemControlling.h"
#include "model/services/AppServices.h"
#include "platform/Log.h"
#include "platform/MemoryCondition.h"
#include "platform/qt/StatusItemHost.h"
#include "ui/views/StatusGlyph.h"

#include <QImage>
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QMenu;

namespace vantry {

class PopoverWindow;
class VantryAppDelegate;

// The app's one status item: the glyph of the memory state (with a red dot
// while agents are orphaned) in the tray, a tooltip naming the state, a left
// click toggling the popover and a right click or Control-click opening the
// menu. A tray shows no text, so what the item would write beside the glyph
// (the nudge, or the metrics line) goes into the tooltip. The face and the
// tooltip follow the states they read, never a timer. The menu is built
// afresh when it is about to show and whenever a state it reads changes
// (some trays never say it is about to show); while it is open only its
// memory entry is brought up to date. Without a tray host the item is
// absent (logged once each time it goes), the popover can still be shown at
// a point, and a host that appears later gets the item. Made once by the
// application delegate at launch; holds the delegate weakly.
class StatusItemController : public QObject, public StatusItemControlling {
    Q_OBJECT
public:
    enum class Route { togglePopover, openMenu, ignore };

    StatusItemController(VantryAppDelegate& delegate, std::unique_ptr<StatusItemHost> host,
                         QObject* parent = nullptr);
    ~StatusItemController() override;

    bool isAvailable() const override { return host_->available(); }
    bool isPopoverShown() const override;
    void togglePopover() override;
    void closePopover() override;
    void showPanel() override;

    // What a click does: Control with the main button, or a context click,
    // opens the menu; a double click is ignored (a single click came first);
    // anything else toggles the popover.
    static Route route(StatusItemHost::Click click, Qt::KeyboardModifiers modifiers);
    void statusItemClicked(StatusItemHost::Click click);
    // A press outside the shown popover, which the popup's grab kept from
    // the tray: on the item, it is routed as the tray would have routed it
    // (a right click or Control-click opens the menu; the popover closes).
    void pressedOutsidePopover(const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // Where the item is: where the tray says, else an icon's box around the
    // pointer of the click that opened the popover; empty when neither.
    QRect itemArea() const;

    // Shows the popover below the item, or at the pointer when the tray does
    // not say where the item is.
    void show();
    // Shows the popover hanging from a point (screen coordinates).
    void showPopoverAt(const QPoint& anchor);
    // A context click: the popover closes, memory is read again, the menu is
    // built; `popUp` also pops it up (the tray shows it by itself otherwise).
    void showMenu(bool popUp);

    StatusItemHost& host() const { return *host_; }
    PopoverWindow* popover() const { return popover_; }
    QMenu* menu() const { return menu_.get(); }

    // The face and the tooltip as they stand now.
    MenuState menuState() const;
    QString toolTip() const;
    static QImage faceImage(MenuState state, int orphans, int side, GlyphInk ink);
    // The popover's content, made at every show: the board of the overview's
    // cards with the digest's band, the tool rail and the top bar, or the
    // free-up screens; the cards follow the overview's states while it shows.
    QWidget* makePopoverContent();
    // The glyph's ink: light on a light-ink tray, dark on a dark-ink one,
    // where the tray names its ink; else the ink that reads on the desktop
    // palette's window colour, which the panel follows (never the app's own
    // scheme: a dark app may sit on a light panel).
    static GlyphInk glyphInk(const std::optional<QColor>& panelInk, const QPalette& desktop);
    GlyphInk ink() const { return ink_; }

    static constexpr int kIconSides[] = {16, 22, 24, 32};
    // The box taken for the item where the tray does not say where it drew it.
    static constexpr int kGuessedItemSide = 32;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands the tray what changed; `force` hands it everything (a new host).
    void refreshFace(bool force = false);
    void scheduleFace();
    void scheduleMenu();
    void rebuildMenu();
    void availabilityChanged(bool available);
    void popoverShown();
    void popoverClosed();
    void readInk();

    QPointer<VantryAppDelegate> delegate_;
    std::unique_ptr<StatusItemHost> host_;
    std::unique_ptr<QMenu> menu_;
    PopoverWindow* popover_;
    // What the popover's content finds in its environment.
    std::optional<AppServices> services_;
    // What the tray shows now, so an unchanged face is not sent again.
    std::optional<std::tuple<MenuState, int, GlyphInk>> shownFace_;
    QString shownToolTip_;
    // The pointer of the click that opened the popover, where the tray does
    // not say where the item is.
    std::optional<QPoint> clickedAt_;
    GlyphInk ink_ = GlyphInk::dark;
    QTimer faceTimer_;
    QTimer menuTimer_;
    // The drives the built menu lists.
    std::vector<std::string> drivesListed_;
    Log log_{"statusitem"};
};

}  // namespace vantry
