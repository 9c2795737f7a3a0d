#pragma once

#include "model/FanMode.h"
#include "overview/BentoCard.h"
#include "overview/WidgetState.h"
#include "ui/views/RebuildGuard.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class WidgetCard;

// The front of one board card: the card's reading drawn in the card frame
// (`WidgetCard`) with the body its content calls for, the skeleton while
// the widget has nothing to show, or the unavailable face when its probe
// failed. It tracks the pointer for the hover state and is read as one
// element labelled with the widget's title. The card's own action and the
// fan setter are handed to the bodies that offer them; the view never calls
// them itself. The tray popover and the board both draw cards with it.
class BentoWidgetView : public QWidget {
    Q_OBJECT
public:
    struct Front {
        BentoCard card;
        WidgetGround ground = WidgetGround::paper;
        BentoSpan span;
        bool isArranging = false;
        friend bool operator==(const Front&, const Front&) = default;
    };

    BentoWidgetView(Front front, std::function<void()> action, std::function<void(FanMode)> setFanMode,
                    QWidget* parent = nullptr);

    const Front& front() const { return front_; }
    // Draws anew only what changed; the hover state and the ledger's hovered
    // part carry over.
    void setFront(Front front);

    bool pointerIsOver() const { return pointerIsOver_; }
    WidgetState state() const;
    WidgetCard* frame() const { return frame_; }

    // The card's state for a reading: a widget that does not apply rests.
    static WidgetState stateFor(const WidgetReading& reading, bool isArranging, bool pointerIsOver);
    // The content's own name: the subject's label, the roster's label, the
    // ledger's or stat block's title; nothing for split, portrait or no content.
    static std::optional<std::string> contentName(const BentoCard& card);
    // The title, or "" when the content's name already says it (any letter case).
    static QString accessibleLabel(const BentoCard& card);
    // The body for the card in its state.
    static QWidget* body(const BentoCard& card, WidgetState state, std::function<void()> action,
                         std::function<void(FanMode)> setFanMode, std::optional<std::string> hovered = {},
                         std::function<void(const std::optional<std::string>&)> setHovered = {});

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Rebuilds through the guard: the pointer's enter and leave sent while a
    // body is swapped ask again, and wait for this one to end.
    void rebuild();
    void rebuildNow();
    void restyle();

    Front front_;
    std::function<void()> action_;
    std::function<void(FanMode)> setFanMode_;
    bool pointerIsOver_ = false;
    std::optional<std::string> hoveredPart_;
    WidgetCard* frame_ = nullptr;
    // What the body was last built for: a new one only when these change.
    std::optional<BentoCard> builtFor_;
    std::optional<WidgetState> builtState_;
    RebuildGuard rebuilding_;
};

}  // namespace vantry
