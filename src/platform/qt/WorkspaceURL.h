#pragma once

#include <QUrl>

namespace vantry {

// Opens a web or app address, or a file given as a file URL, with the
// desktop's handler (xdg-open through Qt); false, and logged, when nothing
// handles it. Every open of the app goes through here.
bool openWorkspaceURL(const QUrl& url);

// Whether anything here could open the address: the portal in a sandbox,
// xdg-open or a desktop's own opener, or a named browser for a web address.
bool addressOpenerInstalled(const QUrl& url);

}  // namespace vantry
