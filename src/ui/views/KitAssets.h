#pragma once

namespace vantry {

// Registers the app's own images (":/assets/…", KitAssets.qrc) once. The
// resources live in a static library, so whatever reads them asks first.
void registerKitAssets();

}  // namespace vantry
