/*
 * Builds the widgets of one finished answer and lays them out in a column. The constructor picks
 * the parts from the answer's kind and contents, and clicks come back through open() and
 * perform(). The capped text and the link flow place their children by hand, so each one's
 * heightForWidth must agree with its resizeEvent: the layout reserves the height from the first,
 * and the second fills it.
 */
#include "ask/views/AskAnswerView.h"

#include "ask/services/AskServicing.h"
#include "ask/views/AskEvidenceTile.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

AskPrimaryButton::AskPrimaryButton(const QString& title, QWidget* parent)
    : VantryButton(VantryButtonStyle{.radius = 999, .scaleOnPress = false, .showsHover = false}, parent) {
    setText(title);
    setFixedHeight(31);
    // The label's opacity follows isDown(), so both ends of a press ask for a repaint. qOverload<>
    // picks the update() that takes no arguments.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

bool AskPrimaryButton::event(QEvent* event) {
    // The width hint depends on the environment's font, so a change of measure must make the
    // layout ask for it again. The event still goes on to the base class.
    if (changesMeasure(event)) updateGeometry();
    return VantryButton::event(event);
}

// Measures with the same font paintLabel draws with; change both together. The text width is
// rounded up so that no fraction is cut off: 96.3 becomes 97, and with the padding 137.
QSize AskPrimaryButton::sizeHint() const {
    const QFontMetricsF metrics(kitFont(TextStyle::body, FontWeight::semibold, KitEnvironment::of(this)));
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 40, 31};
}

void AskPrimaryButton::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    painter.setOpacity(drawnOpacity());
    painter.fillPath(ContinuousShape::capsule(rect), toQColor(environment.color(ColorToken("brand-2"))));
    painter.setFont(kitFont(TextStyle::body, FontWeight::semibold, environment));
    painter.setPen(toQColor(environment.color(ColorToken("white"))));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text());
    // Restores full opacity so that anything drawn later with this painter isn't dimmed.
    painter.setOpacity(1);
}

