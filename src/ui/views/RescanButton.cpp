/*
 * Builds a button whose icon and spinner share one fixed slot, with an optional caption beside it.
 * The swap of the two and the enabled state both happen in setScanning. The owner calls it when a
 * scan starts or ends, since a press only runs the action.
 */
#include "ui/views/RescanButton.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitText.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>

namespace vantry {

RescanButton::RescanButton(bool isScanning, const QString& help, std::optional<QString> label, std::string icon,
                           std::function<void()> action, QWidget* parent)
    : VantryButton({12, false, true, 2}, parent),
      scanning_(!isScanning),
      action_(std::move(action)),
      spinner_(new Spinner(Spinner::Size::small)),
      icon_(new SymbolGlyph(std::move(icon), pixelSize(TextStyle::callout), tokens::accentText)) {
    // The symbol and the spinner take turns in one box of the spinner's
    // size, outside any layout: a swap at every scan lays out nothing.
    const int side = Spinner::side(Spinner::Size::small);
    auto* slot = new QWidget;
    slot->setFixedSize(side, side);
    for (QWidget* glyph : {static_cast<QWidget*>(spinner_), static_cast<QWidget*>(icon_)}) {
        glyph->setParent(slot);
        glyph->setGeometry(0, 0, side, side);
    }
    setToolTip(help);
    setAccessibleName(help);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(kSpacing);
    row->addWidget(slot, 0, Qt::AlignVCenter);
    if (label) {
        caption_ = new KitText(*label, styleFont(TextStyle::callout, FontWeight::semibold), tokens::accentText);
        row->addWidget(caption_, 0, Qt::AlignVCenter);
    }
    setContent(content);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Holds even if the button is enabled from outside during a scan; an empty action is
        // skipped.
        if (!scanning_ && action_) action_();
    });
    setTint(tokens::accentText);
    // scanning_ began as the opposite of isScanning, so this call gets past the early return and
    // sets which glyph shows and whether the button is enabled.
    setScanning(isScanning);
}

void RescanButton::setScanning(bool isScanning) {
    // A repeated value returns before setEnabled, so it leaves alone an enabled state set by the
    // owner.
    if (isScanning == scanning_) return;
    scanning_ = isScanning;
    (scanning_ ? icon_ : static_cast<QWidget*>(spinner_))->hide();
    (scanning_ ? static_cast<QWidget*>(spinner_) : icon_)->show();
    setEnabled(!scanning_);
}

void RescanButton::setTint(const Color& tint) {
    icon_->setColor(tint);
    spinner_->setTint(tint);
    if (caption_) caption_->setColor(tint);
}

}  // namespace vantry
