#pragma once

#include "model/AIResidueReport.h"

#include <QObject>

#include <optional>

namespace vantry {

// The AI tools page's state. Main thread only. The report notifies on every
// write; the flag only on a change.
class AIState : public QObject {
    Q_OBJECT
public:
    explicit AIState(QObject* parent = nullptr);

    const std::optional<AIResidueReport>& residue() const { return residue_; }
    void setResidue(std::optional<AIResidueReport> report);
    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);

signals:
    void residueChanged();
    void scanChanged();

private:
    std::optional<AIResidueReport> residue_;
    bool scanning_ = false;
};

}  // namespace vantry
