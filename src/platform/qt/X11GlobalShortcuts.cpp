#include "platform/qt/X11GlobalShortcuts.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>

namespace vantry {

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
        constexpr std::uint16_t kChordMasks =
            KeyChord::kShiftMask | KeyChord::kControlMask | KeyChord::kAltMask | KeyChord::kSuperMask;
        const std::uint16_t held = state & kChordMasks;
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

}  // namespace vantry
