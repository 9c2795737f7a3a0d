#pragma once

#include "platform/qt/DesktopSettingsSource.h"

#include <QDBusVariant>
#include <QStringList>

class QDBusServiceWatcher;

namespace vantry {

// The freedesktop settings portal (org.freedesktop.portal.Settings on the
// session bus): one asynchronous ReadAll that gives up after a second, and
// its SettingChanged signal. Absent when there is no session bus. A portal
// that starts (or starts again) after the first read is read again, so the
// values never stay at the defaults for want of an answer. Main thread only.
class PortalSettingsSource final : public DesktopSettingsSource {
    Q_OBJECT
public:
    static constexpr int kTimeoutMilliseconds = 1000;

    explicit PortalSettingsSource(QObject* parent = nullptr);

    bool isAvailable() const override;
    void requestAll(const QStringList& namespaces) override;

    // The bus holds our subscription to SettingChanged.
    bool listening() const { return listening_; }

private slots:
    void onSettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);

private:
    bool listening_ = false;
    QStringList asked_;
    QDBusServiceWatcher* watcher_ = nullptr;
};

}  // namespace vantry
