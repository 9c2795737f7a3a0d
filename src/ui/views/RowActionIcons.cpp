/*
 * Builds the strip of icon buttons of a list row and fades the strip as a whole when the pointer
 * enters or leaves the row. The constructor turns the listed actions into buttons; the row then
 * reports hover through setHovering, which moves one opacity kept by the strip's MotionEffect. A
 * strip without buttons never asks for that effect and answers from its hover flag alone.
 */
#include "ui/views/RowActionIcons.h"

#include "platform/Log.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/SymbolImage.h"

#include <QHBoxLayout>
#include <QPainter>

#include <set>

namespace vantry {

namespace {

constexpr VantryButtonStyle kIconStyle{999, true, true, 0};

}  // namespace

RowActionIconButton::RowActionIconButton(const RowAction& action, const QString& subject, QWidget* parent)
    : VantryButton(kIconStyle, parent), id_(action.id), symbol_(action.symbol), destructive_(action.isDestructive) {
    setFixedSize(kSide, kSide);
    setToolTip(action.help);
    setAccessibleName(tr("%1, %2").arg(action.title, subject));
    // The lambda keeps its own copy of the callback, so it does not depend on the action passed
    // in. Calling an empty std::function would throw, so a click without one does nothing.
    connect(this, &QAbstractButton::clicked, this, [run = action.run] {
        if (run) run();
    });
}

void RowActionIconButton::paintLabel(QPainter& painter, const QRectF& rect) {
    QRectF box(0, 0, kGlyph, kGlyph);
    box.moveCenter(rect.center());
    const ColorToken ink = destructive_ ? tokens::inkMuted : tokens::brand2;
    SymbolImage::paint(painter, box, symbol_, toQColor(KitEnvironment::of(this).color(ink)));
}

RowActionIcons::RowActionIcons(std::vector<RowAction> actions, bool isHovering, const QString& subject, QWidget* parent)
    : QWidget(parent), hovering_(isHovering) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    std::set<std::string> ids;
    for (const RowAction& action : actions) {
        // insert reports false for an id already seen: the ids a, b, a give two buttons, from the
        // first a and from b.
        if (!ids.insert(action.id).second) {
            Log("ui").error("The row action \"{}\" is listed twice; the later one is left out.", action.id);
            continue;
        }
        auto* button = new RowActionIconButton(action, subject, this);
        row->addWidget(button, 0, Qt::AlignVCenter);
        buttons_.push_back(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!buttons_.empty()) MotionEffect::on(this)->setLook({.opacity = hovering_ ? 1.0 : 0.0});
}

void RowActionIcons::setHovering(bool isHovering) {
    if (isHovering == hovering_) return;
    hovering_ = isHovering;
    // The flag is stored before this return, so iconOpacity follows the hover even with nothing to
    // fade.
    if (buttons_.empty()) return;
    const bool still = KitEnvironment::of(this).reduceMotion;
    MotionEffect::on(this)->animateTo({.opacity = hovering_ ? 1.0 : 0.0},
                                      still ? std::nullopt : std::optional<AnimationSpec>(tokens::hoverEase));
}

double RowActionIcons::iconOpacity() const {
    if (buttons_.empty()) return hovering_ ? 1 : 0;
    return MotionEffect::on(const_cast<RowActionIcons*>(this))->look().opacity;
}

}  // namespace vantry
