#pragma once

#include "support/TestEnvironment.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace vantry::test {

// The app's overrides of the desktop for one test; the previous ones return
// afterwards, so tests never leak Reduce Motion or a scheme into each other.
class ScopedAppOverrides {
public:
    explicit ScopedAppOverrides(const EnvironmentOverrides& overrides)
        : saved_(KitEnvironment::shared().appOverrides()) {
        KitEnvironment::shared().setAppOverrides(overrides);
    }
    ~ScopedAppOverrides() { KitEnvironment::shared().setAppOverrides(saved_); }

private:
    EnvironmentOverrides saved_;
};

// What the widget renders; also written to $VANTRY_SNAPSHOT_DIR/<name>.png
// when that is set, for people to look at.
inline QImage snapshot(QWidget* widget, const QString& name) {
    const QImage image = widget->grab().toImage();
    const QByteArray folder = qgetenv("VANTRY_SNAPSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
    }
    return image;
}

}  // namespace vantry::test
