#pragma once

#include "app/SettingsPersistence.h"

#include <QObject>

namespace vantry {

// The quick tools' stored order and presentation choices, and whether Keep
// Awake is on. Main thread only; a write notifies only on a change.
class QuickToolsState : public QObject {
    Q_OBJECT
public:
    explicit QuickToolsState(QObject* parent = nullptr);

    const QuickToolsValues& values() const { return values_; }
    void setValues(const QuickToolsValues& values);

    bool awakeEnabled() const { return awakeEnabled_; }
    void setAwakeEnabled(bool enabled);

signals:
    void changed();
    void awakeChanged();

private:
    QuickToolsValues values_;
    bool awakeEnabled_ = false;
};

}  // namespace vantry
