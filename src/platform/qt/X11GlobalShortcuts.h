#pragma once

#include "platform/qt/GlobalShortcutBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vantry {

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

}  // namespace vantry
