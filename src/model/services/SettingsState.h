#pragma once

#include "model/SettingsPersistence.h"

#include <QObject>

#include <set>

namespace vantry {

// The app's settings as the views and services read them: the stored table
// (loaded once at launch, written through by its writers) and whether the
// app opens at login, which mirrors the login item. Main thread only; a
// write notifies only when it changes a value.
class SettingsState : public QObject {
    Q_OBJECT
public:
    explicit SettingsState(QObject* parent = nullptr);

    const SettingsValues& values() const { return values_; }
    void setValues(const SettingsValues& values);

    // One field of the table: notifies only on a change.
    template <class T, class U>
    void set(T SettingsValues::*field, U&& value) {
        if (values_.*field == value) return;
        values_.*field = std::forward<U>(value);
        if constexpr (std::is_same_v<T, std::set<FeatureFlag>>) {
            if (field == &SettingsValues::features) emit featuresChanged();
        }
        emit changed();
    }

    const std::set<FeatureFlag>& features() const { return values_.features; }
    void setFeatures(std::set<FeatureFlag> features) { set(&SettingsValues::features, std::move(features)); }
    bool menuBarOnly() const { return values_.menuBarOnly; }
    bool skipIntro() const { return values_.skipIntro; }

    bool launchAtLogin() const { return launchAtLogin_; }
    void setLaunchAtLogin(bool enabled);

signals:
    // Any setting, launchAtLogin included.
    void changed();
    void featuresChanged();

private:
    SettingsValues values_;
    bool launchAtLogin_ = false;
};

}  // namespace vantry
