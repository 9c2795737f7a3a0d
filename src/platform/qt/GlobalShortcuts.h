#pragma once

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

// One shortcut as the app asks for it: its name, what it does in words, and
// the keys the user recorded (none yet when empty).
struct GlobalShortcutBinding {
    QString id;
    QString description;
    QKeySequence keys;
};

// A recorded key combination in the two forms the desktop takes it: the X11
// key symbol and modifier mask, and the trigger text of the desktop portal
// ("CTRL+ALT+a").
struct KeyChord {
    std::uint32_t keysym = 0;
    std::uint16_t modifiers = 0;  // X11 masks: Shift 1, Control 4, Mod1 (Alt) 8, Mod4 (Super) 64
    QString trigger;
    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// The chord of a recorded sequence; nothing for an empty sequence, more than
// one combination, a key without a known symbol, or a key other than a
// function key with no modifier (it would take the key from every other app).
// `why` gets the sentence the recorder shows.
std::optional<KeyChord> keyChord(const QKeySequence& keys, QString* why = nullptr);

// A way of hearing key combinations while another app is in front.
class GlobalShortcutBackend : public QObject {
    Q_OBJECT
public:
    // Shortcut id -> why it is not active; the ids not named are active.
    using Refusals = std::map<QString, QString>;

    using QObject::QObject;
    // Replaces every earlier binding with these; `done` comes once, on the main thread.
    virtual void bind(const std::vector<GlobalShortcutBinding>& bindings, std::function<void(Refusals)> done) = 0;
    // The trigger the desktop shows for an active shortcut, when it told one.
    virtual QString trigger(const QString& id) const { return triggers_.value(id); }

signals:
    void activated(const QString& id);

protected:
    QMap<QString, QString> triggers_;
};

// One entry of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
    QString id;
    QVariantMap options;
};
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);
using PortalShortcutList = QList<PortalShortcut>;

// org.freedesktop.portal.GlobalShortcuts: each bind closes the earlier
// session, creates a new one and binds every shortcut in it with its
// description and, when recorded, its keys as the preferred trigger; the
// shortcuts the portal's answer lists are active, the others refused.
// `Activated` of the session is a press. Main thread only.
class PortalGlobalShortcuts final : public GlobalShortcutBackend {
    Q_OBJECT
public:
    explicit PortalGlobalShortcuts(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~PortalGlobalShortcuts() override;

    void bind(const std::vector<GlobalShortcutBinding>& bindings, std::function<void(Refusals)> done) override;

    // Whether the bus offers the portal's global shortcuts; the answer comes
    // on the main thread.
    static void offered(const QDBusConnection& bus, std::function<void(bool)> answer);

    static const QString kService;
    static const QString kPath;
    static const QString kInterface;

private slots:
    void activatedSignal(const QDBusMessage& message);
    void responseSignal(const QDBusMessage& message);

private:
    // Calls a portal method whose answer comes as a Response signal on a
    // request object; `answered` gets the response code and results, or 2
    // and nothing when the call itself failed.
    void callWithRequest(const QString& method, QList<QVariant> arguments, QVariantMap options,
                         std::function<void(uint, QVariantMap)> answered);
    void closeSession();

    QDBusConnection bus_;
    QString session_;
    std::uint64_t tokens_ = 0;
    // Request object path -> what its Response does.
    std::map<QString, std::function<void(uint, QVariantMap)>> pending_;
};

// X11 key grabs on the root window, as the X11 backend needs them.
class XcbKeyGrabbing {
public:
    virtual ~XcbKeyGrabbing() = default;
    // Every key code that produces the key symbol on this keyboard.
    virtual std::vector<std::uint8_t> keycodes(std::uint32_t keysym) = 0;
    // False when the server refused (another program holds the combination).
    virtual bool grab(std::uint8_t keycode, std::uint16_t modifiers) = 0;
    virtual void ungrab(std::uint8_t keycode, std::uint16_t modifiers) = 0;
    // Set by the backend: a grabbed key went down with this modifier state.
    std::function<void(std::uint8_t keycode, std::uint16_t state)> pressed;
};

// The grabs on the display Qt's xcb platform is connected to; nothing when
// the app does not run on X11.
std::unique_ptr<XcbKeyGrabbing> liveXcbKeyGrabbing();

// Global shortcuts through X11 key grabs: each recorded chord is grabbed on
// every key code of its symbol, with and without Caps Lock and Num Lock.
class X11GlobalShortcuts final : public GlobalShortcutBackend {
    Q_OBJECT
public:
    explicit X11GlobalShortcuts(std::unique_ptr<XcbKeyGrabbing> keyboard, QObject* parent = nullptr);
    ~X11GlobalShortcuts() override;

    void bind(const std::vector<GlobalShortcutBinding>& bindings, std::function<void(Refusals)> done) override;

    static constexpr std::uint16_t kLockMask = 2;
    static constexpr std::uint16_t kNumLockMask = 16;

private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers;
        QString id;
    };
    void releaseAll();

    std::unique_ptr<XcbKeyGrabbing> keyboard_;
    std::vector<Grab> grabs_;
};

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

Q_DECLARE_METATYPE(vantry::PortalShortcut)
