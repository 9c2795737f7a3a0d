#include "platform/qt/WorkspaceURL.h"

#include "platform/Log.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantry {

bool addressOpenerInstalled(const QUrl& url) {
    // Inside a sandbox Qt asks the desktop portal; elsewhere it hands the
    // address to the first of these tools it finds (its third, gnome-open,
    // no package of this system ships).
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || !qEnvironmentVariableIsEmpty("SNAP")) return true;
    for (const char* tool : {"xdg-open", "kfmclient"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return true;
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    return web && (!qEnvironmentVariableIsEmpty("DEFAULT_BROWSER") || !qEnvironmentVariableIsEmpty("BROWSER"));
}

bool openWorkspaceURL(const QUrl& url) {
    if (!url.isValid()) return false;
    // Without an opener Qt prints a warning and opens nothing; say it once here instead.
    if (!addressOpenerInstalled(url)) {
        Log("workspace").info("nothing opens {}: xdg-open is not installed", priv(url.toString().toStdString()));
        return false;
    }
    if (QDesktopServices::openUrl(url)) return true;
    Log("workspace").info("the desktop opened nothing for {}", priv(url.toString().toStdString()));
    return false;
}

}  // namespace vantry
