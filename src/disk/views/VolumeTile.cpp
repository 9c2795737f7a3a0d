/*
 * Shows one disk volume as a card or as a list row, and turns clicks, keys and accessibility
 * actions on it into two callbacks, one to select and one to eject. Both widgets share the press,
 * release and key helpers below, and both ask isScannable() whether selecting is allowed at all. A
 * click or key runs the select callback but leaves the widget's own selected_ unchanged; the look
 * follows when setSelected() is called. The card then animates through MotionScope values that
 * drive its tint and border, and a second one fades its corner button with the pointer, while the
 * row switches at once.
 */
#include "disk/views/VolumeTile.h"
#include "ui/views/GraphicsEffects.h"
#include "ui/views/ViewText.h"

#include "disk/VolumePickerWording.h"
#include "disk/views/DrivePicture.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vantry {

namespace {

// Both the selection and the corner button's fade run on this spring, so a change here alters the
// two together.
constexpr AnimationSpec kSelectionSpring = AnimationSpec::spring(0.25, 1.0);
constexpr double kBorderWidth = 1.5;

// Either source is enough: the widget's own environment can ask for less motion, but it cannot
// switch off the system's request.
bool reducesMotion(const QWidget* widget) {
    return KitEnvironment::of(widget).reduceMotion || KitEnvironment::systemReduceMotion();
}

// Space and Qt's Select key are the two keys that act as a click, for the card and the row alike.
bool isActivationKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
}

// This one string is the button's accessible name, the menu entry and the name of the
// accessibility action. doAccessibleAction() compares against it, so the places that list the
// action and the one that runs it must all build it here.
QString ejectActionName(const DiskVolume& volume) { return viewText(VolumePickerWording::ejectLabel(volume)); }

// Where a running eject says what it waits for; hidden until it does.
KitText* ejectWaitingText(Qt::Alignment alignment) {
    auto* text = new KitText(QString(), FontSpec{11, FontWeight::regular}, tokens::inkMuted);
    text->setObjectName(QStringLiteral("ejectWaiting"));
    text->setWraps(true);
    text->setAlignment(alignment);
    // An explicit hide is needed: Qt shows a new child along with its parent unless it was hidden
    // first, and an empty line would then take up space in the layout.
    text->setVisible(false);
    return text;
}

// The text and its visibility change together. With no value the text is cleared as well as
// hidden, so an old message cannot come back the next time the line is shown.
void showEjectWaiting(KitText* text, const std::optional<std::string>& waiting) {
    if (!text) return;
    text->setText(waiting ? viewText(*waiting) : QString());
    text->setVisible(waiting.has_value());
}

