#include "platform/qt/GlobalShortcuts.h"

#include "platform/AreaLogs.h"
#include "platform/qt/PortalGlobalShortcuts.h"
#include "platform/qt/X11GlobalShortcuts.h"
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
        chord.modifiers |= KeyChord::kControlMask;
        parts << QStringLiteral("CTRL");
    }
    if (modifiers & Qt::AltModifier) {
        chord.modifiers |= KeyChord::kAltMask;
        parts << QStringLiteral("ALT");
    }
    if (modifiers & Qt::ShiftModifier) {
        chord.modifiers |= KeyChord::kShiftMask;
        parts << QStringLiteral("SHIFT");
    }
    if (modifiers & Qt::MetaModifier) {
        chord.modifiers |= KeyChord::kSuperMask;
        parts << QStringLiteral("LOGO");
    }
    const bool functionKey = combination.key() >= Qt::Key_F1 && combination.key() <= Qt::Key_F35;
    if (chord.modifiers == 0 && !functionKey) return refuse("Add Ctrl, Alt, Shift or Super to the key.");
    parts << symbol->name;
    chord.keysym = symbol->keysym;
    chord.trigger = parts.join(QLatin1Char('+'));
    return chord;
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
