#pragma once

#include "ui/AnimationSpec.h"
#include "ui/ColumnWidth.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace vantry {

class PaneSplitter;

// A page's content with a resizable panel at its trailing edge: while shown,
// a pane splitter and the panel follow the content, the panel exactly as wide
// as its width. Showing slides the panel in from the trailing edge while it
// fades in (the splitter only fades), hiding the reverse, on the page spring
// (0.45 s, 0.9); under Reduce Motion both happen at once. The width starts,
// when the panel is first shown, at the width stored under the column's key
// (kept within its limits), or the preferred width when none is stored; then
// it follows the splitter, which stores it when a drag ends. A page may let
// the panel fold while the content beside it would be narrower than its
// ideal: a matter of layout only, the panel stays shown as far as the page
// and its toggle are concerned, and comes back when there is room. Short of
// room the shown panel narrows first, down to the column's least width,
// before the content goes under its own least width.
class InspectorColumn : public QWidget {
    Q_OBJECT
public:
    InspectorColumn(QWidget* content, ColumnWidth column, QWidget* parent = nullptr);

    void setShown(bool shown);
    // The same with this animation in place of the page spring (at once with
    // none, and always under Reduce Motion).
    void setShown(bool shown, std::optional<AnimationSpec> animation);
    bool isShown() const { return shown_; }

    // Folds the shown panel while the content would get less than
    // `contentIdeal` beside it; none keeps it whatever the width.
    void setFoldsBelow(std::optional<int> contentIdeal);
    // The one rule of a page whose panel describes what is chosen: with
    // nothing chosen the panel gives way first, folding while the content
    // beside it would get less than `contentIdeal` (0: content that reads
    // whole at any width, which keeps the panel).
    void foldWhileNothingChosen(bool nothingChosen, int contentIdeal);
    // The width the content reads whole at with the panel beside it; the
    // panel's room is left out while nothing is chosen (it folds first).
    int idealWidth(int contentIdeal) const;
    // Shown, and folded away for want of room.
    bool isFolded() const { return folded_; }
    // The panel and its splitter take room now.
    bool takesRoom() const { return shown_ && !folded_; }
    // The room the shown panel and its splitter take beside the content.
    int panelRoom() const;

    // Replaces the panel's view (the old one is deleted once control returns to
    // the event loop); nothing leaves it empty.
    void setPanel(QWidget* panel);
    QWidget* panel() const { return panel_; }

    const ColumnWidth& column() const { return column_; }
    // The panel's width: absent until the panel is first shown.
    std::optional<double> panelWidth() const { return width_; }
    QWidget* content() const { return content_; }
    PaneSplitter* splitter() const { return splitter_; }
    // What comes and goes: the panel's frame (fixed to the width) with the panel in it.
    QWidget* panelFrame() const { return frame_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The content's least width changes as it fills: the panel gives way again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setWidth(double width);
    // The frame at the panel's width, or what the room leaves it.
    void applyWidth();
    bool wantsFold() const;
    void applyFold();

    ColumnWidth column_;
    QWidget* content_;
    PaneSplitter* splitter_;
    QWidget* frame_;
    QHBoxLayout* frameLayout_;
    QWidget* panel_ = nullptr;
    std::optional<double> width_;
    bool shown_ = false;
    std::optional<int> foldsBelow_;
    bool nothingChosen_ = false;
    bool folded_ = false;
};

}  // namespace vantry
