/*
 * Shows a card's findings as fixed-height rows and makes widgets just for the rows near the
 * visible part of the scroll area. setSection works out the window of findings, fixes the list's
 * full height and calls relayout, which places the shared evidence and the show-all row and ends
 * in refreshRows. The scroll watcher calls refreshRows too. Rows move between live_, keyed by
 * their index in the window, and spare_, which holds hidden rows for reuse, so a row widget must
 * sit in one of the two.
 */
#include "clean/views/CleanCardRowList.h"

#include "clean/CleanReviewWording.h"
#include "clean/CleanWording.h"
#include "clean/views/CleanFindingRow.h"
#include "clean/views/CleanViewSupport.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ScrollAreaWatch.h"
#include "ui/views/SymbolGlyph.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vantry {

namespace {

// totalHeight reserves this much and relayout gives the row exactly as much, so both must use the
// same constant.
constexpr int kShowAllHeight = 34;
constexpr int kEvidenceBottom = 6;
constexpr VantryButtonStyle kPlainStyle{12, false, true, 0};

}  // namespace

// MARK: Show-all row

CleanShowAllRow::CleanShowAllRow(const CleanRowWindow& window, bool showingAll, std::function<void()> flip,
                                 QWidget* parent)
    : VantryButton(kPlainStyle, parent),
      flip_(std::move(flip)),
      chevron_(new SymbolGlyph("chevron.down", pixelSize(TextStyle::caption), tokens::brand2)),
      label_(new KitText(QString(), tokens::semibold12, tokens::brand2)),
      hiddenSize_(new KitText(QString(), styleFont(TextStyle::callout).monospacedDigits(), tokens::inkMuted)) {
    AccessibleControl::installFactory();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addSpacing(18 - 12);
    chevron_->setBoxWidth(32);
    row->addWidget(chevron_);
    row->addWidget(label_);
    row->addStretch(1);
    row->addWidget(hiddenSize_);
    row->addSpacing(40 - 12);
    setContent(content);
    setMinimumHeight(kShowAllHeight);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (flip_) flip_();
    });
    setWindow(window, showingAll);
}

// Updates the row in place when the window changes. The size is hidden when no finding is, which
// also drops it from the accessible label.
void CleanShowAllRow::setWindow(const CleanRowWindow& window, bool showingAll) {
    chevron_->setSymbol(showingAll ? "chevron.up" : "chevron.down");
    label_->setText(qs(CleanReviewWording::showAllLabel(window, showingAll)));
    hiddenSize_->setText(qs(CleanReviewWording::size(window.hiddenBytes)));
    hiddenSize_->setVisible(window.hiddenCount >= 1);
    setText(label_->text());
}

// isVisibleTo asks whether the size would show within this row, so the label is right even while
// the row itself is off screen.
QString CleanShowAllRow::accessibleLabel() const {
    if (!hiddenSize_->isVisibleTo(this)) return label_->text();
    return tr("%1, %2").arg(label_->text(), hiddenSize_->text());
}

QStringList CleanShowAllRow::accessibleActionNames() const { return {QAccessibleActionInterface::pressAction()}; }

// A press from assistive technology goes through click(), so it takes the same path as the mouse
// and runs flip_.
void CleanShowAllRow::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) click();
}

void CleanShowAllRow::paintEvent(QPaintEvent* event) {
    VantryButton::paintEvent(event);
    QPainter painter(this);
    // Drawn after the button so the line lies on top of it. The width is floored at zero for a row
    // narrower than the inset.
    painter.fillRect(QRectF(CleanFindingRow::kTextInset, 0, std::max(0, width() - CleanFindingRow::kTextInset), 1),
                     toQColor(KitEnvironment::of(this).color(tokens::hairline)));
}

// MARK: Row list

CleanCardRowList::CleanCardRowList(const CleanReviewSection& section, bool showingAll, CleanSelectionStore& review,
                                   CleanServicing* service, std::function<void()> flipShowingAll, QWidget* parent)
    : QWidget(parent),
      showingAll_(showingAll),
      review_(review),
      service_(service),
      flip_(std::move(flipShowingAll)) {
    watch_ = new ScrollAreaWatch(this, [this] { refreshRows(); });
    setSection(section, showingAll);
}

int CleanCardRowList::rowHeight() const { return CleanFindingRow::rowHeight(showsEvidence()); }

// The height above the first row, zero without shared evidence. Evidence that wraps to 30 high
// gives 30 + 6 = 36. It depends on the width, so it must be asked again after a resize.
int CleanCardRowList::rowsTop() const {
    if (!evidence_ || !evidence_->isVisibleTo(this)) return 0;
    const int textWidth = std::max(1, width() - CleanFindingRow::kTextInset);
    return evidence_->heightForWidth(textWidth) + kEvidenceBottom;
}

// Counts the rows in the window whether or not they have widgets, which keeps the scroll range
// right. With a top of 36, ten rows of 44 and the show-all row it is 36 + 440 + 34 = 510.
int CleanCardRowList::totalHeight() const {
    const int rows = static_cast<int>(window_.shown.size()) * rowHeight();
    return rowsTop() + rows + (showAll_ && showAll_->isVisibleTo(this) ? kShowAllHeight : 0);
}

