#pragma once

#include "ui/AnimatedMotion.h"
#include "ui/ViewEnvironment.h"

#include <QEvent>
#include <QMetaType>
#include <QObject>

#include <memory>

class QWidget;

namespace vantry {

class DesktopAppearance;

// Where a kit widget's `ViewEnvironment` comes from. The base follows the
// desktop (dark or light from the appearance portal, else the lightness of
// Qt's window colour; Reduce Motion and Increase Contrast from the desktop;
// Reduce Transparency off), with the app's own overrides on top (its card
// style, a forced scheme). Below that every widget may override parts for
// itself and its subtree; `of(widget)` applies them from the outermost
// ancestor in.
//
// A change of the base or of a widget's overrides reaches every affected
// widget as an event of `changeEventType()` and a repaint; a kit widget that
// keeps derived state (a running loop, a cached colour) handles that event.
// Main thread only.
class KitEnvironment : public QObject {
    Q_OBJECT
public:
    static KitEnvironment& shared();

    // The environment at the top of every window.
    ViewEnvironment base() const;

    // The app's overrides of the desktop's settings (and tests' forced ones).
    void setAppOverrides(const EnvironmentOverrides& overrides);
    const EnvironmentOverrides& appOverrides() const { return appOverrides_; }

    // Follows this reader instead of the shared desktop reader (tests).
    void followDesktop(DesktopAppearance* reader);

    // The environment a widget sees.
    static ViewEnvironment of(const QWidget* widget);
    // The service container of the window a widget is in; null before the
    // launch hands it over.
    static AppServices* servicesOf(const QWidget* widget) { return of(widget).services; }

    // Replaces the widget's own overrides and tells its subtree.
    static void setOverrides(QWidget* widget, const EnvironmentOverrides& overrides);
    static EnvironmentOverrides overridesOf(const QWidget* widget);
    // Sets the given fields over the widget's own overrides and keeps the rest
    // (a scheme the window pinned stays when the launch hands it its services).
    static void addOverrides(QWidget* widget, const EnvironmentOverrides& overrides);

    // The desktop's Reduce Motion right now, as the app sees it: what hover
    // and press handlers and the motion seam read at the moment they act.
    static bool systemReduceMotion();

    // The animated side of the motion seam, asking this Reduce Motion at
    // every call; the launch hands it to the services that animate.
    static std::unique_ptr<AnimatedMotion> animatedMotion();

    static QEvent::Type changeEventType();
    // True after an event that may change what a widget's environment is:
    // a change of it, or a move to another parent.
    static bool changedFor(const QEvent* event);

    // Tells `root` and everything inside it that their environment changed.
    static void broadcast(QWidget* root);

signals:
    void baseChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KitEnvironment();
    void desktopChanged();
    // Watches the application's events once one exists (the environment may
    // be asked for before it is made).
    void watchApplication();

    DesktopAppearance* desktop_ = nullptr;
    EnvironmentOverrides appOverrides_;
    QObject* watched_ = nullptr;
};

}  // namespace vantry

Q_DECLARE_METATYPE(vantry::EnvironmentOverrides)
