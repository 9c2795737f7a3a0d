#pragma once

#include <QScrollArea>

namespace vantry {

// A vertical scroll area that draws nothing of its own (no frame, no
// background), so the surface under it shows through, with its content as
// wide as the area and the kit's scroll bar. Sheets and frames of the kit
// scroll their bodies in it.
class ClearScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit ClearScrollArea(QWidget* parent = nullptr);

    // Puts `content` in place of what is shown, keeping the scroll position.
    // The old content goes later, as it may hold the button whose click led here.
    void replaceContent(QWidget* content);

    // It never scrolls sideways: with this set it is no narrower than its
    // content can be (with room for its bar), so the panes beside it give
    // way first. Off by default: a pane that scrolls sideways as a whole
    // keeps its own least width.
    void setHoldsContentWidth(bool holds);
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    bool holdsContentWidth_ = false;
};

}  // namespace vantry
