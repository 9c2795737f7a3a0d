#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"

namespace vantry {

class WidgetArtworkStack;
class WidgetCornerMark;
class WidgetDeviceRing;
class WidgetGlyphTile;
class WidgetHeadline;
class WidgetStateLine;
class WidgetText;

// A card about a set of things: a row of device rings sharing the width
// under a state line and the headline (amber on an amber card or when low,
// green otherwise), or, with no rings, a glyph tile and the corner mark at
// the top and the pictures of the subjects (with "+N") over the headline at
// the bottom; both end with the caption. Read as the title, valued as the
// caption; each ring is read inside it.
class RosterBody : public WidgetBody {
    Q_OBJECT
public:
    explicit RosterBody(RosterContent content, QWidget* parent = nullptr);

    void setContent(RosterContent content);
    const RosterContent& content() const { return content_; }

    // The colour of a ring on a card of `cardTone`.
    static WidgetInk ringColour(WidgetTone cardTone, const RosterRing& ring);

    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetGlyphTile* glyphTile() const { return tile_; }
    WidgetCornerMark* cornerMark() const { return mark_; }
    WidgetArtworkStack* pictures() const { return pictures_; }
    WidgetHeadline* headline() const { return headline_; }
    WidgetText* caption() const { return caption_; }
    const std::vector<WidgetDeviceRing*>& rings() const { return rings_; }

protected:
    void layOut() override;

private:
    void rebuild(bool keepRings);

    RosterContent content_;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetGlyphTile* tile_ = nullptr;
    WidgetCornerMark* mark_ = nullptr;
    WidgetArtworkStack* pictures_ = nullptr;
    WidgetHeadline* headline_ = nullptr;
    WidgetText* caption_ = nullptr;
    std::vector<WidgetDeviceRing*> rings_;  // kept while the same devices stay, so their fills move
};

}  // namespace vantry