// The 1.5-point "brand-2" line inside the chosen card's edge, faded in and
// out with the selection.
class SelectionBorder : public QWidget {
public:
    SelectionBorder(MotionScope* selection, QWidget* parent) : QWidget(parent), selection_(selection) {
        // The border covers the whole card and lies on top of it, so without this it would swallow
        // the presses meant for the card below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(selection_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double shown = selection_->value();
        // At rest on an unselected card the value is 0 and nothing is painted. The check is for
        // zero or less, so a negative value never reaches the alpha calculation below.
        if (shown <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ink = toQColor(KitEnvironment::of(this).color(tokens::brand2));
        ink.setAlphaF(ink.alphaF() * shown);
        painter.setPen(QPen(ink, kBorderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half of the 1.5 line would fall outside the widget and
        // be cut off. Moving the path in by 0.75 keeps the whole line visible, and the radius
        // shrinks by the same amount, 30 to 29.25, so the curve stays parallel to the card's edge.
        const double inset = kBorderWidth / 2;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        painter.drawRoundedRect(box, VolumeTile::kCornerRadius - inset, VolumeTile::kCornerRadius - inset);
    }

private:
    MotionScope* selection_;
};

// The 12-point checkmark of the chosen row, read as "Selected".
class Checkmark : public QWidget {
public:
    Checkmark() {
        setFixedSize(12, 12);
        setAccessibleName(viewText(VolumePickerWording::selectedLabel()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(painter, QRectF(rect()), "checkmark", toQColor(KitEnvironment::of(this).color(tokens::brand2)));
    }
};

// A left press on a scannable volume starts a selection; true when it did.
bool pressStarts(QMouseEvent* event, bool scannable, bool& pressed) {
    // Returning false without accepting leaves the event to the caller, which hands it to QWidget
    // so that it can travel on to the parent.
    if (event->button() != Qt::LeftButton || !scannable) return false;
    pressed = true;
    event->accept();
    return true;
}

// The release that ends that press inside the widget selects; true when it did.
bool releaseSelects(const QWidget* widget, QMouseEvent* event, bool& pressed, const std::function<void()>& onSelect) {
    // The flag is read and cleared before any check, so every release ends the press, even one
    // outside the widget or of another button. Dragging off the card and letting go therefore
    // cancels the selection, and no stale press is left for a later release.
    const bool wasPressed = pressed;
    pressed = false;
    if (event->button() != Qt::LeftButton || !wasPressed || !widget->rect().contains(event->position().toPoint())) {
        return false;
    }
    event->accept();
    if (onSelect) onSelect();
    return true;
}

// Return, Enter or Space on a scannable volume selects; true when it did.
bool keySelects(QKeyEvent* event, bool scannable, const std::function<void()>& onSelect) {
    // The event is accepted even when no callback is set, so the key does not travel on to the
    // parent.
    if (!scannable || !isActivationKey(event)) return false;
    event->accept();
    if (onSelect) onSelect();
    return true;
}

}  // namespace

// MARK: VolumeEjectButton

VolumeEjectButton::VolumeEjectButton(Shape shape, const QString& label, QWidget* parent)
    : VantryButton(VantryButtonStyle{999, shape == Shape::capsule, true, 0}, parent), shape_(shape) {
    // The circle has no room for a word, so its label goes into the tooltip; the capsule shows its
    // title and needs no tooltip. Both carry the full label as accessible name.
    setText(shape == Shape::capsule ? viewText(VolumePickerWording::ejectTitle()) : QString());
    setAccessibleName(label);
    setToolTip(shape == Shape::circle ? label : QString());
    setWashUnderLabel(false);
    setCursor(Qt::ArrowCursor);
}

// The capsule's width is margin 12, icon 11, gap 5, text, margin 12. A text 30 wide gives 70.
// paintLabel() uses the same 11 and 5, so change them in both places.
QSize VolumeEjectButton::sizeHint() const {
    if (shape_ == Shape::circle) return {22, 22};
    const QFontMetrics metrics(kitFont(FontSpec{12, FontWeight::semibold}));
    return {12 + 11 + 5 + metrics.horizontalAdvance(text()) + 12, 26};
}

QStringList VolumeEjectButton::accessibleActionNames() const { return {QAccessibleActionInterface::pressAction()}; }

// click() takes the same path as the mouse, so the clicked signal fires and the connected eject
// handler runs.
void VolumeEjectButton::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) click();
}

void VolumeEjectButton::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor tint = toQColor(environment.color(tokens::brand2));
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a point of inset puts the 1-point outline fully inside the rectangle. Half the height
    // as radius then rounds the ends completely, which makes a 22 by 22 button a circle of radius
    // 10.5.
    const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = shape.height() / 2;
    painter.setBrush(toQColor(environment.color(tokens::surfaceCard)));
    painter.setPen(QPen(toQColor(shape_ == Shape::circle ? environment.color(tokens::hairline)
                                                          : environment.color(tokens::brand2.at(0.35))),
                        1));
    painter.drawRoundedRect(shape, radius, radius);
    if (shape_ == Shape::circle) {
        SymbolImage::paint(painter, QRectF(rect.center() - QPointF(5.5, 5.5), QSizeF(11, 11)), "eject.fill", tint);
        return;
    }
    const QFont font = KitText::fontFor(FontSpec{12, FontWeight::semibold}, environment);
    const QFontMetricsF metrics(font);
    // Icon, gap and text are centred as one block. In a button 100 wide with text 30 wide, the
    // block is 46, starts at 27, and the text starts 16 later at 43.
    const double width = 11 + 5 + metrics.horizontalAdvance(text());
    const double left = rect.center().x() - width / 2;
    SymbolImage::paint(painter, QRectF(left, rect.center().y() - 5.5, 11, 11), "eject.fill", tint);
    painter.setFont(font);
    painter.setPen(tint);
    painter.drawText(QRectF(left + 16, rect.top(), width - 16, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// MARK: VolumeTile

VolumeTile::VolumeTile(DiskVolume volume, bool isSelected, std::function<void()> onSelect,
                       std::function<void()> onEject, QWidget* parent)
    : QWidget(parent),
      volume_(std::move(volume)),
      selected_(isSelected),
      onSelect_(std::move(onSelect)),
      onEject_(std::move(onEject)),
      card_(new CardSurface(kCornerRadius, std::nullopt, this)),
      selection_(new MotionScope(kSelectionSpring, isSelected ? 1 : 0, this)),
      cornerFade_(new MotionScope(kSelectionSpring, 0, this)) {
    setFixedSize(kEdge, kEdge);
    setAttribute(Qt::WA_Hover);
    const bool scannable = isScannable();
    // A volume that cannot be scanned is skipped by the Tab key and never gets the keyboard, in
    // line with its refusal of presses and keys.
    setFocusPolicy(scannable ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(viewText(VolumePickerWording::tileAccessibilityLabel(volume_)));

    // The widgets below are created without a parent; they get one when the column is added to the
    // card's layout further down. The stretches at both ends keep the content in the vertical
    // middle.
    auto* column = new QVBoxLayout;
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(new DrivePicture(volume_, kIconSize, scannable ? 1 : kDimmed), 0, Qt::AlignHCenter);
    auto* name = new KitText(viewText(volume_.name), FontSpec{13, FontWeight::semibold},
                             scannable ? tokens::inkLabel : tokens::inkMuted);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    name->setAccessibleName(QString());
    column->addWidget(name);
    ejectWaiting_ = ejectWaitingText(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(ejectWaiting_);
    if (scannable) {
        auto* available = new KitText(viewText(VolumePickerWording::availableLine(volume_.availableBytes)),
                                      FontSpec{12, FontWeight::regular}, tokens::inkBody);
        available->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(available);
        auto* capacity = new KitText(viewText(VolumePickerWording::capacityLine(volume_.capacityBytes)),
                                     FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted);
        capacity->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(capacity);
    } else {
        auto* reason = new KitText(viewText(volume_.stance.reason()), FontSpec{12, FontWeight::regular}, tokens::inkMuted);
        reason->setWraps(true);
        reason->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        column->addWidget(reason);
        if (onEject_) {
            // The layout already puts its spacing of 8 between two widgets, so a spacer of 2 - 8 =
            // -6 brings the gap above the capsule down to 2.
            column->addSpacing(2 - column->spacing());
            eject_ = new VolumeEjectButton(VolumeEjectButton::Shape::capsule, ejectActionName(volume_));
            connect(eject_, &QAbstractButton::clicked, this, &VolumeTile::eject);
            column->addWidget(eject_, 0, Qt::AlignHCenter);
        }
    }
    column->addStretch(1);
    card_->contentLayout()->addLayout(column);

    // The border must exist before resizeEvent() runs, as that method uses border_ without a null
    // check.
    border_ = new SelectionBorder(selection_, this);
    if (scannable && onEject_) {
        // Unlike the capsule, the circle is in no layout: it needs this widget as its parent and
        // gets its place from resizeEvent().
        eject_ = new VolumeEjectButton(VolumeEjectButton::Shape::circle, ejectActionName(volume_), this);
        connect(eject_, &QAbstractButton::clicked, this, &VolumeTile::eject);
        auto* fade = new QGraphicsOpacityEffect(eject_);
        fade->setOpacity(0);
        GraphicsEffects::attach(eject_, fade);
        // An invisible button must not catch clicks, so a press in that corner selects the volume
        // until the fade begins. The handler below lifts this as soon as the value rises above 0
        // and restores it when the button is fully gone.
        eject_->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(cornerFade_, &MotionScope::valueChanged, eject_, [this, fade](double value) {
            fade->setOpacity(value);
            eject_->setAttribute(Qt::WA_TransparentForMouseEvents, value <= 0);
        });
    }
    // The tint grows with the animation to a full opacity of 0.2, so a value of 0.5 gives 0.1. At
    // zero the tint is removed altogether instead of being left as a transparent colour.
    connect(selection_, &MotionScope::valueChanged, this, [this](double value) {
        card_->setTint(value > 0 ? std::optional<Color>(Color(tokens::brand2).opacity(0.2 * value)) : std::nullopt);
    });
    // A card that starts out selected has its animation already at 1, and the handler above was
    // connected too late to hear of it, so the tint is set by hand.
    if (selected_) card_->setTint(Color(tokens::brand2).opacity(0.2));
    // Places the card, border and circle now, without waiting for Qt's first resize event. The
    // argument may be null because the method does not read it.
    resizeEvent(nullptr);
}

bool VolumeTile::isScannable() const { return volume_.stance.kind() == VolumeStance::Kind::scannable; }

// Setting the same state again does nothing, so it neither restarts the animation nor tells
// assistive software twice.
void VolumeTile::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    selection_->change(selected ? 1 : 0, reducesMotion(this));
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // This flag says which state changed, not its new value. A listener reads the value back
        // through accessibleState(), so selected_ has to be updated before the event goes out.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

// The capsule is not tied to the fade, so a card with a capsule reports 0 here even though its
// button is visible.
double VolumeTile::cornerEjectOpacity() const {
    if (!eject_ || eject_->shape() != VolumeEjectButton::Shape::circle) return 0;
    return cornerFade_->value();
}

// Returns null when there would be nothing to offer, and callers must check for it. The entry is
// connected to this card, so Qt drops the connection if the card is destroyed first.
QMenu* VolumeTile::makeContextMenu(QWidget* parent) {
    if (!isScannable() || !onEject_) return nullptr;
    auto* menu = new QMenu(parent);
    menu->addAction(ejectActionName(volume_), this, &VolumeTile::eject);
    return menu;
}

// Qt reports one pointer move through both hover and enter events, so the early return keeps the
// signal to one per real change.
void VolumeTile::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    cornerFade_->change(hovering ? 1 : 0, reducesMotion(this));
    emit hoveringChanged(hovering);
}

void VolumeTile::setEjectWaiting(const std::optional<std::string>& waiting) { showEjectWaiting(ejectWaiting_, waiting); }

void VolumeTile::eject() {
    if (onEject_) onEject_();
}

// The events are only observed here; each still goes on to QWidget, which does its own work with
// them.
bool VolumeTile::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::Enter: setHovering(true); break;
        case QEvent::HoverLeave:
        case QEvent::Leave: setHovering(false); break;
        default: break;
    }
    return QWidget::event(event);
}

void VolumeTile::mousePressEvent(QMouseEvent* event) {
    if (!pressStarts(event, isScannable(), pressed_)) QWidget::mousePressEvent(event);
}

void VolumeTile::mouseReleaseEvent(QMouseEvent* event) {
    if (!releaseSelects(this, event, pressed_, onSelect_)) QWidget::mouseReleaseEvent(event);
}

void VolumeTile::keyPressEvent(QKeyEvent* event) {
    if (!keySelects(event, isScannable(), onSelect_)) QWidget::keyPressEvent(event);
}

void VolumeTile::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu(this);
    if (!menu) return QWidget::contextMenuEvent(event);
    // popup() returns while the menu is still open, so the menu cannot be deleted here and has to
    // delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The stacking order matters: the border goes above the card, and the circle above the border so
// that it is neither covered nor drawn over. On a card 176 wide the circle's left edge is at 176 -
// 8 - 22 = 146.
void VolumeTile::resizeEvent(QResizeEvent*) {
    card_->setGeometry(rect());
    border_->setGeometry(rect());
    border_->raise();
    if (eject_ && eject_->shape() == VolumeEjectButton::Shape::circle) {
        eject_->setGeometry(width() - 8 - 22, 8, 22, 22);
        eject_->raise();
    }
}

QAccessible::Role VolumeTile::accessibleRole() const {
    return isScannable() ? QAccessible::Button : QAccessible::StaticText;
}

QString VolumeTile::accessibleLabel() const { return accessibleName(); }

QStringList VolumeTile::accessibleActionNames() const {
    QStringList names;
    if (isScannable()) names << QAccessibleActionInterface::pressAction();
    if (onEject_) names << ejectActionName(volume_);
    return names;
}

// Whether the volume can be scanned is checked again here, so a press action sent by name has no
// effect on a volume that does not list it.
void VolumeTile::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction() && isScannable()) {
        if (onSelect_) onSelect_();
    } else if (onEject_ && action == ejectActionName(volume_)) {
        eject();
    }
}

QAccessible::State VolumeTile::accessibleState(QAccessible::State state) const {
    state.selectable = isScannable();
    state.selected = selected_;
    return state;
}

// MARK: VolumeRow

VolumeRow::VolumeRow(DiskVolume volume, bool isSelected, std::function<void()> onSelect, std::function<void()> onEject,
                     QWidget* parent)
    : QWidget(parent),
      volume_(std::move(volume)),
      selected_(isSelected),
      onSelect_(std::move(onSelect)),
      onEject_(std::move(onEject)) {
    const bool scannable = isScannable();
    setFocusPolicy(scannable ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(viewText(VolumePickerWording::tileAccessibilityLabel(volume_)));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(new DrivePicture(volume_, kIconSize, scannable ? 1 : VolumeTile::kDimmed));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    name_ = new KitText(viewText(volume_.name), FontSpec{13, selected_ ? FontWeight::semibold : FontWeight::regular},
                        scannable ? tokens::inkLabel : tokens::inkMuted);
    name_->setElideMode(Qt::ElideMiddle);
    // An ignored width hint keeps a long name from widening the row; the name takes the space left
    // over and is cut in the middle.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(name_);
    auto* second = new KitText(viewText(scannable ? VolumePickerWording::availableLine(volume_.availableBytes)
                                               : volume_.stance.reason()),
                               FontSpec{11, FontWeight::regular}, tokens::inkMuted);
    second->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(second);
    ejectWaiting_ = ejectWaitingText(Qt::AlignLeft | Qt::AlignVCenter);
    lines->addWidget(ejectWaiting_);
    row->addLayout(lines, 1);
    // As the row's spacing is 12, a spacer of 8 - 12 = -4 leaves a gap of 8 after the text.
    row->addSpacing(8 - row->spacing());
    checkmark_ = new Checkmark;
    checkmark_->setVisible(selected_);
    row->addWidget(checkmark_);
    // The link appears whether or not the volume can be scanned, unlike the card, which picks a
    // different button for each case.
    if (onEject_) {
        auto* link = new LinkButton(viewText(VolumePickerWording::ejectTitle()), 12, FontWeight::semibold);
        link->setAccessibleName(ejectActionName(volume_));
        connect(link, &QAbstractButton::clicked, this, [this] {
            if (onEject_) onEject_();
        });
        eject_ = link;
        row->addWidget(link);
    }
}

void VolumeRow::setEjectWaiting(const std::optional<std::string>& waiting) { showEjectWaiting(ejectWaiting_, waiting); }

bool VolumeRow::isScannable() const { return volume_.stance.kind() == VolumeStance::Kind::scannable; }

// Nothing is animated here: weight and checkmark switch at once, and update() is needed because
// paintEvent() reads selected_ for the background.
void VolumeRow::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    name_->setFontSpec(FontSpec{13, selected_ ? FontWeight::semibold : FontWeight::regular});
    checkmark_->setVisible(selected_);
    update();
}

void VolumeRow::paintEvent(QPaintEvent*) {
    if (!selected_) return;
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(KitEnvironment::of(this).color(tokens::brand2.at(0.10))));
}

