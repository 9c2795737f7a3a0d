#pragma once

#include "platform/qt/DesktopSettingsSource.h"

#include <QDBusVariant>

namespace vantry {

// The freedesktop settings portal (org.freedesktop.portal.Settings on the
// session bus): one asynchronous ReadAll that gives up after a second, and
// its SettingChanged signal. Absent when there is no session bus. Main
// thread only.
class PortalSettingsSource final : public DesktopSettingsSource {
    Q_OBJECT
public:
    static constexpr int kTimeoutMilliseconds = 1000;

    explicit PortalSettingsSource(QObject* parent = nullptr);

    bool isAvailable() const override;
    void requestAll(const QStringList& namespaces) override;

private slots:
    void onSettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);
};

}  // namespace vantry
