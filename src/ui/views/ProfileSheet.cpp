/*
 * Builds a fixed-size sheet once, in its constructor, from the profile it has taken over: close
 * row, header, facts card and, if needed, a row of action buttons. Clicks go through lambdas that
 * copy the close callback before calling out, because the callbacks may destroy the sheet. After
 * construction the sheet itself updates just the ink of the fact values, which are plain labels
 * collected while the card is built and recoloured whenever the kit's environment changes.
 */
#include "ui/views/ProfileSheet.h"

#include "base/services/LocalizedText.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/VantryButton.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

constexpr int kIconSize = 46;

// The close button: the symbol alone, no chrome, 12 of padding around it.
class CloseButton : public QAbstractButton {
public:
    // The side is the symbol plus 12 on both sides, and painting takes the same 12 off again. A
    // symbol of 20 gives a 44 square and is drawn at 20, so the two numbers must change together.
    CloseButton() {
        const int symbol = static_cast<int>(pixelSize(TextStyle::title3));
        setFixedSize(symbol + 24, symbol + 24);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        SymbolImage::paint(painter, QRectF(rect()).adjusted(12, 12, -12, -12), "xmark.circle.fill",
                           toQColor(environment.color(tokens::inkMuted)));
    }
};

// An action: its text padded 16 by 8 on a capsule, in the kit's button style.
class ActionButton : public VantryButton {
public:
    // The label goes in as the button's text, which both the size hint and the painting read back.
    explicit ActionButton(const ProfileAction& action)
        : VantryButton({999, true, true, 0}), destructive_(action.destructive) {
        setText(QString::fromStdString(action.label));
    }

    // Measured with the font set at the time of the call: 32 is twice the 16 of side padding, 16
    // twice the 8 above and below. Rounding up keeps the text from being cut, so a text 50.3 wide
    // asks for 83.
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 32)),
                static_cast<int>(std::ceil(metrics.height() + 16))};
    }

protected:
    // Fills the whole rectangle and centres the text in it, so the padding comes from the size
    // hint alone. A destructive action differs just in its two colours.
    void paintLabel(QPainter& painter, const QRectF& rect) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        painter.fillPath(ContinuousShape::capsule(rect),
                         toQColor(environment.color(destructive_ ? tokens::surfaceFill : tokens::brand2)));
        painter.setFont(font());
        painter.setPen(toQColor(environment.color(destructive_ ? tokens::redText : tokens::white)));
        painter.drawText(rect, Qt::AlignCenter, text());
    }

private:
    bool destructive_;
};

}  // namespace

// The data and callback are moved into members before the body runs, and the builder methods read
// those members, not the emptied parameters.
ProfileSheet::ProfileSheet(ProfileData data, std::function<void()> onClose, QWidget* parent)
    : PopoverBackground(Material::popover, parent), data_(std::move(data)), onClose_(std::move(onClose)) {
    setFixedSize(kSize);
    QVBoxLayout* sheet = contentLayout();

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    close_ = new CloseButton;
    close_->setObjectName("close");
    close_->setAccessibleName(QString::fromStdString(localizedText("Close")));
    connect(close_, &QAbstractButton::clicked, this, [this] {
        // A copy: closing may delete this sheet while it runs.
        if (const auto close = onClose_) close();
    });
    closeRow->addWidget(close_);
    sheet->addLayout(closeRow);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 20, 20, 20);
    content->setSpacing(16);
    content->addWidget(header());
    content->addWidget(facts());
    // With no actions the row is not built and `actionsRow_` stays null, which `actionButtons`
    // relies on.
    if (!data_.actions.empty()) content->addWidget(actionsRow_ = actions());
    content->addStretch(1);
    sheet->addLayout(content, 1);
    // Must come after `facts()`, which fills `values_`; earlier there would be no labels to
    // colour.
    applyValueInk();
}

