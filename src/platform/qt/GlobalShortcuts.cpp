#include "platform/qt/GlobalShortcuts.h"

#include "platform/Log.h"
#include "platform/PreferenceDomain.h"

#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>

namespace vantry {

namespace {

const Log& shortcutsLog() {
    static const Log log("shortcuts");
    return log;
}

constexpr std::uint16_t kShiftMask = 1;
constexpr std::uint16_t kControlMask = 4;
constexpr std::uint16_t kAltMask = 8;
constexpr std::uint16_t kSuperMask = 64;

struct KeySymbol {
    std::uint32_t keysym;
    QString name;  // the X11 key symbol's name, as shortcut triggers spell it
};

std::optional<KeySymbol> keySymbol(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const char letter = static_cast<char>('a' + (key - Qt::Key_A));
        return KeySymbol{static_cast<std::uint32_t>(letter), QString(QLatin1Char(letter))};
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const char digit = static_cast<char>('0' + (key - Qt::Key_0));
        return KeySymbol{static_cast<std::uint32_t>(digit), QString(QLatin1Char(digit))};
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        const int number = key - Qt::Key_F1 + 1;
        return KeySymbol{0xffbdu + static_cast<std::uint32_t>(number), QStringLiteral("F%1").arg(number)};
    }
    struct Named {
        int key;
        std::uint32_t keysym;
        const char* name;
    };
    static constexpr std::array<Named, 28> table{{
        {Qt::Key_Space, 0x20, "space"},          {Qt::Key_Return, 0xff0d, "Return"},
        {Qt::Key_Enter, 0xff8d, "KP_Enter"},     {Qt::Key_Tab, 0xff09, "Tab"},
        {Qt::Key_Escape, 0xff1b, "Escape"},      {Qt::Key_Backspace, 0xff08, "BackSpace"},
        {Qt::Key_Delete, 0xffff, "Delete"},      {Qt::Key_Insert, 0xff63, "Insert"},
        {Qt::Key_Home, 0xff50, "Home"},          {Qt::Key_End, 0xff57, "End"},
        {Qt::Key_PageUp, 0xff55, "Page_Up"},     {Qt::Key_PageDown, 0xff56, "Page_Down"},
        {Qt::Key_Left, 0xff51, "Left"},          {Qt::Key_Up, 0xff52, "Up"},
        {Qt::Key_Right, 0xff53, "Right"},        {Qt::Key_Down, 0xff54, "Down"},
        {Qt::Key_Comma, 0x2c, "comma"},          {Qt::Key_Period, 0x2e, "period"},
        {Qt::Key_Slash, 0x2f, "slash"},          {Qt::Key_Semicolon, 0x3b, "semicolon"},
        {Qt::Key_Apostrophe, 0x27, "apostrophe"}, {Qt::Key_BracketLeft, 0x5b, "bracketleft"},
        {Qt::Key_BracketRight, 0x5d, "bracketright"}, {Qt::Key_Minus, 0x2d, "minus"},
        {Qt::Key_Equal, 0x3d, "equal"},          {Qt::Key_Backslash, 0x5c, "backslash"},
        {Qt::Key_QuoteLeft, 0x60, "grave"},      {Qt::Key_Print, 0xff61, "Print"},
    }};
    auto found = std::find_if(table.begin(), table.end(), [key](const Named& n) { return n.key == key; });
    if (found == table.end()) return std::nullopt;
    return KeySymbol{found->keysym, QString::fromLatin1(found->name)};
}

}  // namespace

std::optional<KeyChord> keyChord(const QKeySequence& keys, QString* why) {
    auto refuse = [why](const char* sentence) -> std::optional<KeyChord> {
        if (why) *why = QString::fromUtf8(sentence);
        return std::nullopt;
    };
    if (keys.isEmpty()) return refuse("No keys were recorded.");
    if (keys.count() != 1) return refuse("A global shortcut is one key combination.");
    const QKeyCombination combination = keys[0];
    const auto symbol = keySymbol(combination.key());
    if (!symbol) return refuse("This key can't be used for a global shortcut.");
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    KeyChord chord;
    QStringList parts;
    if (modifiers & Qt::ControlModifier) {
        chord.modifiers |= kControlMask;
        parts << QStringLiteral("CTRL");
    }
    if (modifiers & Qt::AltModifier) {
        chord.modifiers |= kAltMask;
        parts << QStringLiteral("ALT");
    }
    if (modifiers & Qt::ShiftModifier) {
        chord.modifiers |= kShiftMask;
        parts << QStringLiteral("SHIFT");
    }
    if (modifiers & Qt::MetaModifier) {
        chord.modifiers |= kSuperMask;
        parts << QStringLiteral("LOGO");
    }
    const bool functionKey = combination.key() >= Qt::Key_F1 && combination.key() <= Qt::Key_F35;
    if (chord.modifiers == 0 && !functionKey) return refuse("Add Ctrl, Alt, Shift or Super to the key.");
    parts << symbol->name;
    chord.keysym = symbol->keysym;
    chord.trigger = parts.join(QLatin1Char('+'));
    return chord;
}

