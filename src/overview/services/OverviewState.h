#pragma once

#include "system/Usual.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

namespace vantry {

// The overview's slow readings. Main thread only; a write notifies only on a
// change.
class OverviewState : public QObject {
    Q_OBJECT
public:
    using Baselines = std::map<std::string, std::vector<BaselineDay>>;

    explicit OverviewState(QObject* parent = nullptr);

    // What is usual for each reading, by the reading's name.
    const Baselines& baselines() const { return baselines_; }
    void setBaselines(Baselines baselines);

signals:
    void baselinesChanged();

private:
    Baselines baselines_;
};

}  // namespace vantry
