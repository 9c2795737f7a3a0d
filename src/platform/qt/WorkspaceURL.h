#pragma once

#include <QUrl>

namespace vantry {

// Opens a web or app address, or a file given as a file URL, with the
// desktop's handler (xdg-open through Qt); false when nothing handles it.
bool openWorkspaceURL(const QUrl& url);

}  // namespace vantry
