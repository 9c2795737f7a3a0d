/*
 * Shows the top of a review from a few totals, without keeping the snapshot they came from.
 * update() compares new totals, comparisons and capacity with the stored ones and, on a
 * difference, has rebuild() replace everything under content_. Pointers from the getters therefore
 * hold only until the next rebuild. CleanPickedLine works apart from this: it listens to the
 * selection store itself, so a tick changes its sentence without a rebuild. The store is held by
 * reference in both classes and has to outlive them.
 */
#include "clean/views/CleanRevealHeader.h"

#include "clean/CleanReviewWording.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/views/CleanViewSupport.h"
#include "files/DiskFormat.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/CapacityLegend.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

using namespace CleanReviewWording;

// Shared by eyebrow() and the capacity label, which swaps in the same font with monospaced digits.
constexpr FontSpec kEyebrow = tokens::monoBold11;
constexpr double kEyebrowKerning = 0.55;

KitText* eyebrow(const QString& text) {
    auto* label = new KitText(text, kEyebrow, tokens::inkMuted);
    label->setTracking(kEyebrowKerning);
    return label;
}

// A small dot between two comparisons.
class Dot : public QWidget {
public:
    Dot() {
        setFixedSize(3, 3);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is looked up at each paint and not stored, so a repaint picks up a changed
        // environment.
        painter.setBrush(toQColor(KitEnvironment::of(this).color(tokens::inkSecondary)));
        painter.drawEllipse(QRectF(0, 0, 3, 3));
    }
};

}  // namespace

// MARK: Picked line

