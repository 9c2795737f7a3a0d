#pragma once

#include "platform/qt/DesktopSettingsSource.h"

#include <QObject>

#include <memory>
#include <optional>

namespace vantry {

// What the desktop says about appearance and accessibility, as read so far.
// Every part is absent until the desktop has answered for it.
struct DesktopAppearanceReading {
    // org.freedesktop.appearance color-scheme: 1 dark, 2 light, 0 no preference.
    std::optional<bool> prefersDark;
    // org.freedesktop.appearance contrast: 1 high.
    std::optional<bool> highContrast;
    // org.gnome.desktop.a11y.interface high-contrast.
    std::optional<bool> gnomeHighContrast;
    // org.gnome.desktop.interface enable-animations.
    std::optional<bool> enableAnimations;
    // KDE's AnimationDurationFactor (0 turns animation off).
    std::optional<double> animationDurationFactor;

    // Animations off in GNOME or a factor of 0 in KDE.
    bool reduceMotion() const;
    // The portal's contrast where it answers, else GNOME's high contrast.
    bool increaseContrast() const;

    // Takes one setting into the reading; true when a part changed. Keys it
    // does not know and values of the wrong kind change nothing.
    bool apply(const QString& settingNamespace, const QString& key, const QVariant& value);

    friend bool operator==(const DesktopAppearanceReading&, const DesktopAppearanceReading&) = default;
};

// Reads the desktop's appearance and accessibility settings and follows
// their changes. Asking never waits: until the desktop answers (at most a
// second through the portal) the reading is empty and the defaults hold.
// Without a session bus it stays empty and `isAvailable` is false. Main
// thread only.
class DesktopAppearance : public QObject {
    Q_OBJECT
public:
    // Takes the source (the settings portal in the product, a fake in tests)
    // and asks it at once.
    explicit DesktopAppearance(std::unique_ptr<DesktopSettingsSource> source, QObject* parent = nullptr);
    ~DesktopAppearance() override;

    // The one reader of the app, over the settings portal.
    static DesktopAppearance& shared();

    bool isAvailable() const;
    const DesktopAppearanceReading& reading() const { return reading_; }

    static const QStringList& namespaces();

signals:
    void changed();

private:
    void take(const DesktopSettingsSource::Values& values);
    void takeOne(const QString& settingNamespace, const QString& key, const QVariant& value);

    std::unique_ptr<DesktopSettingsSource> source_;
    DesktopAppearanceReading reading_;
};

}  // namespace vantry
