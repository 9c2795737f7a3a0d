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

// A StatusNotifierItem tray beside the app for one start: the watcher on the
// session's bus and gtk-sni-tray-standalone's light bar along the top of the
// screen (both from scripts/bootstrap). Ended with the scope.
class LiveTrayHost {
public:
    explicit LiveTrayHost(const LiveSession& session);
    ~LiveTrayHost();
    LiveTrayHost(const LiveTrayHost&) = delete;
    LiveTrayHost& operator=(const LiveTrayHost&) = delete;

    // Empty once the host has registered on the bus; else why not.
    std::string waitUntilUp(int milliseconds);
    // Where the bar shows an icon in `shot`: what differs from its ground.
    static std::optional<QRect> iconIn(const QImage& shot);

    static constexpr int kBarHeight = 28;

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
    QString busAddress_;
};

}  // namespace vantry::live
