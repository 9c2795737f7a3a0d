#pragma once

#include "model/SettingsPersistence.h"

#include <QObject>

#include <set>
#include <type_traits>

namespace vantry {

// The app's settings as the views and services read them: the stored table
// (loaded once at launch, written through by its writers) and whether the
// app opens at login, which mirrors the login item. Each field is observed
// on its own: a write notifies `fieldChanged` with that field (and the
// coarse `changed`) only when it changes the value; a flip always notifies.
// Main thread only.
class SettingsState : public QObject {
    Q_OBJECT
public:
    enum class Field {
        launchAtLogin,
        backupAlerts,
        menuBarNudge,
        sustainedPressureAlerts,
        reclogAlerts,
        sensitivity,
        watchedFolders,
        clearPackageCaches,
        clearBuildArtifacts,
        clearAppCaches,
        temperatureUnit,
        appearanceMode,
        cardStyle,
        scanEffect,
        cacheRemovalPermanent,
        appRemovalPermanent,
        menuBarOnly,
        skipIntro,
        menuBarDisplay,
        privacyAlerts,
        bluetoothLowBatteryAlerts,
        awakeReminders,
        notchAnnouncement,
        features,
    };
    Q_ENUM(Field)

    explicit SettingsState(QObject* parent = nullptr);

    const SettingsValues& values() const { return values_; }
    // Every stored field at once; each field that differs notifies once.
    void setValues(const SettingsValues& values);

    // One field of the table: notifies only on a change.
    template <class T, class U>
    void set(T SettingsValues::*member, U&& value) {
        if (values_.*member == value) return;
        values_.*member = std::forward<U>(value);
        notify(fieldOf(member));
    }
    // Inverts a Boolean field in place: always notifies.
    void flip(bool SettingsValues::*member);

    const std::set<FeatureFlag>& features() const { return values_.features; }
    void setFeatures(std::set<FeatureFlag> features) { set(&SettingsValues::features, std::move(features)); }
    bool menuBarOnly() const { return values_.menuBarOnly; }
    bool skipIntro() const { return values_.skipIntro; }

    bool launchAtLogin() const { return launchAtLogin_; }
    void setLaunchAtLogin(bool enabled);

    // Calls `visit(field, member)` for every stored field, in declaration order.
    template <class Visit>
    static void forEachStoredField(Visit&& visit) {
        visit(Field::backupAlerts, &SettingsValues::backupAlerts);
        visit(Field::menuBarNudge, &SettingsValues::menuBarNudge);
        visit(Field::sustainedPressureAlerts, &SettingsValues::sustainedPressureAlerts);
        visit(Field::reclogAlerts, &SettingsValues::reclogAlerts);
        visit(Field::sensitivity, &SettingsValues::sensitivity);
        visit(Field::watchedFolders, &SettingsValues::watchedFolders);
        visit(Field::clearPackageCaches, &SettingsValues::clearPackageCaches);
        visit(Field::clearBuildArtifacts, &SettingsValues::clearBuildArtifacts);
        visit(Field::clearAppCaches, &SettingsValues::clearAppCaches);
        visit(Field::temperatureUnit, &SettingsValues::temperatureUnit);
        visit(Field::appearanceMode, &SettingsValues::appearanceMode);
        visit(Field::cardStyle, &SettingsValues::cardStyle);
        visit(Field::scanEffect, &SettingsValues::scanEffect);
        visit(Field::cacheRemovalPermanent, &SettingsValues::cacheRemovalPermanent);
        visit(Field::appRemovalPermanent, &SettingsValues::appRemovalPermanent);
        visit(Field::menuBarOnly, &SettingsValues::menuBarOnly);
        visit(Field::skipIntro, &SettingsValues::skipIntro);
        visit(Field::menuBarDisplay, &SettingsValues::menuBarDisplay);
        visit(Field::privacyAlerts, &SettingsValues::privacyAlerts);
        visit(Field::bluetoothLowBatteryAlerts, &SettingsValues::bluetoothLowBatteryAlerts);
        visit(Field::awakeReminders, &SettingsValues::awakeReminders);
        visit(Field::notchAnnouncement, &SettingsValues::notchAnnouncement);
        visit(Field::features, &SettingsValues::features);
    }

    // The field a member of the table stands for.
    template <class T>
    static Field fieldOf(T SettingsValues::*member) {
        Field found = Field::features;
        forEachStoredField([&](Field field, auto candidate) {
            if constexpr (std::is_same_v<decltype(candidate), T SettingsValues::*>) {
                if (candidate == member) found = field;
            }
        });
        return found;
    }

signals:
    // One field changed (or was flipped).
    void fieldChanged(vantry::SettingsState::Field field);
    // Any setting, launchAtLogin included.
    void changed();
    void featuresChanged();

private:
    void notify(Field field);

    SettingsValues values_;
    bool launchAtLogin_ = false;
};

}  // namespace vantry
