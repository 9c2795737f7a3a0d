#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"

namespace vantry {

class WidgetDial;
class WidgetStateLine;
class WidgetText;

// A card of one dial: the subject's state line, the dial with its figure and
// caption in the middle of the room left, and the headline at the foot. Read
// as the headline, valued as the figure and its caption; nothing inside is
// read apart.
class DialBody : public WidgetBody {
    Q_OBJECT
public:
    explicit DialBody(DialContent content, QWidget* parent = nullptr);

    void setContent(DialContent content);
    WidgetDial* dial() const { return dial_; }
    WidgetText* headline() const { return headline_; }
    WidgetStateLine* stateLine() const { return stateLine_; }

protected:
    void layOut() override;

private:
    void rebuild();

    DialContent content_;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetDial* dial_ = nullptr;  // rebuilt only when its texts change, so its fill moves
    WidgetText* headline_ = nullptr;
};

}  // namespace vantry
