#include "ui/views/ExpandingSearchField.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/VantryButton.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>

#include <cmath>

namespace vantry {

namespace {

// A button that is only its symbol, in a colour that can change.
class SymbolButton : public VantryButton {
public:
    SymbolButton(const char* symbol, TextStyle style, FontWeight weight, const VantryButtonStyle& look,
                 QWidget* parent = nullptr)
        : VantryButton(look, parent), symbol_(symbol), style_(style), weight_(weight) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFocusPolicy(Qt::TabFocus);
    }

    void setTint(ColorToken tint) {
        tint_ = tint;
        update();
    }

    QSize sizeHint() const override {
        const int side = static_cast<int>(std::ceil(symbolSide())) + 6;
        return {side, side};
    }

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override {
        const qreal side = symbolSide();
        SymbolImage::paint(painter, QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side),
                           symbol_, toQColor(KitEnvironment::of(this).color(tint_)));
    }

private:
    qreal symbolSide() const {
        return KitText::fontFor(styleFont(style_, weight_), KitEnvironment::of(this)).pixelSize() + 2;
    }

    const char* symbol_;
    TextStyle style_;
    FontWeight weight_;
    ColorToken tint_ = tokens::inkMuted;
};

}  // namespace

ExpandingSearchField::ExpandingSearchField(const QString& placeholder, int width, QWidget* parent)
    : QWidget(parent),
      width_(width),
      row_(new QHBoxLayout(this)),
      openness_(new MotionScope(tokens::fieldSpring, 0, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row_->setSpacing(kSpacing);
    auto* search = new SymbolButton("magnifyingglass", TextStyle::callout, FontWeight::semibold, {12, false, true, 2});
    search->setText(tr("Search"));
    search->setAccessibleName(tr("Search"));
    search->setToolTip(tr("Search (%1)").arg(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
    search_ = search;
    field_ = new QLineEdit;
    field_->setFrame(false);
    field_->setPlaceholderText(placeholder);
    field_->installEventFilter(this);
    auto* clear =
        new SymbolButton("xmark.circle.fill", TextStyle::subheadline, FontWeight::regular, {999, false, false, 0});
    clear->setText(tr("Clear search"));
    clear->setAccessibleName(tr("Clear search"));
    clear_ = clear;
    row_->addWidget(search_);
    row_->addWidget(field_);
    row_->addWidget(clear_);

    connect(search_, &QAbstractButton::clicked, this, &ExpandingSearchField::expand);
    connect(clear_, &QAbstractButton::clicked, this, &ExpandingSearchField::clear);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        applyOpenness();
        emit textChanged(text);
    });
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, &ExpandingSearchField::expand);
    connect(openness_, &MotionScope::valueChanged, this, &ExpandingSearchField::applyOpenness);
    followEnvironment();
    applyOpenness();
}

QString ExpandingSearchField::text() const {
    return field_->text();
}

void ExpandingSearchField::setText(const QString& text) {
    if (text != field_->text()) field_->setText(text);
}

double ExpandingSearchField::openness() const {
    return openness_->value();
}

void ExpandingSearchField::expand() {
    setOpen(true);
    field_->setFocus(Qt::ShortcutFocusReason);
}

void ExpandingSearchField::cancel() {
    field_->clear();
    field_->clearFocus();
    setOpen(false);
}

void ExpandingSearchField::clear() {
    field_->clear();
}

void ExpandingSearchField::collapseIfEmpty() {
    if (field_->text().isEmpty()) setOpen(false);
}

void ExpandingSearchField::setOpen(bool open) {
    open_ = open;
    // The desktop's setting at this moment decides whether it moves.
    openness_->changeWith(open ? 1 : 0, KitEnvironment::systemReduceMotion()
                                            ? std::nullopt
                                            : std::optional<AnimationSpec>(tokens::fieldSpring));
    applyOpenness();
}

void ExpandingSearchField::applyOpenness() {
    const double shown = openness_->value();
    const int fieldWidth = static_cast<int>(std::lround(width_ * shown));
    field_->setFixedWidth(fieldWidth);
    field_->setVisible(open_ || fieldWidth > 0);
    clear_->setVisible(open_ && !field_->text().isEmpty());
    const int paddingX = open_ ? kOpenPaddingX : kClosedPaddingX;
    row_->setContentsMargins(paddingX, kPaddingY, paddingX, kPaddingY);
    static_cast<SymbolButton*>(search_)->setTint(open_ ? tokens::inkMuted : tokens::brand2);
    updateGeometry();
    update();
}

void ExpandingSearchField::followEnvironment() {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPalette palette = qtPalette(environment);
    palette.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(palette);
    field_->setFont(kitFont(TextStyle::callout, environment));
}

bool ExpandingSearchField::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) followEnvironment();
    return QWidget::event(event);
}

bool ExpandingSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        // A focused field owns Escape: no sheet's or page's shortcut takes it first.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            // The window going to the background or the field's own menu
            // leave the focus where it is.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) collapseIfEmpty();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExpandingSearchField::paintEvent(QPaintEvent*) {
    if (!open_ && openness_->value() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(openness_->value(), 0.0, 1.0));
    painter.fillPath(ContinuousShape::capsule(QRectF(rect())),
                     toQColor(KitEnvironment::of(this).color(tokens::surfaceFill)));
}

}  // namespace vantry
