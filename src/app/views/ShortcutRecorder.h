#pragma once

#include <QPointer>
#include <QWidget>

class QKeySequenceEdit;

namespace vantry {

class GlobalShortcutRegistrar;
class KitText;

// Records the keys of one global shortcut ("openVantry", "toggleAwake"):
// the keys in force, a field that takes one combination (with a clear
// button), and under it why the shortcut does not work when it does not
// (refused by the desktop, or no way to have global shortcuts here, in which
// case the field is disabled). What the user records goes to the registrar,
// which keeps it only once the desktop has taken it.
class ShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    // `registrar` may be absent: the recorder is then disabled with the reason.
    ShortcutRecorder(GlobalShortcutRegistrar* registrar, QString id, const QString& title, QWidget* parent = nullptr);

    QKeySequenceEdit* field() const { return field_; }
    KitText* detail() const { return detail_; }

private:
    void refresh();
    void record(const QKeySequence& keys);

    QPointer<GlobalShortcutRegistrar> registrar_;
    QString id_;
    QKeySequenceEdit* field_;
    KitText* detail_;
};

}  // namespace vantry