// MARK: - The desktop portal

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.options;
    argument.endStructure();
    return argument;
}

const QString PortalGlobalShortcuts::kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalGlobalShortcuts::kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalGlobalShortcuts::kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

void registerPortalTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcutList>();
        return true;
    }();
    (void)registered;
}

}  // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, QObject* parent)
    : GlobalShortcutBackend(parent), bus_(std::move(bus)) {
    registerPortalTypes();
    bus_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this, SLOT(activatedSignal(QDBusMessage)));
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() { closeSession(); }

void PortalGlobalShortcuts::offered(const QDBusConnection& bus, std::function<void(bool)> answer) {
    if (!bus.isConnected()) {
        answer(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         QDBusPendingReply<QDBusVariant> reply = *finished;
                         answer(!reply.isError() && reply.isValid());
                     });
}

void PortalGlobalShortcuts::callWithRequest(const QString& method, QList<QVariant> arguments, QVariantMap options,
                                            std::function<void(uint, QVariantMap)> answered) {
    const QString token = QStringLiteral("vantry%1").arg(++tokens_);
    options.insert(QStringLiteral("handle_token"), token);
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString predicted = kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    // Listening before the call: the answer may come before the call's reply.
    pending_[predicted] = std::move(answered);
    bus_.connect(kService, predicted, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(responseSignal(QDBusMessage)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    arguments << options;
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, predicted](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *finished;
        auto waiting = pending_.find(predicted);
        if (waiting == pending_.end()) return;  // already answered
        if (reply.isError() || !reply.isValid()) {
            auto answer = std::move(waiting->second);
            pending_.erase(waiting);
            bus_.disconnect(kService, predicted, kRequestInterface, QStringLiteral("Response"), this,
                            SLOT(responseSignal(QDBusMessage)));
            shortcutsLog().notice("the desktop portal refused a shortcuts call: {}",
                                  reply.error().message().toStdString());
            answer(2, {});
            return;
        }
        // An older portal makes up its own request path.
        const QString actual = reply.value().path();
        if (actual != predicted) {
            pending_[actual] = std::move(waiting->second);
            pending_.erase(predicted);
            bus_.connect(kService, actual, kRequestInterface, QStringLiteral("Response"), this,
                         SLOT(responseSignal(QDBusMessage)));
        }
    });
}

void PortalGlobalShortcuts::responseSignal(const QDBusMessage& message) {
    auto waiting = pending_.find(message.path());
    if (waiting == pending_.end()) return;
    auto answer = std::move(waiting->second);
    pending_.erase(waiting);
    bus_.disconnect(kService, message.path(), kRequestInterface, QStringLiteral("Response"), this,
                    SLOT(responseSignal(QDBusMessage)));
    const auto arguments = message.arguments();
    if (arguments.size() < 2) {
        answer(2, {});
        return;
    }
    answer(arguments.at(0).toUInt(), qdbus_cast<QVariantMap>(arguments.at(1)));
}

void PortalGlobalShortcuts::closeSession() {
    if (session_.isEmpty() || !bus_.isConnected()) return;
    QDBusMessage close = QDBusMessage::createMethodCall(kService, session_, kSessionInterface, QStringLiteral("Close"));
    bus_.call(close, QDBus::NoBlock);
    session_.clear();
}

