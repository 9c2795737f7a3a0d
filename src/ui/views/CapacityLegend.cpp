/*
 * Builds a legend with one painted entry per segment, either as small inline entries or as full
 * rows in a card. The constructor picks the presentation once; each entry then carries its own
 * copy of the segment and an `EntryLook` with its measures, fonts and colours, from which it both
 * sizes and paints itself. In a card, rows that `acts()` accepts are wrapped in buttons that hand
 * their segment to the action. The other entries are display only.
 */
#include "ui/views/CapacityLegend.h"

#include "ui/views/ChipFlow.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"
#include "ui/views/VantryButton.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

// How one entry is drawn in each presentation.
struct EntryLook {
    double swatch;
    double swatchRadius;
    // Used between swatch and label, label and value, and value and symbol alike.
    double spacing;
    FontSpec labelFont;
    Color labelColor;
    FontSpec valueFont;
    Color valueColor;
    bool pushesValue;  // a flexible space of at least 8 before the value
    // Added both above and below the line, so it counts twice in the height.
    int paddingY;
    bool showsSymbol;
};

constexpr double kLeastGap = 8;

// Only a column pushes its values to the trailing edge; in a row each entry keeps its natural
// width so the flow can place it.
EntryLook inlineLook(const CapacitySegment& segment, Qt::Orientation axis) {
    const FontSpec value =
        styleFont(TextStyle::caption, segment.emphasised ? FontWeight::semibold : FontWeight::regular)
            .monospacedDigits();
    return {9,
            2,
            7,
            styleFont(TextStyle::caption),
            tokens::inkBody,
            value,
            segment.valueTint.value_or(Color(tokens::inkLabel)),
            axis == Qt::Vertical,
            0,
            false};
}

// Whether the row acts changes nothing here but the symbol.
EntryLook cardLook(const CapacitySegment& segment, bool acts) {
    return {12,
            3,
            12,
            styleFont(TextStyle::body),
            tokens::inkLabel,
            styleFont(TextStyle::headline).monospacedDigits(),
            segment.valueTint.value_or(Color(tokens::inkBody)),
            true,
            8,
            acts};
}

// One painted entry: swatch, label, (space,) value (and the acting symbol).
class LegendEntry : public QWidget {
public:
    LegendEntry(CapacitySegment segment, EntryLook look, QWidget* parent = nullptr)
        : QWidget(parent), segment_(std::move(segment)), look_(std::move(look)) {
        setSizePolicy(look_.pushesValue ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Lets presses and hover through to the button that holds an acting entry.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Must allow for the same parts that `paintEvent` places. With swatch 12, spacing 12, a label
    // of 60 and a value of 40 the width is 136; pushing the value adds 8 + 12 for 156, and a
    // symbol of 12 adds 24 more for 180. Text 18 tall with a padding of 8 gives a height of 34.
    QSize sizeHint() const override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        const QFontMetricsF label(KitText::fontFor(look_.labelFont, environment));
        const QFontMetricsF value(KitText::fontFor(look_.valueFont, environment));
        double width = look_.swatch + look_.spacing + label.horizontalAdvance(QString::fromStdString(segment_.label)) +
                       look_.spacing + value.horizontalAdvance(QString::fromStdString(segment_.value));
        if (look_.pushesValue) width += kLeastGap + look_.spacing;
        if (look_.showsSymbol) width += look_.spacing + symbolSide();
        const double height = std::max({label.height(), value.height(), look_.swatch});
        return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)) + 2 * look_.paddingY};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF line = QRectF(rect()).adjusted(0, look_.paddingY, 0, -look_.paddingY);
        const double middle = line.center().y();
        CapacityLegend::paintSwatch(painter, QRectF(0, middle - look_.swatch / 2, look_.swatch, look_.swatch),
                                    look_.swatchRadius, segment_, environment);
        // Placement works inwards from the right. In a card row 300 wide with a symbol of 12, the
        // symbol starts at 288 and the trailing edge moves to 276; a value of 40 then starts at
        // 236, and the label, starting at 24, has 200 left before the spacing.
        double trailing = line.right();
        if (look_.showsSymbol) {
            const double side = symbolSide();
            SymbolImage::paint(painter, QRectF(trailing - side, middle - side / 2, side, side), "arrow.up.right.square",
                               toQColor(environment.color(tokens::inkMuted)));
            trailing -= side + look_.spacing;
        }
        const QFont labelFont = KitText::fontFor(look_.labelFont, environment);
        const QFont valueFont = KitText::fontFor(look_.valueFont, environment);
        const QString value = QString::fromStdString(segment_.value);
        const double valueWidth = QFontMetricsF(valueFont).horizontalAdvance(value);
        const double labelLeft = look_.swatch + look_.spacing;
        const double labelWidth = QFontMetricsF(labelFont).horizontalAdvance(QString::fromStdString(segment_.label));
        const double valueLeft = look_.pushesValue ? trailing - valueWidth : labelLeft + labelWidth + look_.spacing;
        painter.setFont(labelFont);
        painter.setPen(qcolor(look_.labelColor, environment));
        // The value keeps its full width and the label gives way; the lower bound of 0 covers an
        // entry too narrow for any label.
        const QString label =
            TextFit::line(QString::fromStdString(segment_.label), labelFont, std::max(valueLeft - look_.spacing - labelLeft, 0.0), TextCut::none, this);
        painter.drawText(QRectF(labelLeft, line.top(), labelWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         label);
        painter.setFont(valueFont);
        painter.setPen(qcolor(look_.valueColor, environment));
        // The extra pixel is slack, so rounding does not clip the last digit.
        painter.drawText(QRectF(valueLeft, line.top(), valueWidth + 1, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         value);
    }

private:
    // The symbol's side follows the subheadline font size, so it scales with the text in the
    // current environment.
    double symbolSide() const {
        return KitText::fontFor(styleFont(TextStyle::subheadline), KitEnvironment::of(this)).pixelSize();
    }

    CapacitySegment segment_;
    EntryLook look_;
};

}  // namespace

