#pragma once

#include <QColor>
#include <QObject>
#include <QRect>

#include <optional>

class QIcon;
class QMenu;
class QString;

namespace vantry {

// The app's place in the desktop's tray: one icon with a tooltip and a
// menu. A tray shows a square picture only (no text beside it), and only
// while a tray host runs: a StatusNotifierItem host on the session bus, or
// an X11 tray manager. Without one the item is simply absent; a host that
// appears later is announced with `availabilityChanged`. Main thread only.
class StatusItemHost : public QObject {
    Q_OBJECT
public:
    // How the user clicked the item. A Linux tray says nothing of the
    // Control key: `modifiers()` reads it at the moment of the click.
    enum class Click { trigger, context, doubleClick, middle, unknown };

    using QObject::QObject;

    // A tray host shows the item now.
    virtual bool available() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // The menu the tray shows by itself on a context click (not owned).
    virtual void setMenu(QMenu* menu) = 0;
    // Pops the menu up at the pointer, for a click the tray does not treat
    // as a context click.
    virtual void popUpMenu() = 0;
    // Where the item sits on screen; empty when the tray does not say.
    virtual QRect anchorRect() const = 0;
    // The keyboard modifiers held now.
    virtual Qt::KeyboardModifiers modifiers() const = 0;
    // The colour the tray asks its icons to draw in, where it says; asked
    // again whenever the host or the desktop's colours change.
    virtual std::optional<QColor> panelInk() const = 0;

signals:
    void availabilityChanged(bool available);
    void activated(vantry::StatusItemHost::Click click);
};

}  // namespace vantry
