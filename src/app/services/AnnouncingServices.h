#pragma once

#include <vector>

class QObject;

namespace vantry {

struct AppServices;

// The services of `services` that announce their states as QObjects (what
// the live check's probe watches beside the model's states).
std::vector<QObject*> announcingServices(const AppServices& services);

}  // namespace vantry
