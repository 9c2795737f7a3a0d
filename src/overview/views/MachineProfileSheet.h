#pragma once

#include "model/MachineProfile.h"
#include "overview/MachineProfileContent.h"

#include <QWidget>

class QTimer;
class QVBoxLayout;

namespace vantry {

class VitalsState;

// The read-only profile of this computer: "This Computer", the product name
// over the chip and memory, what is inside, the identifiers support asks
// for, a note on the serial number and where it was read. Follows the
// vitals sample (one rebuild per burst of changes); the identity is the one
// read once per run. Nothing on it is sent, logged or changeable.
class MachineProfileSheet : public QWidget {
    Q_OBJECT
public:
    MachineProfileSheet(const VitalsState* vitals, MachineIdentity identity, QWidget* parent = nullptr);

    const MachineProfileContent& content() const { return content_; }
    QString eyebrow() const { return QString::fromStdString(content_.eyebrow); }
    void rebuild();

private:
    void fill();

    const VitalsState* vitals_;
    MachineIdentity identity_;
    MachineProfileContent content_;
    bool built_ = false;
    QVBoxLayout* column_;
    QTimer* coalesce_;
};

}  // namespace vantry
