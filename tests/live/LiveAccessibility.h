#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry::live {

class LiveSession;

// AT-SPI as a screen reader meets the app, over the session's own
// accessibility bus: the desktop's bus launcher (at-spi-bus-launcher, run
// as the app's user on the session bus, its registry started by that bus),
// the focus events the app sends once a listener has registered for them,
// and what an object says of itself when asked over D-Bus (name, role,
// states, place on the screen, actions). Nothing of the app is linked: this
// is the D-Bus interface a screen reader's library speaks.
class LiveAccessibility : public QObject {
    Q_OBJECT
public:
    // AT-SPI's state numbers (AtspiStateType) the check reads.
    enum State {
        checked = 4,
        focused = 12,
        pressed = 20,
    };

    struct Object {
        QString service;
        QString path;
        bool operator==(const Object&) const = default;
    };

    struct Reading {
        QString name;
        QString role;
        std::set<int> states;
        QRect extents;  // on the screen
        QStringList actions;
        bool has(State state) const { return states.contains(state); }
    };

    explicit LiveAccessibility(LiveSession& session);
    ~LiveAccessibility() override;

    // Starts the launcher, joins its bus and registers for focus events;
    // false with the reason (at-spi2-core missing, the bus not up).
    bool start(std::string& problem);
    void stop();
    // What a start of the app adds to its environment to speak on that bus.
    static void enable(QProcessEnvironment& environment);

    // The object of the last focus event (the app's StateChanged "focused"
    // 1); none before the first. Lets the check's event loop run first.
    std::optional<Object> focusedObject();
    // How many focus events arrived so far, and the last few objects they named.
    int focusEvents() const { return focusEvents_; }
    const std::vector<Object>& lastFocused() const { return lastFocused_; }
    // Waits up to `milliseconds` for a focus event after the `seen`-th.
    bool waitForFocusEvent(int seen, int milliseconds);
    // How many times an object said one of its states changed ("checked",
    // "expanded", "pressed"), as AT-SPI's StateChanged names them.
    int stateEvents(const QString& state) const { return stateEvents_.value(state); }

    std::optional<Reading> read(const Object& object, std::string& problem);
    // Runs the object's action at `index` (0 is its default action).
    bool doAction(const Object& object, int index, std::string& problem);

private slots:
    void stateChanged(const QDBusMessage& message);

private:
    std::optional<QDBusMessage> call(const Object& object, const QString& interface, const QString& method,
                                     const QVariantList& arguments, std::string& problem);

    LiveSession& session_;
    QProcess launcher_;
    std::optional<QDBusConnection> bus_;
    QString connectionName_;
    std::optional<Object> focused_;
    std::vector<Object> lastFocused_;
    QHash<QString, int> stateEvents_;
    int focusEvents_ = 0;
};

}  // namespace vantry::live
