#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace vantry {

// The seven navigation keys a view can take for itself, pressed without
// modifiers.
enum class KeyCommand { left, right, up, down, space, delete_, escape };

// While its view is on screen, watches the key presses of all of the app's
// windows for the arrows, Space, Backspace and Escape without Shift,
// Control, Alt, Meta or Caps Lock (the keypad flag does not count), hands each to the
// handler and swallows the ones the handler claims (returns true for);
// every other key goes on unchanged. Auto-repeats count as presses. A key
// aimed at a focused text field still reaches the field (the handler is not
// asked) unless it is Escape, so typing a space or moving the caret keeps
// working. Installed when the view is shown, removed when it is hidden (at
// most one at a time); the handler in force is the one current at install.
// Main thread.
class KeyCommandMonitor : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(KeyCommand)>;

    KeyCommandMonitor(QWidget* view, Handler handler);
    ~KeyCommandMonitor() override;

    // Used from the next install on.
    void setHandler(Handler handler);
    bool isInstalled() const { return installed_; }

    // The command of a key, or nothing for a key (or modifiers) that is not one.
    static std::optional<KeyCommand> command(int key, Qt::KeyboardModifiers modifiers);

    // Whether Caps Lock is on in a key event's desktop modifier state. Qt
    // has no flag for it; X11's state and Wayland's modifier mask both hold
    // it as the Lock bit.
    static bool capsLockEngaged(quint32 nativeModifiers);

    // Whether the focus is in a widget that takes typed text.
    static bool focusTakesText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install();
    void remove();

    QWidget* view_;
    Handler handler_;
    Handler installedHandler_;
    bool installed_ = false;
};

}  // namespace vantry
