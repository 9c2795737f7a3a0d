#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace vantry {

// Where the desktop's appearance and accessibility settings come from: a
// namespace ("org.freedesktop.appearance") holds keys ("color-scheme") with
// values. The product reads the settings portal; tests hand a fake.
class DesktopSettingsSource : public QObject {
    Q_OBJECT
public:
    using Values = QMap<QString, QVariantMap>;  // namespace -> key -> value

    using QObject::QObject;

    // False when the source cannot answer at all (no session bus).
    virtual bool isAvailable() const = 0;

    // Asks once for every key of the namespaces. The answer arrives later
    // through `valuesRead`, or never (time-out, no portal).
    virtual void requestAll(const QStringList& namespaces) = 0;

signals:
    void valuesRead(const vantry::DesktopSettingsSource::Values& values);
    void valueChanged(const QString& settingNamespace, const QString& key, const QVariant& value);
};

}  // namespace vantry
