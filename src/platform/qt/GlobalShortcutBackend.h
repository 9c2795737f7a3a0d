#pragma once

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vantry {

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
    std::uint16_t modifiers = 0;  // X11 masks, below
    QString trigger;
    friend bool operator==(const KeyChord&, const KeyChord&) = default;

    static constexpr std::uint16_t kShiftMask = 1;
    static constexpr std::uint16_t kControlMask = 4;
    static constexpr std::uint16_t kAltMask = 8;    // Mod1
    static constexpr std::uint16_t kSuperMask = 64;  // Mod4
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

}  // namespace vantry
