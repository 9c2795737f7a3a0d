#include "quicktools/views/QuickToolOptionsPanel.h"

#include "ui/DesignTokens.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"
#include "ui/views/ViewText.h"
#include "ui/views/WindowTranslucency.h"
#include "ui/views/WrappedText.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

constexpr double kInset = 10;

// A 1-pixel rule of the primary ink at 10 %, 10 in from the sides, 5 above and below.
class Rule : public QWidget {
public:
    Rule() { setFixedHeight(11); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(kInset, 5, width() - 2 * kInset, 1),
                         toQColor(KitEnvironment::of(this).color(tokens::inkPrimary.at(0.1))));
    }
};

}  // namespace

QuickToolOptionRowView::QuickToolOptionRowView(QuickToolOptionRow row, std::function<void()> act, QWidget* parent)
    : QWidget(parent),
      row_(std::move(row)),
      act_(std::move(act)),
      hold_(new HoldToCommit(&KitEnvironment::systemReduceMotion, this)),
      tint_(new MotionScope(tokens::hoverEase, 0, this)) {
    AccessibleControl::installFactory();
    setAttribute(Qt::WA_Hover);
    // A title and a note too long to share one line take two.
    setFixedHeight(rowHeight());
    if (!row_.unavailable) setCursor(Qt::PointingHandCursor);
    if (row_.holds && !row_.unavailable) setAccessibleDescription(tr("Press and hold to confirm"));
    connect(hold_, &HoldToCommit::progressChanged, this, [this] { update(); });
    connect(tint_, &MotionScope::valueChanged, this, [this] { update(); });
}

// The row disappearing ends a hold without acting.
QuickToolOptionRowView::~QuickToolOptionRowView() { hold_->release(); }

QString QuickToolOptionRowView::spokenLabel() const {
    QStringList parts{viewText(row_.title)};
    if (row_.unavailable) parts << viewText(*row_.unavailable);
    else if (row_.detail) parts << viewText(*row_.detail);
    if (row_.isChosen()) parts << tr("chosen");
    return parts.join(QStringLiteral(", "));
}

QSize QuickToolOptionRowView::sizeHint() const {
    return {QuickToolOptionsPanel::kWidth, rowHeight()};
}

QStringList QuickToolOptionRowView::accessibleActionNames() const {
    if (row_.unavailable) return {};
    return {QAccessibleActionInterface::pressAction()};
}

// Assistive technology acts at once, even on a row that holds.
void QuickToolOptionRowView::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction() && !row_.unavailable && act_) act_();
}

void QuickToolOptionRowView::setHovering(bool hovering) {
    hovering = hovering && !row_.unavailable;
    if (hovering == hovering_) return;
    hovering_ = hovering;
    tint_->change(hovering ? 0.07 : 0, KitEnvironment::of(this).reduceMotion);
}

bool QuickToolOptionRowView::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter) setHovering(true);
    if (event->type() == QEvent::HoverLeave) setHovering(false);
    return QWidget::event(event);
}

void QuickToolOptionRowView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || row_.unavailable || !row_.holds) return;
    hold_->press(true, !KitEnvironment::of(this).reduceMotion, act_);
}

void QuickToolOptionRowView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || row_.unavailable) return;
    if (row_.holds) {
        hold_->release();
        return;
    }
    if (rect().contains(event->position().toPoint()) && act_) act_();
}