// Reads `data_` and returns a holder that owns its children: they are created without a parent and
// adopted through the holder's layout.
QWidget* ProfileSheet::header() {
    auto* holder = new QWidget;
    holder->setObjectName("header");
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (data_.icon) {
        auto* image = new QLabel;
        image->setObjectName("icon");
        image->setFixedSize(kIconSize, kIconSize);
        // An icon may hand back a pixmap smaller than asked for, so it is scaled to the full
        // device size: 46 at a ratio of 2 gives 92 pixels. The aspect ratio is ignored, so the
        // image fills the square.
        image->setPixmap(data_.icon->pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF())
                             .scaled(QSize(kIconSize, kIconSize) * devicePixelRatioF(), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation));
        image->setScaledContents(true);
        row->addWidget(image);
    } else {
        auto* tile = new IconTile(data_.symbol.value_or("shippingbox"), data_.symbolTint, data_.symbolTint.opacity(0.12),
                                  kIconSize);
        tile->setObjectName("icon");
        row->addWidget(tile);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new KitText(QString::fromStdString(data_.title), styleFont(TextStyle::title2, FontWeight::bold),
                              tokens::inkLabel);
    title->setObjectName("title");
    // Ignoring the width hint lets a long title take the width the row has left instead of
    // demanding its full length.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(title);
    if (data_.subtitle) {
        auto* subtitle = new KitText(QString::fromStdString(*data_.subtitle), styleFont(TextStyle::callout),
                                     tokens::inkMuted);
        subtitle->setObjectName("subtitle");
        texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);
    return holder;
}

QWidget* ProfileSheet::facts() {
    const ViewEnvironment environment = KitEnvironment::of(this);
    auto* card = new GroupCard(false);
    card->setObjectName("facts");
    bool first = true;
    for (const ProfileRow& fact : data_.rows) {
        // A line goes before each row but the first, so three facts get two lines and an empty
        // list gets none.
        if (!first) card->addRow(new Hairline(tokens::hairline));
        first = false;
        auto* entry = new QWidget;
        // The row is named after its fact, so a lookup by object name finds it by the label, which
        // is expected to be unique in the profile.
        entry->setObjectName(QString::fromStdString(fact.label));
        auto* line = new QHBoxLayout(entry);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(12);
        auto* label = new KitText(QString::fromStdString(fact.label), styleFont(TextStyle::callout), tokens::inkMuted);
        label->setObjectName("label");
        auto* value = new QLabel(QString::fromStdString(fact.value));
        // Without this a label guesses the format, and a value that looks like markup would be
        // rendered instead of shown as typed.
        value->setTextFormat(Qt::PlainText);
        value->setFont(scaledFont(12, FontWeight::medium, fact.mono ? FontDesign::monospaced : FontDesign::standard,
                                  environment));
        value->setObjectName("value");
        // Registers the label for `applyValueInk`; a value left out would keep the default palette
        // colour.
        values_ << value;
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        line->addWidget(label, 0, Qt::AlignVCenter);
        line->addSpacing(12);
        line->addWidget(value, 1);
        card->addRow(entry);
    }
    return card;
}

QWidget* ProfileSheet::actions() {
    const ViewEnvironment environment = KitEnvironment::of(this);
    auto* holder = new QWidget;
    holder->setObjectName("actions");
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const ProfileAction& action : data_.actions) {
        auto* button = new ActionButton(action);
        button->setFont(kitFont(TextStyle::callout, FontWeight::semibold, environment));
        // The order matters: the action runs first, then the close callback. Once `run()` has
        // returned the sheet may be gone, so nothing after it may touch a member. An empty action
        // still closes the sheet.
        connect(button, &QAbstractButton::clicked, this, [this, run = action.run] {
            // Copies: the action or the close may delete this sheet.
            const auto close = onClose_;
            if (run) run();
            if (close) close();
        });
        row->addWidget(button);
    }
    // Takes up the spare width, so the buttons stay together at the leading edge.
    row->addStretch(1);
    return holder;
}

// Searches direct children only; the buttons became children of the row in the order they were
// added, so the list follows `data_.actions`.
QList<QAbstractButton*> ProfileSheet::actionButtons() const {
    if (!actionsRow_) return {};
    return actionsRow_->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// The event is passed on in either case, so the base class also sees the environment change.
bool ProfileSheet::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) applyValueInk();
    return PopoverBackground::event(event);
}

void ProfileSheet::applyValueInk() {
    const QColor ink = toQColor(KitEnvironment::of(this).color(tokens::inkLabel));
    for (QLabel* value : values_) {
        // Changes one role in a copy of the label's palette, leaving its other colours, such as
        // those of the selection, as they were.
        QPalette colours = value->palette();
        colours.setColor(QPalette::WindowText, ink);
        value->setPalette(colours);
    }
}

}  // namespace vantry
