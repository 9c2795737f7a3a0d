#include "platform/qt/WorkspaceURL.h"

#include <QDesktopServices>

namespace vantry {

bool openWorkspaceURL(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

}  // namespace vantry
