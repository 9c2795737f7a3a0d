#pragma once

#include "ui/Color.h"
#include "ui/views/VantryButton.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class KitText;
class Spinner;
class SymbolGlyph;

// The small toolbar button with which a list page starts its scan again:
// the symbol (callout, semibold) and, when given, a caption beside it, 4
// pixels apart and padded 8 on every side, in the tint (the app's accent in
// its text form, "accent-text", unless the caller sets another). While the page scans, a small
// spinner stands where the symbol was and the button cannot be pressed;
// a button its container disables stays disabled when not scanning. The
// help text (already looked up by the caller) is the tooltip and what
// assistive technology reads. A press calls `action` once; the button never
// changes `isScanning` itself.
class RescanButton : public VantryButton {
    Q_OBJECT
public:
    RescanButton(bool isScanning, const QString& help, std::optional<QString> label, std::string icon,
                 std::function<void()> action, QWidget* parent = nullptr);

    void setScanning(bool isScanning);
    bool isScanning() const { return scanning_; }
    void setTint(const Color& tint);

    Spinner* spinner() const { return spinner_; }
    SymbolGlyph* icon() const { return icon_; }
    KitText* caption() const { return caption_; }  // null without a label

    static constexpr int kPadding = 8;
    static constexpr int kSpacing = 4;

private:
    bool scanning_;
    std::function<void()> action_;
    Spinner* spinner_;
    SymbolGlyph* icon_;
    KitText* caption_ = nullptr;
};

}  // namespace vantry
