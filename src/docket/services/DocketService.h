#pragma once

#include "docket/services/DocketActions.h"
#include "docket/services/DocketRefresh.h"
#include "docket/services/DocketServicing.h"

#include <QObject>

namespace vantry {

// The attention digest's service: it keeps the digest in the shared state
// current (one joined refresh per change of a reading) and runs the verbs
// against the services it was given. Main thread only.
class DocketService : public QObject, public DocketServicing {
    Q_OBJECT
public:
    DocketService(DocketState& state, DocketSources sources, DocketReach reach, QObject* parent = nullptr);

    void perform(const DocketTask& task) override;
    void askFromDocket() override;

    DocketRefresh& refresh() { return refresh_; }
    DocketReach& reach() { return reach_; }

private:
    DocketState& state_;
    DocketRefresh refresh_;
    DocketReach reach_;
};

}  // namespace vantry