void PortalGlobalShortcuts::bind(const std::vector<GlobalShortcutBinding>& bindings, std::function<void(Refusals)> done) {
    auto refuseAll = [bindings](const QString& reason) {
        Refusals refusals;
        for (const auto& binding : bindings) refusals[binding.id] = reason;
        return refusals;
    };
    closeSession();
    triggers_.clear();
    if (!bus_.isConnected()) {
        done(refuseAll(QStringLiteral("The desktop portal could not be reached.")));
        return;
    }
    QPointer self(this);
    QVariantMap sessionOptions{{QStringLiteral("session_handle_token"), QStringLiteral("vantry%1").arg(++tokens_)}};
    callWithRequest(
        QStringLiteral("CreateSession"), {}, sessionOptions,
        [self, bindings, done, refuseAll](uint code, QVariantMap results) {
            if (!self) return;
            const QVariant handle = results.value(QStringLiteral("session_handle"));
            const QString session =
                handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
            if (code != 0 || session.isEmpty()) {
                done(refuseAll(QStringLiteral("The desktop did not open a shortcuts session.")));
                return;
            }
            self->session_ = session;
            PortalShortcutList shortcuts;
            for (const auto& binding : bindings) {
                QVariantMap options{{QStringLiteral("description"), binding.description}};
                if (auto chord = keyChord(binding.keys)) options.insert(QStringLiteral("preferred_trigger"), chord->trigger);
                shortcuts.push_back({binding.id, options});
            }
            self->callWithRequest(
                QStringLiteral("BindShortcuts"),
                {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString()}, {},
                [self, bindings, done, refuseAll](uint code, QVariantMap results) {
                    if (!self) return;
                    if (code == 1) {
                        done(refuseAll(QStringLiteral("The shortcuts were not allowed.")));
                        return;
                    }
                    if (code != 0) {
                        done(refuseAll(QStringLiteral("The desktop did not take the shortcuts.")));
                        return;
                    }
                    const auto taken = qdbus_cast<PortalShortcutList>(results.value(QStringLiteral("shortcuts")));
                    Refusals refusals;
                    for (const auto& binding : bindings) {
                        auto found = std::find_if(taken.begin(), taken.end(),
                                                  [&](const PortalShortcut& s) { return s.id == binding.id; });
                        if (found == taken.end()) {
                            refusals[binding.id] = QStringLiteral("The desktop did not take this shortcut.");
                            continue;
                        }
                        self->triggers_[binding.id] =
                            found->options.value(QStringLiteral("trigger_description")).toString();
                    }
                    done(refusals);
                });
        });
}

// Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options).
void PortalGlobalShortcuts::activatedSignal(const QDBusMessage& message) {
    const auto arguments = message.arguments();
    if (arguments.size() < 2 || session_.isEmpty()) return;
    if (qdbus_cast<QDBusObjectPath>(arguments.at(0)).path() != session_) return;
    emit activated(arguments.at(1).toString());
}

// MARK: - X11 key grabs

namespace {

class LiveXcbKeyGrabbing final : public XcbKeyGrabbing, public QAbstractNativeEventFilter {
public:
    LiveXcbKeyGrabbing(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root) {
        qApp->installNativeEventFilter(this);
    }
    ~LiveXcbKeyGrabbing() override {
        if (qApp) qApp->removeNativeEventFilter(this);
    }

