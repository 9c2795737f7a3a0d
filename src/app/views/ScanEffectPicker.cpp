/*
 * Offers the scan effects as a row of preview tiles and reports a click through the `choose`
 * callback. A click changes neither the picker's selection nor the tile's look; both change when
 * the caller answers with setSelection(). That call doesn't invoke `choose`, so storing a choice
 * and passing it back can't loop.
 */
#include "app/views/ScanEffectPicker.h"

#include "base/RawEnum.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/DiskArtwork.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ScanFrameArtwork.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

constexpr double kRadius = 18;
constexpr double kPreviewScale = 1.7;

}  // namespace

QString ScanEffectTile::title(ScanEffect effect) {
    switch (effect) {
        case ScanEffect::automatic: return tr("Automatic");
        case ScanEffect::light: return tr("Light");
        case ScanEffect::dark: return tr("Dark");
        case ScanEffect::off: return tr("Off");
    }
    return {};
}

// The button is checkable so that its checked state can mirror the selection, while the empty
// nextCheckState() keeps a click from toggling it.
ScanEffectTile::ScanEffectTile(ScanEffect effect, bool selected, double subjectEdge, QWidget* parent)
    : QAbstractButton(parent), effect_(effect), selected_(selected) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title(effect));
    setCheckable(true);
    setChecked(selected);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(8);
    preview_ = new ScanFrameArtwork(subjectEdge, tokens::brand2, tokens::brand1, true, new DiskArtwork(subjectEdge));
    // This preview shows its own effect, whatever the setting.
    KitEnvironment::setOverrides(preview_, EnvironmentOverrides{.scanEffect = effect});
    // The preview, its frame and the name let the mouse through, so a click anywhere on the tile
    // lands on the button itself.
    preview_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* frame = new QWidget;
    // The frame is larger than the disk to leave room around it: a subject edge of 40 gives a side
    // of 68.
    const int side = static_cast<int>(std::round(kPreviewScale * subjectEdge));
    frame->setFixedSize(side, side);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* centred = new QVBoxLayout(frame);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(preview_, 0, Qt::AlignCenter);
    column->addWidget(frame, 0, Qt::AlignHCenter);
    name_ = new KitText(title(effect), styleFont(TextStyle::callout), tokens::inkMuted);
    name_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(name_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Sets the name's weight and colour for the starting state, so it has to come after name_ is
    // created.
    setSelected(selected);
}

// Keeps selected_, which painting reads, and the button's checked state in step; change the
// selection through here rather than with setChecked().
void ScanEffectTile::setSelected(bool selected) {
    selected_ = selected;
    setChecked(selected);
    name_->setFontSpec(styleFont(TextStyle::callout, selected ? FontWeight::semibold : FontWeight::regular));
    name_->setColor(selected ? tokens::inkLabel : tokens::inkMuted);
    update();
}

void ScanEffectTile::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(rect());
    painter.fillPath(ContinuousShape::roundedRect(tile, kRadius),
                     toQColor(environment.color(selected_ ? tokens::brand2.at(0.08) : tokens::surfaceFill.at(0.35))));
    if (selected_) {
        painter.strokePath(ContinuousShape::insetRoundedRect(tile, kRadius, 2),
                           QPen(toQColor(environment.color(tokens::brand2)), 2));
    } else {
        painter.strokePath(ContinuousShape::insetRoundedRect(tile, kRadius, 1),
                           QPen(toQColor(environment.color(tokens::hairline.at(0.6))), 1));
    }
}

ScanEffectPicker::ScanEffectPicker(ScanEffect selection, std::function<void(ScanEffect)> choose, double subjectEdge,
                                   QWidget* parent)
    : QWidget(parent), selection_(selection) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (ScanEffect effect : allCases<ScanEffect>()) {
        auto* tile = new ScanEffectTile(effect, effect == selection, subjectEdge);
        // Each connection holds its own copy of `choose`; an empty function makes clicks do
        // nothing.
        connect(tile, &QAbstractButton::clicked, this, [choose, effect] {
            if (choose) choose(effect);
        });
        row->addWidget(tile, 1);
        // Tiles are stored by the effect's numeric value, so the values must run from 0 to 3 to
        // fit the array. tile() relies on the same rule and does no range check.
        tiles_[static_cast<std::size_t>(effect)] = tile;
    }
}

void ScanEffectPicker::setSelection(ScanEffect selection) {
    selection_ = selection;
    for (auto* tile : tiles_) tile->setSelected(tile->effect() == selection);
}

ScanEffectTile* ScanEffectPicker::tile(ScanEffect effect) const { return tiles_[static_cast<std::size_t>(effect)]; }

}  // namespace vantry
