/*
 * Turns a recorded key sequence into the keysym, modifier mask and trigger text that make up a
 * KeyChord. keyChord checks the sequence, has keySymbol look up its key, then builds the mask and
 * the text side by side so that both describe the same combination. Each refusal leaves through
 * one helper that fills in the sentence for the user.
 */
#include "platform/qt/GlobalShortcutBackend.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace vantry {

namespace {

struct KeySymbol {
    std::uint32_t keysym;
    QString name;  // the X11 key symbol's name, as shortcut triggers spell it
};

// Letters, digits and function keys are computed from their offset in Qt's key ranges; the rest
// come from the table. A key found in neither gives nullopt, which keyChord turns into a refusal.
std::optional<KeySymbol> keySymbol(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Letters map to the lower-case symbol even when Shift is held, as Shift travels in the
        // mask: Key_C is 'a' + 2, so 'c', keysym 0x63.
        const char letter = static_cast<char>('a' + (key - Qt::Key_A));
        return KeySymbol{static_cast<std::uint32_t>(letter), QString(QLatin1Char(letter))};
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const char digit = static_cast<char>('0' + (key - Qt::Key_0));
        return KeySymbol{static_cast<std::uint32_t>(digit), QString(QLatin1Char(digit))};
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        const int number = key - Qt::Key_F1 + 1;
        // The base lies one below F1's keysym because number starts at 1: F1 gives 0xffbe and F5
        // gives 0xffc2.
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
        // A caller that wants no reason passes null. On success the string is left untouched.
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
    // The order of these four tests fixes the order in the trigger. Ctrl+Shift+F5 gives the mask 4
    // | 1 = 5 and the text "CTRL+SHIFT+F5". Other modifiers, such as Qt's keypad flag, are
    // dropped.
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
    // Tests the mask built above, so a modifier that was dropped does not count. F5 alone passes
    // and A alone is refused, while Shift+A is enough.
    if (chord.modifiers == 0 && !functionKey) return refuse("Add Ctrl, Alt, Shift or Super to the key.");
    parts << symbol->name;
    chord.keysym = symbol->keysym;
    chord.trigger = parts.join(QLatin1Char('+'));
    return chord;
}

}  // namespace vantry
