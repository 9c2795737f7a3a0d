#include "feedback/services/FeedbackState.h"

namespace vantry {

FeedbackState::FeedbackState(QObject* parent) : QObject(parent) {}

}  // namespace vantry
