#pragma once

#include "ui/Color.h"
#include "ui/TextStyle.h"
#include "ui/views/VantryButton.h"

#include <optional>
#include <string>

namespace vantry {

// A small capsule button in one tint: its title (after an optional symbol)
// in the tint, on the tint at `fillOpacity`, edged with the tint at
// `rimOpacity` (0: no edge). Pages use it for row and card actions (Pause,
// Resume, Quit). The button's text is what assistive technology reads.
class TintPillButton : public VantryButton {
    Q_OBJECT
public:
    struct Look {
        FontSpec font{12, FontWeight::semibold};
        double horizontalPadding = 12;
        double verticalPadding = 8;
        double fillOpacity = 0.14;
        double rimOpacity = 0;
    };

    TintPillButton(const QString& title, std::optional<std::string> symbol, const Color& tint, Look look,
                   QWidget* parent = nullptr);

    const Color& tint() const { return tint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color tint_;
    Look look_;
};

}  // namespace vantry
