#pragma once

#include "platform/qt/GlobalShortcutBackend.h"

#include <QAbstractNativeEventFilter>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vantry {

class PreferenceDomain;

// Keeps the app's global shortcuts: their handlers, their recorded keys
// (QKeySequence portable text under "vantry.shortcut.<id>" of the store) and
// what became of each. The desktop portal is used where the session bus
// offers it, else X11 key grabs on an X11 display, else none: every shortcut
// then reads absent with the reason. A recorded combination the desktop
// refuses is not stored; the shortcut reads refused with the reason and its
// earlier keys are bound again. Main thread only.
class GlobalShortcutRegistrar final : public QObject {
    Q_OBJECT
public:
    enum class State { waiting, active, unset, refused, absent };
    struct Status {
        State state = State::waiting;
        QString detail;  // why, for refused and absent; the desktop's trigger, for active
        friend bool operator==(const Status&, const Status&) = default;
    };

    struct Backends {
        // Answers whether the desktop portal offers global shortcuts.
        std::function<void(std::function<void(bool)>)> portalOffered;
        std::function<std::unique_ptr<GlobalShortcutBackend>()> portal;
        // Empty when the app does not run on X11.
        std::function<std::unique_ptr<GlobalShortcutBackend>()> x11;

        // The session bus's portal and Qt's xcb display.
        static Backends live();
    };

    static constexpr const char* kKeyPrefix = "vantry.shortcut.";
    static const QString kAbsentReason;

    GlobalShortcutRegistrar(std::shared_ptr<PreferenceDomain> store, Backends backends, QObject* parent = nullptr);
    ~GlobalShortcutRegistrar() override;

    // Before `start`: the shortcut and what a press does.
    void registerHandler(const QString& id, const QString& description, std::function<void()> handler);
    // Picks the backend and binds every registered shortcut.
    void start();

    QKeySequence keys(const QString& id) const;
    // Binds the combination (empty: none); stored only once the desktop took it.
    void record(const QString& id, const QKeySequence& keys);
    Status status(const QString& id) const;

signals:
    void statusChanged();

private:
    struct Entry {
        QString description;
        std::function<void()> handler;
        Status status;
    };
    using Attempt = std::optional<std::pair<QString, QKeySequence>>;
    void useBackend(std::unique_ptr<GlobalShortcutBackend> backend);
    // Binds every shortcut with its stored keys, or with the keys being tried for one.
    void bindAll(Attempt trying);
    void bound(const Attempt& trying, const GlobalShortcutBackend::Refusals& refusals);
    void setStatus(const QString& id, Status status);

    std::shared_ptr<PreferenceDomain> store_;
    Backends backends_;
    std::unique_ptr<GlobalShortcutBackend> backend_;
    std::map<QString, Entry> entries_;
    std::vector<QString> order_;
    // Why the last recorded keys of a shortcut were not taken.
    std::map<QString, QString> rejected_;
    bool started_ = false;
    bool absent_ = false;
    bool binding_ = false;
    std::optional<Attempt> queued_;  // the next bind, while one is under way
};

}  // namespace vantry

