#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"

namespace vantry {

class WidgetHeadline;
class WidgetPart;
class WidgetStateLine;
class WidgetTrace;

// A headline over a curve of recent readings: the state line, the headline
// and an optional foot line (a label, a value at the trailing edge) over
// the trace, which runs to the card's left, right and bottom edges behind
// the texts. Read as the headline, valued as the foot label; nothing inside
// is read apart.
class TraceBody : public WidgetBody {
    Q_OBJECT
public:
    explicit TraceBody(TraceContent content, QWidget* parent = nullptr);

    void setContent(TraceContent content);
    // Takes a new reading into the pieces shown (headline, foot, curve) when
    // it has the same subject and foot line; false when it needs a new body.
    bool refill(const TraceContent& content);

    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetHeadline* headline() const { return headline_; }
    WidgetPart* footLine() const { return foot_; }
    WidgetTrace* trace() const { return trace_; }

protected:
    void layOut() override;

private:
    void rebuild();

    TraceContent content_;
    WidgetTrace* trace_ = nullptr;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetHeadline* headline_ = nullptr;
    WidgetPart* foot_ = nullptr;
};

}  // namespace vantry