void VolumeRow::mousePressEvent(QMouseEvent* event) {
    if (!pressStarts(event, isScannable(), pressed_)) QWidget::mousePressEvent(event);
}

void VolumeRow::mouseReleaseEvent(QMouseEvent* event) {
    if (!releaseSelects(this, event, pressed_, onSelect_)) QWidget::mouseReleaseEvent(event);
}

void VolumeRow::keyPressEvent(QKeyEvent* event) {
    if (!keySelects(event, isScannable(), onSelect_)) QWidget::keyPressEvent(event);
}

QAccessible::Role VolumeRow::accessibleRole() const {
    return isScannable() ? QAccessible::Button : QAccessible::StaticText;
}

QString VolumeRow::accessibleLabel() const { return accessibleName(); }

QStringList VolumeRow::accessibleActionNames() const {
    QStringList names;
    if (isScannable()) names << QAccessibleActionInterface::pressAction();
    if (onEject_) names << ejectActionName(volume_);
    return names;
}

// Follows the same rules as the card's version, with the action name compared to the one that
// accessibleActionNames() hands out.
void VolumeRow::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction() && isScannable()) {
        if (onSelect_) onSelect_();
    } else if (onEject_ && action == ejectActionName(volume_)) {
        onEject_();
    }
}

QAccessible::State VolumeRow::accessibleState(QAccessible::State state) const {
    state.selectable = isScannable();
    state.selected = selected_;
    return state;
}

}  // namespace vantry
