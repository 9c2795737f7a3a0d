#pragma once

#include "ui/Color.h"
#include "ui/TextStyle.h"
#include "ui/views/VantryButton.h"

#include <optional>
#include <string>

namespace vantry {

// A capsule button in one tint: its title (after an optional symbol) in the
// tint (or in `ink`), on the tint at `fillOpacity`, edged with the tint at
// `rimOpacity` (0: no edge). Disabled, the whole button is drawn at half
// opacity. Pages use it for row and card actions (Pause, Resume, Quit) and
// for filled commit buttons. The button's text is what assistive technology
// reads.
class TintPillButton : public VantryButton {
    Q_OBJECT
public:
    struct Look {
        FontSpec font{12, FontWeight::semibold};
        double horizontalPadding = 12;
        double verticalPadding = 8;
        double fillOpacity = 0.14;
        double rimOpacity = 0;
        std::optional<Color> ink;  // the title's colour when not the tint
        bool centred = false;      // the title centred in a wider button
    };

    TintPillButton(const QString& title, std::optional<std::string> symbol, const Color& tint, Look look,
                   QWidget* parent = nullptr);

    const Color& tint() const { return tint_; }
    // 1, or 0.5 while disabled.
    double drawnOpacity() const { return isEnabled() ? 1 : 0.5; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Color tint_;
    Look look_;
};

}  // namespace vantry
