#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry::live {

class LiveSession;

// A tray beside the app for one start, along the top of the screen on a
// flat light ground, ended with the scope (both kinds from
// scripts/bootstrap): a StatusNotifierItem host (the watcher on the
// session's bus and gtk-sni-tray-standalone's bar) or an XEmbed tray
// (Debian's trayer, which owns the screen's _NET_SYSTEM_TRAY selection).
class LiveTrayHost {
public:
    enum class Kind { statusNotifier, xembed };

    LiveTrayHost(const LiveSession& session, Kind kind);
    ~LiveTrayHost();
    LiveTrayHost(const LiveTrayHost&) = delete;
    LiveTrayHost& operator=(const LiveTrayHost&) = delete;

    // Empty once the host is up (registered on the bus, or owning the
    // tray selection); else why not.
    std::string waitUntilUp(int milliseconds);
    // Where the bar shows an icon in `shot`: what differs from its ground.
    static std::optional<QRect> iconIn(const QImage& shot);

    static constexpr int kBarHeight = 28;

private:
    bool up() const;

    Kind kind_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    QString busAddress_;
    std::string display_;
};

}  // namespace vantry::live
