#pragma once

#include <QObject>

namespace vantry {

// The attention digest's session state, filled by the docket feature. Main
// thread only.
class DocketState : public QObject {
    Q_OBJECT
public:
    explicit DocketState(QObject* parent = nullptr);
};

}  // namespace vantry
