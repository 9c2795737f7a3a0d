/*
 * Lays out content, splitter and panel frame in a row and decides how wide the panel is and
 * whether it takes room. width_ is the wanted width, set from the stored value or by the splitter;
 * applyWidth() narrows only the frame, so the panel grows back when room returns. shown_ is what
 * the page asked for and folded_ what the layout made of it, and folded_ is true only while shown_
 * is.
 */
#include "ui/views/InspectorColumn.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PaneSplitter.h"

#include <QEvent>
#include <QHBoxLayout>

#include <cmath>

namespace vantry {

InspectorColumn::InspectorColumn(QWidget* content, ColumnWidth column, QWidget* parent)
    : QWidget(parent), column_(std::move(column)), content_(content), frame_(new QWidget) {
    splitter_ = new PaneSplitter(column_,
                                 Binding<double>{[this] { return width_.value_or(column_.preferred); },
                                                 [this](double width) { setWidth(width); }},
                                 PaneSplitter::Sizes::trailing);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(content_, 1);
    row->addWidget(splitter_);
    row->addWidget(frame_);
    frameLayout_ = new QHBoxLayout(frame_);
    frameLayout_->setContentsMargins(0, 0, 0, 0);
    frameLayout_->setSpacing(0);
    splitter_->hide();
    frame_->hide();
    content_->installEventFilter(this);
}

// A layout request can mean a new least width for the content. The event is only observed and
// still reaches the content.
bool InspectorColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::LayoutRequest) applyWidth();
    return QWidget::eventFilter(watched, event);
}

void InspectorColumn::setWidth(double width) {
    width_ = width;
    applyWidth();
}

void InspectorColumn::applyWidth() {
    if (!width_) return;
    // Short of room, the panel gives way first, down to its least width,
    // before the content goes under its own least.
    const int contentLeast = content_->minimumWidth() > 0 ? content_->minimumWidth() : content_->minimumSizeHint().width();
    // minimumSizeHint() is -1 wide for a widget that has none, hence the floor of 0.
    const int room = width() - PaneSplitter::kStripWidth - std::max(contentLeast, 0);
    const int wanted = static_cast<int>(std::lround(*width_));
    const int least = static_cast<int>(std::lround(column_.minimum));
    // With 320 wanted and a least of 220, a room of 260 gives 260 and a room of 150 gives 220. A
    // wanted width already under the least is kept, not raised.
    frame_->setFixedWidth(std::max(std::min(wanted, room), std::min(least, wanted)));
}

void InspectorColumn::setPanel(QWidget* panel) {
    if (panel == panel_) return;
    if (panel_) {
        // Later: the old panel may be running the click that replaced it.
        panel_->hide();
        frameLayout_->removeWidget(panel_);
        panel_->deleteLater();
    }
    panel_ = panel;
    if (panel_) frameLayout_->addWidget(panel_);
}

void InspectorColumn::setShown(bool shown) {
    setShown(shown, tokens::pageSpring);
}

void InspectorColumn::setShown(bool shown, std::optional<AnimationSpec> motion) {
    if (shown == shown_) return;
    // Set before wantsFold(), which reads it; hiding therefore clears folded_, and the earlier
    // state has to be saved in wasFolded first.
    shown_ = shown;
    if (shown_ && !width_) setWidth(column_.storedWidth());
    // A folded panel neither comes nor goes: it is out of sight either way.
    const bool wasFolded = folded_;
    folded_ = wantsFold();
    if (wasFolded || folded_) {
        splitter_->setVisible(shown_ && !folded_);
        frame_->setVisible(shown_ && !folded_);
        return;
    }
    const std::optional<AnimationSpec> animation = KitEnvironment::of(this).reduceMotion ? std::nullopt : motion;
    const Transition panelTransition = Transition::fade().combined(Transition::move(Qt::RightEdge));
    if (shown_) {
        MotionTransition::insert(splitter_, Transition::fade(), animation);
        MotionTransition::insert(frame_, panelTransition, animation);
    } else {
        MotionTransition::remove(splitter_, Transition::fade(), animation);
        MotionTransition::remove(frame_, panelTransition, animation);
    }
}

int InspectorColumn::panelRoom() const {
    return PaneSplitter::kStripWidth + static_cast<int>(std::lround(width_.value_or(column_.storedWidth())));
}

bool InspectorColumn::wantsFold() const {
    // Measured with the wanted width and not the frame's current one, so folding does not alter
    // its own condition. With panelRoom() at 300 and a limit of 600, a width of 899 folds and 900
    // does not.
    return shown_ && foldsBelow_ && width() - panelRoom() < *foldsBelow_;
}

void InspectorColumn::setFoldsBelow(std::optional<int> contentIdeal) {
    if (contentIdeal == foldsBelow_) return;
    foldsBelow_ = contentIdeal;
    applyFold();
}

void InspectorColumn::foldWhileNothingChosen(bool nothingChosen, int contentIdeal) {
    nothingChosen_ = nothingChosen;
    setFoldsBelow(nothingChosen && contentIdeal > 0 ? std::optional(contentIdeal) : std::nullopt);
}

int InspectorColumn::idealWidth(int contentIdeal) const {
    // For an ideal of 600 and a shown panel needing 300, this is 900 with something chosen and 600
    // with nothing.
    return contentIdeal + (shown_ && !nothingChosen_ ? panelRoom() : 0);
}

void InspectorColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
    applyFold();
}

void InspectorColumn::applyFold() {
    const bool fold = wantsFold();
    // For a hidden panel both values are false, so it returns here and is not made visible below.
    if (fold == folded_) return;
    folded_ = fold;
    // Folding is layout: at once, with no transition.
    splitter_->setVisible(!folded_);
    frame_->setVisible(!folded_);
}

}  // namespace vantry