QSize CleanCardRowList::sizeHint() const { return {QWidget::sizeHint().width(), totalHeight()}; }

void CleanCardRowList::setSection(const CleanReviewSection& section, bool showingAll) {
    // Whether a row has its own evidence line is settled when it is made, so rows made under the
    // other setting cannot be reused, spare ones included.
    const bool evidenceChanged = section.sharedEvidence != sharedEvidence_ || !evidence_;
    sharedEvidence_ = section.sharedEvidence;
    showingAll_ = showingAll;
    window_ = CleanRowWindow::of(section.findings, showingAll_);

    if (evidenceChanged) {
        // Rows show their own evidence line only without a shared one.
        for (auto& [index, row] : live_) ChildSwap::retire(row);
        live_.clear();
        for (CleanFindingRow* row : spare_) ChildSwap::retire(row);
        spare_.clear();
    }
    if (sharedEvidence_) {
        if (!evidence_) {
            evidence_ = new KitText(QString(), styleFont(TextStyle::caption), tokens::inkMuted, this);
            evidence_->setWraps(true);
        }
        evidence_->setText(qs(plainReason(*sharedEvidence_)));
        evidence_->show();
    } else if (evidence_) {
        evidence_->hide();
    }
    if (window_.isCappable) {
        if (!showAll_) {
            showAll_ = new CleanShowAllRow(window_, showingAll_, flip_, this);
        }
        // A row made earlier still shows the old window, so it is updated on this path as well.
        showAll_->setWindow(window_, showingAll_);
        showAll_->show();
    } else if (showAll_) {
        showAll_->hide();
    }
    // The height is fixed from the new window before the children are placed; the evidence and
    // show-all row must already be shown or hidden, since totalHeight reads that.
    setFixedHeight(totalHeight());
    relayout();
}

// Finds rows in live_ alone: a finding scrolled well out of view gives null even though it belongs
// to the list.
CleanFindingRow* CleanCardRowList::rowFor(const std::string& findingID) const {
    for (const auto& [index, row] : live_) {
        if (row->finding().id() == findingID) return row;
    }
    return nullptr;
}

void CleanCardRowList::refreshTicks() {
    for (const auto& [index, row] : live_) row->refreshTick();
}

void CleanCardRowList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int height = totalHeight();
    // A new width can rewrap the evidence and change the height. Setting it resizes the list
    // again, and the comparison ends that once the height fits.
    if (height != this->height()) setFixedHeight(height);
    relayout();
}

void CleanCardRowList::relayout() {
    const int top = rowsTop();
    if (evidence_ && evidence_->isVisibleTo(this)) {
        evidence_->setGeometry(CleanFindingRow::kTextInset, 0, std::max(1, width() - CleanFindingRow::kTextInset),
                               top - kEvidenceBottom);
    }
    if (showAll_ && showAll_->isVisibleTo(this)) {
        showAll_->setGeometry(0, top + static_cast<int>(window_.shown.size()) * rowHeight(), width(), kShowAllHeight);
    }
    refreshRows();
}

void CleanCardRowList::refreshRows() {
    // A list not on screen makes nothing: before its first showing it does
    // not know where it stands, and made now every row would be made, of
    // every card, for the first frame. Its showing calls this again.
    if (!isVisible()) return;
    const int count = static_cast<int>(window_.shown.size());
    const int step = rowHeight();
    const int top = rowsTop();
    // The part of the list the scroll area shows; all of it without one.
    int first = 0;
    int last = count - 1;
    if (const QScrollArea* scrollArea = watch_->area(); scrollArea && count > 0) {
        const QWidget* viewport = scrollArea->viewport();
        // The viewport's top edge in the list's own coordinates: negative while the list starts
        // below that edge, positive once its top has scrolled past.
        const int viewTop = mapFrom(viewport, QPoint(0, 0)).y();
        const int viewBottom = viewTop + viewport->height();
        // With a top of 0, rows of 50 and a viewport from 500 to 800, this gives rows 10 to 16,
        // widened by kOverscan at both ends. A list far outside the viewport ends with last below
        // first and keeps no live rows.
        first = std::max(0, (viewTop - top) / step - kOverscan);
        last = std::min(count - 1, (viewBottom - top) / step + kOverscan);
    }
    // Rows that left the shown part are kept for reuse.
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->first < first || it->first > last) {
            it->second->hide();
            spare_.push_back(it->second);
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last && index < count; ++index) {
        const CleanFinding& finding = window_.shown[static_cast<std::size_t>(index)];
        CleanFindingRow* row = nullptr;
        if (auto found = live_.find(index); found != live_.end()) {
            row = found->second;
            // A live row is given its finding again because setSection may have put another one at
            // the same index.
            row->setFinding(finding);
        } else if (!spare_.empty()) {
            row = spare_.back();
            spare_.pop_back();
            row->setFinding(finding);
            live_.emplace(index, row);
        } else {
            row = new CleanFindingRow(finding, review_, service_, showsEvidence(), this);
            live_.emplace(index, row);
        }
        const QRect place(0, top + index * step, width(), step);
        // Geometry and visibility are touched just where they differ, as this runs again on
        // scrolling.
        if (row->geometry() != place) row->setGeometry(place);
        if (row->isHidden()) row->show();
    }
}

}  // namespace vantry