AskCappedText::AskCappedText(KitText* text, int maxWidth, QWidget* parent)
    : QWidget(parent), text_(text), maxWidth_(maxWidth) {
    // The text becomes a child but sits in no layout, so resizeEvent has to place it.
    text_->setParent(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize AskCappedText::sizeHint() const {
    const int width = std::min(text_->sizeHint().width(), maxWidth_);
    return {width, heightForWidth(width)};
}

// Zero width lets a layout shrink the text freely. The height is the one at the cap, and narrower
// widths get theirs from heightForWidth.
QSize AskCappedText::minimumSizeHint() const { return {0, heightForWidth(maxWidth_)}; }

// Given 1000 with a cap of 760, this measures at 760, the width resizeEvent really sets. Measuring
// at 1000 could count too few lines and cut off the text.
int AskCappedText::heightForWidth(int width) const { return text_->heightForWidth(std::min(width, maxWidth_)); }

void AskCappedText::resizeEvent(QResizeEvent*) {
    const int width = std::min(this->width(), maxWidth_);
    text_->setGeometry(0, 0, width, text_->heightForWidth(width));
}

AskLinkFlow::AskLinkFlow(std::vector<AskReadingLink*> links, QWidget* parent) : QWidget(parent), links_(std::move(links)) {
    for (AskReadingLink* link : links_) link->setParent(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Gaps count only between links: widths 100, 120 and 80 give 100 + 24 + 120 + 24 + 80 = 348. No
// links give 0.
int AskLinkFlow::rowWidth() const {
    int width = 0;
    for (std::size_t index = 0; index < links_.size(); ++index) {
        width += links_[index]->sizeHint().width() + (index > 0 ? 24 : 0);
    }
    return width;
}

QSize AskLinkFlow::sizeHint() const { return {rowWidth(), heightForWidth(rowWidth())}; }

// The narrowest useful width is that of the widest link, where several links stack, so the height
// is normally the column's.
QSize AskLinkFlow::minimumSizeHint() const {
    int widest = 0;
    for (AskReadingLink* link : links_) widest = std::max(widest, link->sizeHint().width());
    return {widest, heightForWidth(widest)};
}

// Works out both arrangements, then picks by the test resizeEvent also uses. Three links 20 high
// need 20 as a row, or 20 + 28 + 28 = 76 as a column.
int AskLinkFlow::heightForWidth(int width) const {
    int tallest = 0;
    int column = 0;
    for (std::size_t index = 0; index < links_.size(); ++index) {
        const int height = links_[index]->sizeHint().height();
        tallest = std::max(tallest, height);
        column += height + (index > 0 ? 8 : 0);
    }
    return rowWidth() <= width ? tallest : column;
}

void AskLinkFlow::resizeEvent(QResizeEvent*) {
    row_ = rowWidth() <= width();
    int x = 0;
    int y = 0;
    // Asking at exactly the row's width always takes the row branch, so this is the tallest link's
    // height, used to centre the others.
    const int tallest = heightForWidth(rowWidth());
    for (AskReadingLink* link : links_) {
        const QSize size = link->sizeHint();
        if (row_) {
            link->setGeometry(x, (tallest - size.height()) / 2, size.width(), size.height());
            x += size.width() + 24;
        } else {
            // In a column, a link wider than the widget is narrowed to fit.
            link->setGeometry(0, y, std::min(size.width(), width()), size.height());
            y += size.height() + 8;
        }
    }
}

// The summary is built from answer_, not from the parameter, which has already been moved from.
// This relies on answer_ being declared before summary_.
AskAnswerView::AskAnswerView(AskAnswer answer, std::function<void(DesktopSection)> navigate, QWidget* parent)
    : QWidget(parent),
      answer_(std::move(answer)),
      navigate_(std::move(navigate)),
      summary_(wrappedText(QString::fromStdString(answer_.summary), styleFont(TextStyle::title2, FontWeight::semibold),
                           tokens::inkLabel)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new AskCappedText(summary_, kTextWidth));

    if (!answer_.evidence.empty() && answer_.kind == AskAnswerKind::answered) {
        // One row while the tiles fit it; a narrow window carries the rest
        // onto a line below rather than past the thread's edge.
        auto* row = new QWidget;
        auto* line = new ChipFlow(14, 14, row);
        line->setContentsMargins(0, 0, 0, 0);
        for (const AskReading& reading : answer_.evidence) {
            // The callback holds its own copy of the reading, so it doesn't depend on the loop's
            // reference.
            auto* tile = new AskEvidenceTile(reading, [this, reading] { open(reading); });
            tiles_.push_back(tile);
            line->addWidget(tile);
        }
        column->addWidget(row);
    } else if (!answer_.evidence.empty() && answer_.kind == AskAnswerKind::declined) {
        for (const AskReading& reading : answer_.evidence) {
            links_.push_back(new AskReadingLink(reading, [this, reading] { open(reading); }));
        }
        // The flow takes a copy of the pointers and becomes the links' parent; links_ stays filled
        // for the accessor.
        flow_ = new AskLinkFlow(links_);
        column->addWidget(flow_);
    }

    if (answer_.action) {
        action_ = new AskPrimaryButton(tr(answer_.action->title().c_str()));
        connect(action_, &QAbstractButton::clicked, this, &AskAnswerView::perform);
        // Left alignment keeps the button at its hinted width instead of stretching it across the
        // column.
        column->addWidget(action_, 0, Qt::AlignLeft);
    }

    // With an empty line no widget is made and provenance() stays null.
    if (const std::string line = answer_.provenance(); !line.empty()) {
        provenance_ = new KitText(QString::fromStdString(line),
                                  FontSpec{pixelSize(TextStyle::caption), FontWeight::regular, FontDesign::monospaced},
                                  tokens::inkMuted);
        column->addWidget(provenance_);
    }
}

void AskAnswerView::open(const AskReading& reading) {
    // A reading without a route has nowhere to go, and calling an empty navigate_ would throw.
    if (!KitEnvironment::of(this).services || !reading.route || !navigate_) return;
    navigate_(*reading.route);
}

void AskAnswerView::perform() {
    // Services are looked up at the click, not in the constructor, when the view may not yet have
    // its place in the widget tree.
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->ask && answer_.action) services->ask->perform(*answer_.action);
}

}  // namespace vantry
