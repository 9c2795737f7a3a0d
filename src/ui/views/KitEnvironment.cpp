#include "ui/views/KitEnvironment.h"

#include "platform/qt/DesktopAppearance.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitWindows.h"
#include "ui/views/WindowTranslucency.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace vantry {

namespace {

constexpr const char* kOverridesProperty = "vantry.environment";

ColorScheme schemeOfQtPalette() {
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? ColorScheme::dark
                                                                                : ColorScheme::light;
}

}  // namespace

KitEnvironment::KitEnvironment() : QObject(QCoreApplication::instance()) { watchApplication(); }

void KitEnvironment::watchApplication() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || watched_ == application) return;
    application->installEventFilter(this);
    watched_ = application;
}

bool KitEnvironment::eventFilter(QObject* watched, QEvent* event) {
    // The desktop's palette decides the scheme when the portal does not.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) desktopChanged();
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            // A top-level shows in its environment's palette (KitWindows).
            KitWindows::dressOne(widget, &KitEnvironment::of);
            WindowTranslucency::shown(widget);
        }
    }
    if (event->type() == QEvent::ParentChange && watched->isWidgetType()) KitWindows::placed(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::Resize && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        WindowTranslucency::resized(static_cast<QWidget*>(watched));
    return false;
}

KitEnvironment& KitEnvironment::shared() {
    static QPointer<KitEnvironment> environment;
    if (!environment) {
        environment = new KitEnvironment;
        // Only now: following tells every widget, and they ask for this one.
        environment->followDesktop(&DesktopAppearance::shared());
    }
    environment->watchApplication();
    return *environment;
}

void KitEnvironment::followDesktop(DesktopAppearance* reader) {
    if (desktop_) disconnect(desktop_, nullptr, this, nullptr);
    desktop_ = reader;
    if (desktop_) connect(desktop_, &DesktopAppearance::changed, this, &KitEnvironment::desktopChanged);
    desktopChanged();
}

ViewEnvironment KitEnvironment::base() const {
    ViewEnvironment environment;
    const DesktopAppearanceReading reading = desktop_ ? desktop_->reading() : DesktopAppearanceReading{};
    environment.colorScheme =
        reading.prefersDark ? (*reading.prefersDark ? ColorScheme::dark : ColorScheme::light) : schemeOfQtPalette();
    environment.reduceMotion = reading.reduceMotion();
    environment.increaseContrast = reading.increaseContrast();
    environment.reduceTransparency = false;
    return appOverrides_.appliedTo(environment);
}

void KitEnvironment::setAppOverrides(const EnvironmentOverrides& overrides) {
    appOverrides_ = overrides;
    desktopChanged();
}

void KitEnvironment::desktopChanged() {
    emit baseChanged();
    // Every top-level takes the new palette, then hears of the change.
    KitWindows::dress(nullptr, &KitEnvironment::of);
    for (QWidget* window : QApplication::topLevelWidgets()) broadcast(window);
}

ViewEnvironment KitEnvironment::of(const QWidget* widget) {
    std::vector<const QWidget*> chain;
    for (const QWidget* w = widget; w; w = w->parentWidget()) chain.push_back(w);
    EnvironmentOverrides merged;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Most widgets carry no overrides (some carry other properties, a
        // focus ring's shape): skip the property lookup, which searches every
        // class's declared properties first.
        static const QByteArray key(kOverridesProperty);
        if (!(*it)->dynamicPropertyNames().contains(key)) continue;
        const QVariant stored = (*it)->property(kOverridesProperty);
        if (stored.isValid()) merged = EnvironmentOverrides::merged(merged, stored.value<EnvironmentOverrides>());
    }
    return merged.appliedTo(shared().base());
}

void KitEnvironment::setOverrides(QWidget* widget, const EnvironmentOverrides& overrides) {
    widget->setProperty(kOverridesProperty, QVariant::fromValue(overrides));
    KitWindows::dress(widget, &KitEnvironment::of);
    broadcast(widget);
}

EnvironmentOverrides KitEnvironment::overridesOf(const QWidget* widget) {
    const QVariant stored = widget->property(kOverridesProperty);
    return stored.isValid() ? stored.value<EnvironmentOverrides>() : EnvironmentOverrides{};
}

void KitEnvironment::addOverrides(QWidget* widget, const EnvironmentOverrides& overrides) {
    setOverrides(widget, EnvironmentOverrides::merged(overridesOf(widget), overrides));
}

bool KitEnvironment::systemReduceMotion() {
    return shared().base().reduceMotion;
}

std::unique_ptr<AnimatedMotion> KitEnvironment::animatedMotion() {
    return std::make_unique<AnimatedMotion>([] { return systemReduceMotion(); });
}

QEvent::Type KitEnvironment::changeEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool KitEnvironment::changedFor(const QEvent* event) {
    return event->type() == changeEventType() || event->type() == QEvent::ParentChange;
}

void KitEnvironment::broadcast(QWidget* root) {
    // A widget that rebuilds on the change may delete others of the list.
    QList<QPointer<QWidget>> widgets{root};
    for (QWidget* child : root->findChildren<QWidget*>()) widgets.append(child);
    for (const QPointer<QWidget>& widget : widgets) {
        if (!widget) continue;
        QEvent change(changeEventType());
        QCoreApplication::sendEvent(widget, &change);
        widget->update();
    }
}

}  // namespace vantry
