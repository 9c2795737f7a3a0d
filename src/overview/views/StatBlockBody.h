#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"

#include <functional>

namespace vantry {

class ModeStrip;
class WidgetArc;
class WidgetArtworkStack;
class WidgetBigNumber;
class WidgetCornerMark;
class WidgetFoot;
class WidgetStateLine;
class WidgetStatRow;
class WidgetText;

// A card of one figure: a header (a state line, or the pictures of the
// content with its title; a ring or the corner mark at the other end), the
// figure with its unit, an optional note, the secondary figures (one as a
// foot line, more as a stat row) and, on the temperature card, the "Fan
// mode" strip, which hands the chosen mode to `setFanMode` and is dimmed and
// idle unless fan control is live. Read as its title and its figure.
class StatBlockBody : public WidgetBody {
    Q_OBJECT
public:
    StatBlockBody(StatBlockContent content, std::function<void(FanMode)> setFanMode, QWidget* parent = nullptr);

    void setContent(StatBlockContent content);
    // Takes a new reading into the pieces shown (figure, ring, note, foot,
    // fan strip) when its header and lines are the same; false when it needs
    // a new body.
    bool refill(const StatBlockContent& content);
    const StatBlockContent& content() const { return content_; }

    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetArtworkStack* artwork() const { return artwork_; }
    WidgetArc* arc() const { return arc_; }
    WidgetCornerMark* cornerMark() const { return mark_; }
    WidgetBigNumber* figure() const { return figure_; }
    WidgetText* note() const { return note_; }
    WidgetFoot* foot() const { return foot_; }
    WidgetStatRow* stats() const { return stats_; }
    ModeStrip* fanStrip() const { return strip_; }

protected:
    void layOut() override;

private:
    void rebuild();

    StatBlockContent content_;
    std::function<void(FanMode)> setFanMode_;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetArtworkStack* artwork_ = nullptr;
    WidgetText* title_ = nullptr;
    WidgetArc* arc_ = nullptr;  // kept across contents, so its fill moves
    WidgetCornerMark* mark_ = nullptr;
    WidgetBigNumber* figure_ = nullptr;
    WidgetText* note_ = nullptr;
    WidgetFoot* foot_ = nullptr;
    WidgetStatRow* stats_ = nullptr;
    ModeStrip* strip_ = nullptr;
};

}  // namespace vantry
