#pragma once

#include "model/BentoWidget.h"
#include "overview/views/WidgetBody.h"

namespace vantry {

class WidgetBone;
class WidgetStateLine;
class WidgetText;

// The body of a card whose reading failed: the widget's state line, then at
// the bottom what it could not read (20 semibold, dimmed), a 48-high
// skeleton bar and "Vantry will try again on its own." No action. Read as
// the widget's line with the second line as its value.
class WidgetUnavailable : public WidgetBody {
    Q_OBJECT
public:
    explicit WidgetUnavailable(BentoWidget widget, QWidget* parent = nullptr);

    BentoWidget widget() const { return widget_; }
    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetText* line() const { return line_; }
    WidgetBone* bone() const { return bone_; }
    WidgetText* note() const { return note_; }

protected:
    void layOut() override;

private:
    BentoWidget widget_;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetText* line_ = nullptr;
    WidgetBone* bone_ = nullptr;
    WidgetText* note_ = nullptr;
};

}  // namespace vantry