    std::vector<std::uint8_t> keycodes(std::uint32_t keysym) override {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto cookie = xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count));
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(connection_, cookie, nullptr);
        std::vector<std::uint8_t> codes;
        if (!reply) return codes;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
        for (int index = 0; index < count; ++index) {
            for (int column = 0; column < perCode && index * perCode + column < length; ++column) {
                if (symbols[index * perCode + column] != keysym) continue;
                codes.push_back(static_cast<std::uint8_t>(first + index));
                break;
            }
        }
        std::free(reply);
        return codes;
    }

    bool grab(std::uint8_t keycode, std::uint16_t modifiers) override {
        auto cookie = xcb_grab_key_checked(connection_, 0, root_, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        if (!error) return true;
        std::free(error);
        return false;
    }

    void ungrab(std::uint8_t keycode, std::uint16_t modifiers) override {
        xcb_ungrab_key(connection_, keycode, root_, modifiers);
        xcb_flush(connection_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (press->event != root_ || !pressed) return false;
        pressed(press->detail, press->state);
        return true;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

}  // namespace

std::unique_ptr<XcbKeyGrabbing> liveXcbKeyGrabbing() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    xcb_connection_t* connection = x11->connection();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (!screens.rem) return nullptr;
    return std::make_unique<LiveXcbKeyGrabbing>(connection, screens.data->root);
}

X11GlobalShortcuts::X11GlobalShortcuts(std::unique_ptr<XcbKeyGrabbing> keyboard, QObject* parent)
    : GlobalShortcutBackend(parent), keyboard_(std::move(keyboard)) {
    keyboard_->pressed = [this](std::uint8_t keycode, std::uint16_t state) {
        const std::uint16_t held = state & (kShiftMask | kControlMask | kAltMask | kSuperMask);
        for (const Grab& grab : grabs_) {
            if (grab.keycode == keycode && grab.modifiers == held) {
                emit activated(grab.id);
                return;
            }
        }
    };
}

X11GlobalShortcuts::~X11GlobalShortcuts() {
    releaseAll();
    keyboard_->pressed = nullptr;
}

void X11GlobalShortcuts::releaseAll() {
    for (const Grab& grab : grabs_) {
        for (std::uint16_t extra : {std::uint16_t(0), kLockMask, kNumLockMask, std::uint16_t(kLockMask | kNumLockMask)}) {
            keyboard_->ungrab(grab.keycode, grab.modifiers | extra);
        }
    }
    grabs_.clear();
    triggers_.clear();
}

void X11GlobalShortcuts::bind(const std::vector<GlobalShortcutBinding>& bindings, std::function<void(Refusals)> done) {
    releaseAll();
    Refusals refusals;
    for (const auto& binding : bindings) {
        if (binding.keys.isEmpty()) continue;
        QString why;
        auto chord = keyChord(binding.keys, &why);
        if (!chord) {
            refusals[binding.id] = why;
            continue;
        }
        const auto codes = keyboard_->keycodes(chord->keysym);
        if (codes.empty()) {
            refusals[binding.id] = QStringLiteral("This key is not on the keyboard.");
            continue;
        }
        std::vector<Grab> made;
        bool taken = true;
        for (std::uint8_t code : codes) {
            if (!keyboard_->grab(code, chord->modifiers)) {
                taken = false;
                break;
            }
            made.push_back({code, chord->modifiers, binding.id});
            // With Caps Lock or Num Lock on, the same keys report extra modifiers.
            for (std::uint16_t extra : {kLockMask, kNumLockMask, std::uint16_t(kLockMask | kNumLockMask)}) {
                keyboard_->grab(code, chord->modifiers | extra);
            }
        }
        if (!taken) {
            for (const Grab& grab : made) {
                for (std::uint16_t extra :
                     {std::uint16_t(0), kLockMask, kNumLockMask, std::uint16_t(kLockMask | kNumLockMask)}) {
                    keyboard_->ungrab(grab.keycode, grab.modifiers | extra);
                }
            }
            refusals[binding.id] = QStringLiteral("Another app already uses this combination.");
            continue;
        }
        grabs_.insert(grabs_.end(), made.begin(), made.end());
        triggers_[binding.id] = binding.keys.toString(QKeySequence::NativeText);
    }
    done(refusals);
}

// MARK: - The registrar

const QString GlobalShortcutRegistrar::kAbsentReason =
    QStringLiteral("This desktop doesn't let apps use global shortcuts.");

GlobalShortcutRegistrar::Backends GlobalShortcutRegistrar::Backends::live() {
    Backends backends;
    backends.portalOffered = [](std::function<void(bool)> answer) {
        PortalGlobalShortcuts::offered(QDBusConnection::sessionBus(), std::move(answer));
    };
    backends.portal = [] { return std::make_unique<PortalGlobalShortcuts>(); };
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        backends.x11 = []() -> std::unique_ptr<GlobalShortcutBackend> {
            auto keyboard = liveXcbKeyGrabbing();
            if (!keyboard) return nullptr;
            return std::make_unique<X11GlobalShortcuts>(std::move(keyboard));
        };
    }
    return backends;
}

GlobalShortcutRegistrar::GlobalShortcutRegistrar(std::shared_ptr<PreferenceDomain> store, Backends backends,
                                                 QObject* parent)
    : QObject(parent), store_(std::move(store)), backends_(std::move(backends)) {}

GlobalShortcutRegistrar::~GlobalShortcutRegistrar() = default;

void GlobalShortcutRegistrar::registerHandler(const QString& id, const QString& description,
                                              std::function<void()> handler) {
    if (!entries_.contains(id)) order_.push_back(id);
    entries_[id] = Entry{description, std::move(handler), {}};
}

void GlobalShortcutRegistrar::start() {
    if (started_) return;
    started_ = true;
    QPointer self(this);
    auto withoutPortal = [self] {
        if (!self) return;
        auto x11 = self->backends_.x11 ? self->backends_.x11() : nullptr;
        self->useBackend(std::move(x11));
    };
    if (backends_.portalOffered && backends_.portal) {
        backends_.portalOffered([self, withoutPortal](bool offered) {
            if (!self) return;
            if (offered) {
                self->useBackend(self->backends_.portal());
            } else {
                withoutPortal();
            }
        });
        return;
    }
    withoutPortal();
}

