#pragma once

#include <QString>
#include <QWidget>

namespace vantry {

class KitText;

// The installed version, an arrow and the version available, in one row:
// the current one muted, the new one in amber. Whether an update exists is
// the caller's business; equal versions show just the same.
class VersionBump : public QWidget {
    Q_OBJECT
public:
    VersionBump(const QString& current, const QString& latest, QWidget* parent = nullptr);

    QString current() const;
    QString latest() const;

private:
    KitText* current_;
    KitText* latest_;
};

}  // namespace vantry
