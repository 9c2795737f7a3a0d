#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class WidgetArtwork;
class WidgetBigNumber;
class WidgetCornerMark;
class WidgetGauge;
class WidgetPart;
class WidgetSegments;
class WidgetText;

// A whole split into parts: the subject's picture with a title and subtitle,
// the figure with its unit and whole, a segmented bar of the parts (a gauge
// when there are none), and a foot line, or the learning note while the
// reading is still learned. The segment under the pointer is written to the
// board's binding (`hoveredChanged`), which the board may also set; while one
// is hovered the foot line fades to 0.22. Read as the title and the figure;
// each segment is read inside it.
class LedgerBody : public WidgetBody {
    Q_OBJECT
public:
    using SetHovered = std::function<void(const std::optional<std::string>&)>;

    LedgerBody(LedgerContent content, std::optional<std::string> hovered, SetHovered setHovered,
               QWidget* parent = nullptr);

    void setContent(LedgerContent content);
    // Takes a new reading into the pieces shown (figure, bar, foot or
    // learning note) when its header and lines are the same; false when it
    // needs a new body.
    bool refill(const LedgerContent& content);
    // The board's binding changed.
    void setHoveredPart(const std::optional<std::string>& id);
    const std::optional<std::string>& hoveredPart() const { return hovered_; }

    WidgetArtwork* artwork() const { return artwork_; }
    WidgetBigNumber* figure() const { return figure_; }
    WidgetSegments* segments() const { return segments_; }
    WidgetGauge* gauge() const { return gauge_; }
    WidgetPart* footLine() const { return foot_; }
    WidgetText* learning() const { return learning_; }
    // The foot line's opacity now.
    double footOpacity() const;

protected:
    void layOut() override;

private:
    void rebuild(bool partsChanged);
    // The figure and the bar for the content; the segments anew when its parts changed.
    void fillInstruments(bool partsChanged, bool figureChanged);
    bool barChanged(const LedgerContent& content) const;

    LedgerContent content_;
    std::optional<std::string> hovered_;
    SetHovered setHovered_;
    WidgetArtwork* artwork_ = nullptr;
    WidgetText* title_ = nullptr;
    WidgetText* subtitle_ = nullptr;
    WidgetCornerMark* mark_ = nullptr;
    WidgetBigNumber* figure_ = nullptr;  // kept, so its digits roll
    WidgetSegments* segments_ = nullptr;
    WidgetGauge* gauge_ = nullptr;
    WidgetPart* foot_ = nullptr;
    WidgetText* learning_ = nullptr;
};

}  // namespace vantry