void GlobalShortcutRegistrar::useBackend(std::unique_ptr<GlobalShortcutBackend> backend) {
    if (!backend) {
        absent_ = true;
        shortcutsLog().notice("no global shortcuts: the desktop offers no portal for them and this is no X11 session");
        for (const auto& id : order_) setStatus(id, {State::absent, kAbsentReason});
        queued_.reset();
        emit statusChanged();
        return;
    }
    backend_ = std::move(backend);
    QPointer self(this);
    connect(backend_.get(), &GlobalShortcutBackend::activated, this, [self](const QString& id) {
        if (!self) return;
        auto found = self->entries_.find(id);
        if (found != self->entries_.end() && found->second.handler) found->second.handler();
    });
    Attempt first;
    if (queued_) first = *std::exchange(queued_, std::nullopt);
    bindAll(first);
}

QKeySequence GlobalShortcutRegistrar::keys(const QString& id) const {
    const auto stored = store_->object(kKeyPrefix + id.toStdString());
    const std::string* text = stored ? stored->asString() : nullptr;
    if (!text) return {};
    return QKeySequence::fromString(QString::fromStdString(*text), QKeySequence::PortableText);
}

GlobalShortcutRegistrar::Status GlobalShortcutRegistrar::status(const QString& id) const {
    auto found = entries_.find(id);
    return found == entries_.end() ? Status{State::absent, kAbsentReason} : found->second.status;
}

void GlobalShortcutRegistrar::setStatus(const QString& id, Status status) {
    auto found = entries_.find(id);
    if (found != entries_.end()) found->second.status = std::move(status);
}

void GlobalShortcutRegistrar::record(const QString& id, const QKeySequence& keys) {
    if (!entries_.contains(id)) return;
    rejected_.erase(id);
    if (absent_) return;
    if (!keys.isEmpty()) {
        QString why;
        if (!keyChord(keys, &why)) {
            rejected_[id] = why;
            setStatus(id, {State::refused, why});
            emit statusChanged();
            return;
        }
    }
    Attempt attempt = std::pair{id, keys};
    if (!backend_ || binding_) {
        queued_ = attempt;
        return;
    }
    bindAll(attempt);
}

void GlobalShortcutRegistrar::bindAll(Attempt trying) {
    if (!backend_) return;
    std::vector<GlobalShortcutBinding> bindings;
    for (const auto& id : order_) {
        QKeySequence wanted = trying && trying->first == id ? trying->second : keys(id);
        bindings.push_back({id, entries_[id].description, wanted});
    }
    binding_ = true;
    QPointer self(this);
    backend_->bind(bindings, [self, trying](GlobalShortcutBackend::Refusals refusals) {
        if (self) self->bound(trying, refusals);
    });
}

void GlobalShortcutRegistrar::bound(const Attempt& trying, const GlobalShortcutBackend::Refusals& refusals) {
    binding_ = false;
    const bool triedAndRefused = trying && refusals.contains(trying->first);
    if (trying && !triedAndRefused) {
        const std::string key = kKeyPrefix + trying->first.toStdString();
        if (trying->second.isEmpty()) {
            store_->set(key, std::nullopt);
        } else {
            store_->set(key, trying->second.toString(QKeySequence::PortableText).toStdString());
        }
    }
    if (triedAndRefused) {
        rejected_[trying->first] = refusals.at(trying->first);
        shortcutsLog().notice("the desktop refused the keys recorded for {}: {}", trying->first.toStdString(),
                              refusals.at(trying->first).toStdString());
    }
    for (const auto& id : order_) {
        if (auto rejected = rejected_.find(id); rejected != rejected_.end()) {
            setStatus(id, {State::refused, rejected->second});
        } else if (auto refused = refusals.find(id); refused != refusals.end()) {
            setStatus(id, {State::refused, refused->second});
        } else {
            const QString trigger = backend_->trigger(id);
            const bool none = trigger.isEmpty() && keys(id).isEmpty();
            setStatus(id, none ? Status{State::unset, {}} : Status{State::active, trigger});
        }
    }
    emit statusChanged();
    if (queued_) {
        bindAll(*std::exchange(queued_, std::nullopt));
    } else if (triedAndRefused) {
        // The refused keys replaced every binding: the stored ones go back.
        bindAll(std::nullopt);
    }
}

}  // namespace vantry
