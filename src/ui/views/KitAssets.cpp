#include "ui/views/KitAssets.h"

#include <QtGlobal>

// Outside any namespace, as the resource initialiser must be named.
static void initKitAssets() { Q_INIT_RESOURCE(KitAssets); }

namespace vantry {

void registerKitAssets() {
    static const bool registered = (initKitAssets(), true);
    (void)registered;
}

}  // namespace vantry