CapacityLegend::CapacityLegend(std::vector<CapacitySegment> segments, Presentation presentation, Qt::Orientation axis,
                               Action action, std::set<std::string> actionIDs, std::optional<QString> actionHint,
                               QWidget* parent)
    : QWidget(parent),
      segments_(std::move(segments)),
      presentation_(presentation),
      action_(std::move(action)),
      actionIDs_(std::move(actionIDs)),
      actionHint_(std::move(actionHint)) {
    // The action and its ids have to be stored before this, since `buildCard()` asks `acts()` for
    // each segment.
    if (presentation_ == Presentation::card)
        buildCard();
    else
        buildInline(axis);
}

// An empty action makes every segment passive, whatever ids were given.
bool CapacityLegend::acts(const CapacitySegment& segment) const {
    return action_ && actionIDs_.contains(segment.id);
}

void CapacityLegend::paintSwatch(QPainter& painter, const QRectF& rect, double radius, const CapacitySegment& segment,
                                 const ViewEnvironment& environment) {
    const QPainterPath shape = ContinuousShape::roundedRect(rect, radius);
    painter.fillPath(
        shape, segment.hollow ? toQColor(environment.color(tokens::surfacePanel)) : qcolor(segment.fill, environment));
    // A hollow swatch takes nothing from the segment's fill; the outline goes on after the fill so
    // that it stays visible.
    if (segment.hollow) {
        QPen outline(toQColor(environment.color(tokens::hairline)), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        outline.setMiterLimit(10);
        painter.strokePath(shape, outline);
    }
}

void CapacityLegend::buildInline(Qt::Orientation axis) {
    if (axis == Qt::Horizontal) {
        // A row that runs out of width goes on under itself, never past its card.
        auto* flow = new ChipFlow(24, 4, this);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const CapacitySegment& segment : segments_) flow->addWidget(new LegendEntry(segment, inlineLook(segment, axis)));
        // The number of lines depends on the width, so the policy has parent layouts ask for the
        // height at a given width.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        return;
    }
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    for (const CapacitySegment& segment : segments_) box->addWidget(new LegendEntry(segment, inlineLook(segment, axis)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CapacityLegend::buildCard() {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* card = new GroupCard(false);
    box->addWidget(card);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const CapacitySegment& segment = segments_[i];
        // A hairline goes before each row but the first: three segments get two, and a single one
        // gets none.
        if (i > 0) card->addRow(new Hairline(tokens::hairline));
        auto* entry = new LegendEntry(segment, cardLook(segment, acts(segment)));
        if (!acts(segment)) {
            card->addRow(entry);
            continue;
        }
        // The button takes the whole row as its target, with the entry as its content.
        auto* row =
            new VantryButton(VantryButtonStyle{.radius = 7, .scaleOnPress = false, .showsHover = true, .washInset = 2});
        row->setContent(entry);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The entry paints its text itself, so the button has to be given the words to be read.
        // Both arguments are filled in one pass, so a label that contains "%2" stays as written.
        row->setAccessibleName(
            tr("%1, %2").arg(QString::fromStdString(segment.label), QString::fromStdString(segment.value)));
        row->setAccessibleDescription(actionHint_.value_or(QString()));
        // The segment is captured by value, so the handler keeps its own copy after the loop has
        // moved on.
        connect(row, &QAbstractButton::clicked, this, [this, segment] {
            if (action_) action_(segment);
        });
        actingRows_.push_back(row);
        card->addRow(row);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

}  // namespace vantry
