#include "docket/services/DocketState.h"

namespace vantry {

DocketState::DocketState(QObject* parent) : QObject(parent) {}

}  // namespace vantry
