#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"

namespace vantry {

class WidgetBigNumber;
class WidgetLevel;
class WidgetPart;
class WidgetScale;
class WidgetText;

// A figure over a level: the figure with its unit, its caption in small
// upper-case type, a scale and a level bar along the card's bottom edge,
// with the card's symbol large in a tinted tab flush in the top-right
// corner (27% of the card's width, 58% of its height). Read as the caption,
// valued as the figure and unit; nothing inside is read apart.
class SplitBody : public WidgetBody {
    Q_OBJECT
public:
    explicit SplitBody(SplitContent content, QWidget* parent = nullptr);

    void setContent(SplitContent content);
    WidgetBigNumber* figure() const { return figure_; }
    WidgetText* caption() const { return caption_; }
    WidgetScale* scale() const { return scale_; }
    WidgetLevel* level() const { return level_; }
    WidgetPart* tab() const { return tab_; }

protected:
    void layOut() override;

private:
    void rebuild();

    SplitContent content_;
    WidgetPart* tab_ = nullptr;
    WidgetBigNumber* figure_ = nullptr;
    WidgetText* caption_ = nullptr;
    WidgetScale* scale_ = nullptr;
    WidgetLevel* level_ = nullptr;  // kept, so the level moves
};

}  // namespace vantry
