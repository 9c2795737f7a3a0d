/*
 * Opens a pop-up menu below the button on each click, whose reveal action hands the button's path
 * to the reveal callback.
 */
#include "files/views/QuickActionsButton.h"

#include "platform/qt/FileManagerReveal.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/RevealOffer.h"

#include <QMenu>

namespace vantry {

QuickActionsButton::QuickActionsButton(std::string path, const QString& title, QWidget* parent, Reveal reveal)
    : OutlineButton(title, tokens::inkLabel, {}, parent), path_(std::move(path)), reveal_(std::move(reveal)) {
    if (!reveal_) reveal_ = [](const std::string& shown) { revealInFileManager(shown); };
    connect(this, &QAbstractButton::clicked, this, &QuickActionsButton::present);
}

void QuickActionsButton::present() {
    if (path_.empty()) return;
    if (menu_) menu_->deleteLater();
    menu_ = new QMenu(this);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    // The action gets its own copies, so a setPath while the menu is open does not change what it
    // reveals.
    const std::string path = path_;
    const Reveal reveal = reveal_;
    addRevealAction(*menu_, [reveal, path] { reveal(path); });
    menu_->popup(mapToGlobal(QPoint(0, height() + kMenuGap)));
}

}  // namespace vantry
