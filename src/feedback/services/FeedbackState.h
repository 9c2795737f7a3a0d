#pragma once

#include <QObject>

namespace vantry {

// The feedback sheet's state, filled by the feedback feature. Main thread
// only.
class FeedbackState : public QObject {
    Q_OBJECT
public:
    explicit FeedbackState(QObject* parent = nullptr);
};

}  // namespace vantry
