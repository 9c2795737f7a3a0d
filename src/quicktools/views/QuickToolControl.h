#pragma once

#include "model/QuickToolID.h"
#include "network/NetworkSocket.h"
#include "ui/views/AccessibleControl.h"

#include <QFrame>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vantry {

class NetworkTabState;
class QuickToolFace;
class QuickToolRowFace;
class QuickToolsState;

enum class QuickToolShape { button, row };

// Builds the settings view a tool's popover holds (Keep Awake's options,
// the presentation card); `dismiss` closes the popover. Null: no popover.
using QuickToolPopoverContent = std::function<QWidget*(QuickToolID tool, std::function<void()> dismiss)>;

// A frameless popover under a control, its arrow on the control's bottom
// edge, holding one settings view 300 wide padded 16; a click outside
// closes it. A view that is a floating card of its own (the options list)
// is the whole popover: no plate around it, so the window's shape, masked
// without a compositor, is the card's.
class QuickToolPopover : public QFrame {
    Q_OBJECT
public:
    explicit QuickToolPopover(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // Places it below `anchor`, the arrow at the anchor's centre, kept on screen.
    void placeBelow(const QWidget* anchor);
    // The arrow's tip, in global coordinates.
    QPoint arrowTip() const;
    // Whether the content draws its own card, and the popover no plate.
    bool contentIsCard() const { return contentIsCard_; }

    static constexpr int kContentWidth = 300;
    static constexpr int kPadding = 16;
    static constexpr int kArrow = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int arrowX() const;

    QWidget* content_;
    bool contentIsCard_;
    int arrowX_ = -1;  // centred until placed
};

// One quick tool pressed inside a page: its face (button or row shape), on
// while its switch is on, and what a press of the tool needs: a service
// call (dns, strip, mic, files), a menu over the face (ip: which address;
// ports: which holder to stop, or look again; opening it reads the sockets
// afresh and it says it looks until the listing lands), a confirmation before a
// destructive step (stopping a port's holder, ejecting every drive) or a
// popover with the tool's settings (awake, present). Services come from the
// environment at the moment of a press; without them a press does nothing.
// Results reach the user through the services' toasts and states.
class QuickToolControl : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    QuickToolControl(QuickToolID tool, QuickToolShape shape, QuickToolsState& quickTools, NetworkTabState& network,
                     QuickToolPopoverContent popoverContent = {}, std::function<void(bool)> onHover = {},
                     QWidget* parent = nullptr);
    ~QuickToolControl() override;

    QuickToolID tool() const { return tool_; }
    QuickToolShape shape() const { return shape_; }
    bool isOn() const;
    QuickToolFace* face() const { return face_; }
    QuickToolRowFace* rowFace() const { return rowFace_; }

    // The listening development sockets the ports menu offers, by port.
    std::vector<NetworkSocket> devSockets() const;

    // A press of the face; nothing while the tool cannot act here.
    void press();
    // Why the tool cannot act on this computer, as its control says it.
    std::optional<QString> unavailableReason() const;
    // What its act waits for, once it has run long.
    std::optional<QString> waitingWords() const;

    // What is open now.
    QMenu* menu() const { return menu_; }
    QMessageBox* confirmation() const { return confirmation_; }
    QuickToolPopover* popover() const { return popover_; }
    bool confirmEject() const { return confirmEject_; }
    const std::optional<NetworkSocket>& pendingKillPort() const { return pendingKillPort_; }
    bool showAwake() const { return showAwake_; }
    bool showPresentation() const { return showPresentation_; }

    // The stop confirmation for one socket of the ports menu.
    void askToStop(const NetworkSocket& socket);

    // Read as one button named by its tooltip's words; "press" presses it.
    // A switch's on or off is its checked state as well as in its name.
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QAccessible::State accessibleState(QAccessible::State state) const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refresh();
    void openMenu();
    void fillAddressMenu(QMenu& menu);
    void fillPortsMenu(QMenu& menu);
    // Reads the listening sockets afresh for the ports menu; a listing
    // already under way may have begun before a server started, so one more
    // follows it.
    void lookForListeners();
    void listingChanged();
    void askToEject();
    QMessageBox* confirm(const QString& title, const QString& message, const QString& destructive,
                         std::function<void()> act, std::function<void()> closed);
    void togglePopover();
    QWidget* faceWidget() const;

    QuickToolID tool_;
    QuickToolShape shape_;
    QuickToolsState& quickTools_;
    NetworkTabState& network_;
    QuickToolPopoverContent popoverContent_;
    std::function<void(bool)> onHover_;
    QuickToolFace* face_ = nullptr;
    QuickToolRowFace* rowFace_ = nullptr;
    QPointer<QMenu> menu_;
    QPointer<QMessageBox> confirmation_;
    QPointer<QuickToolPopover> popover_;
    bool confirmEject_ = false;
    bool lookAfterListing_ = false;
    std::optional<NetworkSocket> pendingKillPort_;
    bool showAwake_ = false;
    bool showPresentation_ = false;
    // The switch's state as last told to assistive technology.
    std::optional<bool> saidOn_;
};

}  // namespace vantry
