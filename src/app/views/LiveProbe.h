#pragma once

#include <QJsonObject>
#include <QObject>

#include <memory>

class QLocalServer;

namespace vantry {

// A read-only map of what is on screen for the live check, which drives the
// app through the X server and needs to know where to click. Only started
// when VANTRY_LIVE_PROBE names a socket path; it answers each "map" line with
// one JSON line and never acts on a widget.
class LiveProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kVariable = "VANTRY_LIVE_PROBE";

    // Null unless the variable is set and the socket could be made.
    static std::unique_ptr<LiveProbe> fromEnvironment();

    // Every visible top-level window and every visible widget in it: class,
    // objectName, accessible name, text, role, enabled, global rectangle.
    static QJsonObject screenMap();

    ~LiveProbe() override;

private:
    explicit LiveProbe(QLocalServer* server);
    void answer();

    QLocalServer* server_;
};

}  // namespace vantry
