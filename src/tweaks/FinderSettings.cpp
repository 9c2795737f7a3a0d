#include "tweaks/FinderSettings.h"

namespace vantry {

FinderKey FinderKey::noStoresOnNetwork() { return {kStoresDomain, "DSDontWriteNetworkStores", NativeExposure::hidden()}; }
FinderKey FinderKey::noStoresOnUSB() { return {kStoresDomain, "DSDontWriteUSBStores", NativeExposure::hidden()}; }
FinderKey FinderKey::quitMenuItem() { return {kFinderDomain, "QuitMenuItem", NativeExposure::hidden()}; }
FinderKey FinderKey::posixPathInTitle() { return {kFinderDomain, "_FXShowPosixPathInTitle", NativeExposure::hidden()}; }
FinderKey FinderKey::extensionChangeWarning() {
    return {kFinderDomain, "FXEnableExtensionChangeWarning", NativeExposure::hidden()};
}
std::array<FinderKey, 5> FinderKey::all() {
    return {noStoresOnNetwork(), noStoresOnUSB(), quitMenuItem(), posixPathInTitle(), extensionChangeWarning()};
}

}  // namespace vantry
