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

    // It never scrolls sideways: as narrow as its content can be, so the
    // layouts around it give that room or say where it is short.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
};

}  // namespace vantry