CleanPickedLine::CleanPickedLine(CleanSelectionStore& review, std::int64_t foundBytes, QWidget* parent)
    : QWidget(parent),
      review_(review),
      foundBytes_(foundBytes),
      text_(new KitText(QString(), styleFont(TextStyle::callout), tokens::inkBody)) {
    text_->setWraps(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(text_);
    // Passing this as the receiver ends the connection when the line is destroyed. That matters
    // because each rebuild of a non-empty header makes a new line on the same store.
    connect(&review_, &CleanSelectionStore::planChanged, this, &CleanPickedLine::refresh);
    refresh();
}

// The store does not know this number, so no signal would follow the change and the line has to
// refresh itself.
void CleanPickedLine::setFoundBytes(std::int64_t foundBytes) {
    foundBytes_ = foundBytes;
    refresh();
}

// Works the sentence out again from the current plan, with no count kept between calls. The colour
// is set in both cases, so the amber goes away once the warning no longer applies.
void CleanPickedLine::refresh() {
    const PickedLine line = pickedLine(review_.plan(), foundBytes_);
    text_->setText(qs(line.text));
    text_->setColor(line.isWarning ? Color(tokens::amberText2) : Color(tokens::inkBody));
}

// MARK: Header

CleanRevealHeader::CleanRevealHeader(const CleanScanSnapshot& snapshot, std::vector<CleanComparison> comparisons,
                                     CleanSelectionStore& review, std::int64_t diskCapacityBytes, QWidget* parent)
    : QWidget(parent),
      found_(FoundBytes::of(snapshot.findings)),
      comparisons_(std::move(comparisons)),
      review_(review),
      capacity_(diskCapacityBytes) {
    // The layout has to be in place before rebuild(), which adds the content to layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// This name hides QWidget::update(), so asking for a plain repaint through this type needs the
// QWidget:: prefix. When all three inputs equal the stored ones it returns early and the widgets
// stay as they are.
void CleanRevealHeader::update(const CleanScanSnapshot& snapshot, std::vector<CleanComparison> comparisons,
                               std::int64_t diskCapacityBytes) {
    const FoundBytes found = FoundBytes::of(snapshot.findings);
    if (found == found_ && comparisons == comparisons_ && diskCapacityBytes == capacity_) return;
    found_ = found;
    comparisons_ = std::move(comparisons);
    capacity_ = diskCapacityBytes;
    rebuild();
}

// Makes a new widget at every call and leaves it without a parent, so the caller has to place it.
// Dots go between sentences only: three comparisons give two dots.
QWidget* CleanRevealHeader::comparisonsFlow() const {
    auto* holder = new QWidget;
    auto* flow = new ChipFlow(12, 4, holder);
    flow->setContentsMargins(0, 0, 0, 0);
    for (std::size_t index = 0; index < comparisons_.size(); ++index) {
        if (index > 0) flow->addWidget(new Dot);
        auto* sentence = new KitText(qs(comparisonSentence(comparisons_[index])), styleFont(TextStyle::callout),
                                     tokens::inkBody);
        sentence->setObjectName(QStringLiteral("comparison"));
        flow->addWidget(sentence);
    }
    return holder;
}

// Searches content_ and not the whole header, so sentences in content that is being retired are
// not counted.
QStringList CleanRevealHeader::comparisonTexts() const {
    QStringList texts;
    if (!content_) return texts;
    for (const KitText* text : content_->findChildren<KitText*>(QStringLiteral("comparison"))) texts << text->text();
    return texts;
}

void CleanRevealHeader::rebuild() {
    // The old content is retired first, then the part pointers are cleared. The branches below set
    // only the parts they make, so a pointer not cleared here could still refer to a retired
    // widget.
    if (content_) ChildSwap::retire(content_);
    figure_ = unit_ = nullptr;
    picked_ = nullptr;
    diskCard_ = nullptr;
    bar_ = nullptr;
    legend_ = nullptr;

    const FoundBytes& found = found_;
    empty_ = found.total() < 1;
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    layout()->addWidget(content_);

    if (empty_) {
        column->setSpacing(8);
        auto* title = new KitText(tr("Nothing worth cleaning right now"), tokens::display26, tokens::inkLabel);
        title->setTracking(-0.31);
        column->addWidget(title);
        auto* line = new KitText(tr("Vantry only shows space your computer can give back. No padding, no theater."),
                                 styleFont(TextStyle::callout), tokens::inkBody);
        line->setWraps(true);
        column->addWidget(line);
        content_->setMaximumWidth(880);
        // Leaving here keeps all the part pointers null and shows no comparisons, even if some
        // were given.
        return;
    }

    column->setSpacing(20);
    auto* top = new QVBoxLayout;
    top->setSpacing(8);

    // Number, unit and the words after them are separate texts, so the group carries one label for
    // the whole statement.
    auto* headline = new CleanAccessibleGroup(QAccessible::StaticText);
    headline->setLabel(qs(foundAccessibilityLabel(found.total())));
    auto* headlineColumn = new QVBoxLayout(headline);
    headlineColumn->setContentsMargins(0, 0, 0, 0);
    headlineColumn->setSpacing(4);
    headlineColumn->addWidget(eyebrow(tr("VANTRY FOUND")));
    auto* figureRow = new QHBoxLayout;
    figureRow->setSpacing(12);
    const auto [number, unit] = splitByteCount(found.total());
    figure_ = new KitText(qs(number), tokens::display80.monospacedDigits(), tokens::inkLabel);
    figure_->setTracking(-2.4);
    unit_ = new KitText(qs(unit), tokens::display28, tokens::inkMuted);
    auto* trailing = new KitText(tr("it can clean up."), tokens::display24, tokens::inkBody);
    // The three sit on one baseline: the smaller texts drop to the figure's.
    figureRow->addWidget(figure_, 0, Qt::AlignBottom);
    figureRow->addWidget(unit_, 0, Qt::AlignBottom);
    figureRow->addWidget(trailing, 0, Qt::AlignBottom);
    figureRow->addStretch(1);
    // Bottom alignment lines up the boxes, not the baselines, and a larger font reaches further
    // below its baseline. Each smaller text is therefore raised by the difference in descent: with
    // descents of 20.4 and 7.1 the bottom margin is 13, as the cast drops the fraction.
    const auto descent = [](const FontSpec& font) {
        return QFontMetricsF(KitText::fontFor(font, ViewEnvironment{})).descent();
    };
    const qreal figureDescent = descent(tokens::display80);
    unit_->setContentsMargins(0, 0, 0, static_cast<int>(figureDescent - descent(tokens::display28)));
    trailing->setContentsMargins(0, 0, 0, static_cast<int>(figureDescent - descent(tokens::display24)));
    headlineColumn->addLayout(figureRow);
    top->addWidget(headline);

    picked_ = new CleanPickedLine(review_, found.total());
    top->addWidget(picked_);
    column->addLayout(top);

    // The comparisons appear in one place at most: inside the card when it is shown, else directly
    // in the column.
    if (showsDiskCard(found.total(), capacity_)) {
        auto* card = new CardSurface(12);
        diskCard_ = card;
        auto* cardColumn = card->contentLayout();
        cardColumn->setContentsMargins(14, 14, 14, 14);
        cardColumn->setSpacing(12);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(12);
        titleRow->addWidget(eyebrow(tr("THIS ENTIRE COMPUTER")));
        titleRow->addStretch(1);
        // Adds 4 to the row's spacing of 12, so title and capacity stay at least 16 apart when the
        // stretch has no room left.
        titleRow->addSpacing(16 - 12);
        // The prefix is needed despite the using directive above, since a bare size would find
        // QWidget::size() first.
        auto* capacity = eyebrow(qs(CleanReviewWording::size(capacity_)));
        capacity->setFontSpec(kEyebrow.monospacedDigits());
        titleRow->addWidget(capacity);
        cardColumn->addLayout(titleRow);
        // One set of segments feeds the bar, its spoken description and the legend, so the three
        // cannot disagree.
        const auto segments = diskSegments(found, capacity_);
        bar_ = new CapacityBar(segments, BarGeometry::CapacitySettings{34, 0, 2, 0}, CapacityBar::Track{},
                               qs(diskBarDescription(segments)));
        cardColumn->addWidget(bar_);
        legend_ = new CapacityLegend(segments, CapacityLegend::Presentation::inlined, Qt::Horizontal, {}, {},
                                     std::nullopt);
        cardColumn->addWidget(legend_);
        if (!comparisons_.empty()) {
            cardColumn->addWidget(new Hairline(tokens::hairline));
            cardColumn->addWidget(comparisonsFlow());
        }
        column->addWidget(card);
    } else if (!comparisons_.empty()) {
        column->addWidget(comparisonsFlow());
    }
}

}  // namespace vantry