void QuickToolOptionRowView::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (tint_->value() > 0) painter.fillRect(rect(), toQColor(environment.color(tokens::inkPrimary.at(tint_->value()))));
    if (row_.holds && hold_->progress() > 0) {
        painter.fillRect(QRectF(0, 0, width() * hold_->progress(), height()),
                         toQColor(environment.color(tokens::violet.at(0.45))));
    }
    if (row_.unavailable) painter.setOpacity(0.45);

    double x = kInset;
    const double mid = height() / 2.0;
    // The mark column, 13 wide.
    if (const auto* chosen = std::get_if<QuickToolOptionRow::Chosen>(&row_.mark)) {
        if (chosen->on) SymbolImage::paint(painter, QRectF(x, mid - 5, 10, 10), "checkmark", toQColor(environment.color(tokens::violet)));
    } else {
        const auto& glyph = std::get<QuickToolOptionRow::Glyph>(row_.mark);
        SymbolImage::paint(painter, QRectF(x, mid - 5.5, 11, 11), glyph.symbol, toQColor(environment.color(tokens::inkBody)));
    }
    x += 13 + 8;

    double right = width() - kInset;
    if (row_.holds) {
        SymbolImage::paint(painter, QRectF(right - 10, mid - 5, 10, 10), "hand.tap", toQColor(environment.color(tokens::inkMuted)));
        right -= 10 + 8;
    }
    const QString trailing = trailingText();
    const QFont titleFont = kitFont(FontSpec{12.5, row_.role == QuickToolOptionRow::Role::plainPress
                                                       ? FontWeight::semibold
                                                       : FontWeight::regular});
    const QFont trailingFont = kitFont(FontSpec{10.5, FontWeight::regular, FontDesign::monospaced});
    const QString title = viewText(row_.title);
    if (twoLines()) {
        // The title, then under it what the row says beside it, wrapped in the whole width.
        painter.setFont(titleFont);
        painter.setPen(toQColor(environment.color(tokens::inkLabel)));
        painter.drawText(QRectF(x, 2, right - x, kHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                         TextFit::line(title, titleFont, right - x, TextCut::tail, this));
        painter.setFont(trailingFont);
        painter.setPen(toQColor(environment.color(tokens::inkMuted)));
        TextFit::drawWrapped(painter, QRectF(x, kHeight - 6, right - x, height() - kHeight + 4),
                             Qt::AlignLeft | Qt::AlignTop, trailing, this);
        return;
    }
    if (!trailing.isEmpty()) {
        painter.setFont(trailingFont);
        painter.setPen(toQColor(environment.color(tokens::inkMuted)));
        const double width = QFontMetricsF(trailingFont).horizontalAdvance(trailing) + 1;
        painter.drawText(QRectF(right - width, 0, width, height()), Qt::AlignRight | Qt::AlignVCenter,
                         TextFit::line(trailing, trailingFont, width, TextCut::tail, this));
        right -= width + 6;
    }
    painter.setFont(titleFont);
    painter.setPen(toQColor(environment.color(tokens::inkLabel)));
    painter.drawText(QRectF(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     TextFit::line(title, titleFont, right - x, TextCut::tail, this));
}

QString QuickToolOptionRowView::trailingText() const {
    return row_.unavailable ? viewText(*row_.unavailable) : row_.detail ? viewText(*row_.detail) : QString();
}

bool QuickToolOptionRowView::twoLines() const { return underLines() > 0; }

int QuickToolOptionRowView::underLines() const {
    const QString trailing = trailingText();
    if (trailing.isEmpty()) return 0;
    // The mark column and its gap, the hold mark, and the gap between the two texts.
    const double room = QuickToolOptionsPanel::kWidth - 2 * kInset - (13 + 8) - (row_.holds ? 10 + 8 : 0);
    const QFont titleFont = kitFont(FontSpec{12.5, row_.role == QuickToolOptionRow::Role::plainPress
                                                       ? FontWeight::semibold
                                                       : FontWeight::regular});
    const QFont trailingFont = kitFont(FontSpec{10.5, FontWeight::regular, FontDesign::monospaced});
    const bool oneLine = QFontMetricsF(titleFont).horizontalAdvance(viewText(row_.title)) +
                             QFontMetricsF(trailingFont).horizontalAdvance(trailing) + 2 + 6 <=
                         room;
    if (oneLine) return 0;
    return TextFit::wrappedLineCount(trailing, trailingFont, room);
}

int QuickToolOptionRowView::rowHeight() const {
    return kHeight + underLines() * static_cast<int>(std::ceil(QFontMetricsF(kitFont(FontSpec{10.5, FontWeight::regular,
                                                                                           FontDesign::monospaced}))
                                                                    .height()));
}

QuickToolOptionsPanel::QuickToolOptionsPanel(QuickToolOptions options,
                                             std::function<void(const QuickToolOptionRow&)> perform, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    AccessibleControl::installFactory();
    connect(&WindowTranslucency::shared(), &WindowTranslucency::compositingChanged, this, [this] { update(); });
    // Room around the card for its shadow.
    const int reach = static_cast<int>(std::ceil(ShadowPainter::reach(shadow())));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(reach, std::max(0, reach - 12), reach, reach + 12);
    card_ = new CardSurface(26);
    card_->setFixedWidth(kWidth);
    outer->addWidget(card_);
    auto* column = card_->contentLayout();
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(0);
    auto* heading = new KitText(viewText(options_.title), FontSpec{10.5, FontWeight::semibold, FontDesign::monospaced},
                                tokens::inkMuted);
    heading->setUppercase(true);
    heading->setTracking(0.7);
    heading->setContentsMargins(static_cast<int>(kInset), 0, static_cast<int>(kInset), 6);
    column->addWidget(heading);
    for (std::size_t i = 0; i < options_.rows.size(); ++i) {
        const QuickToolOptionRow& row = options_.rows[i];
        if (row.role == QuickToolOptionRow::Role::modifier && i >= 1 &&
            options_.rows[i - 1].role != QuickToolOptionRow::Role::modifier) {
            column->addWidget(new Rule);
            ++rules_;
        }
        auto* view = new QuickToolOptionRowView(row, [perform, row] {
            if (perform) perform(row);
        });
        rows_.push_back(view);
        column->addWidget(view);
    }
    if (options_.footnote) {
        column->addWidget(new Rule);
        ++rules_;
        auto* footnote = new KitText(viewText(*options_.footnote), FontSpec{10.5}, tokens::inkMuted);
        growsWithLines(footnote);
        footnote->setContentsMargins(static_cast<int>(kInset), 6, static_cast<int>(kInset), 0);
        column->addWidget(footnote);
    }
}

Shadow QuickToolOptionsPanel::shadow() const { return Shadow::of(tokens::floatShadow, KitEnvironment::of(this)); }

void QuickToolOptionsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (WindowTranslucency::masksWindowOf(this)) {
        // No shadow, and the card's shape filled without antialiasing under
        // its own rim: every pixel whose centre the card covers is opaque,
        // and the rest stays under half covered, outside the mask.
        painter.fillPath(ContinuousShape::roundedRect(QRectF(card_->geometry()), 26), toQColor(card_->fill()));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    ShadowPainter::paint(painter, QRectF(card_->geometry()), 26, shadow());
}

}  // namespace vantry
