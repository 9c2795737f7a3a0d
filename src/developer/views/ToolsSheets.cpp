/*
 * Builds the sheets and the bottom bar that lie over the page, keeping at most one of each. A show
 * call removes the previous widget of its kind, builds the new content under a parent on the page,
 * and calls place() before showing and raising it, so it first appears at its final geometry. The
 * members are QPointers, which turn null when Qt destroys the widget, so place() can test them at
 * any time.
 */
#include "developer/views/ToolsSheets.h"

#include "developer/views/BrewInstallPanel.h"
#include "developer/views/DeveloperTabParts.h"
#include "developer/views/ToolchainDetailView.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/PopoverBackground.h"
#include "ui/views/ProfileSheet.h"
#include "ui/views/SheetCloseButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr QSize kToolchainSheetSize{480, 580};

}  // namespace

ToolsSheets::ToolsSheets(QWidget& page, ToolsState& tools, DiskState& disk, std::string home,
                         BrewInstallPanel::CaskIcon caskIcon)
    : page_(page), tools_(tools), disk_(disk), home_(std::move(home)), caskIcon_(std::move(caskIcon)) {}

// Replaces the toolchain sheet, or just closes it when given no id. Opening one also closes the
// profile, but showProfile() leaves the toolchain sheet open and raises the profile above it.
void ToolsSheets::inspect(std::optional<std::string> toolId) {
    ChildSwap::retire(toolchain_);
    inspected_ = std::move(toolId);
    if (!inspected_) return;
    closeProfile();
    // ToolsSheets is no QObject and cannot be tracked itself, so the callback watches the page
    // instead. This relies on ToolsSheets living as long as the page.
    QPointer<QWidget> alive(&page_);
    auto close = [this, alive] {
        if (alive) inspect(std::nullopt);
    };
    auto* sheet = new PopoverBackground;
    sheet->setFixedSize(kToolchainSheetSize);
    QVBoxLayout* column = sheet->contentLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 12);
    bar->addStretch(1);
    bar->addWidget(makeSheetCloseButton(close));
    column->addLayout(bar);
    column->addWidget(scrolled(new ToolchainDetailView(tools_, disk_, *inspected_, home_)), 1);
    toolchain_ = new SheetScrim(sheet, close, &page_);
    place();
    toolchain_->show();
    toolchain_->raise();
}

void ToolsSheets::showProfile(ProfileData data) {
    closeProfile();
    QPointer<QWidget> alive(&page_);
    auto close = [this, alive] {
        if (alive) closeProfile();
    };
    auto* sheet = new ProfileSheet(std::move(data), close);
    sheet->setFixedSize(ProfileSheet::kSize);
    profile_ = new SheetScrim(sheet, close, &page_);
    place();
    profile_->show();
    profile_->raise();
}

// Hides at once but deletes later, because the call can come from a control inside the sheet that
// is still handling its click. Clearing the pointer makes a second call do nothing.
void ToolsSheets::closeProfile() {
    if (!profile_) return;
    profile_->hide();
    profile_->deleteLater();
    profile_ = nullptr;
}

void ToolsSheets::showInstall(bool shown) {
    ChildSwap::retire(install_);
    if (!shown) return;
    QPointer<QWidget> alive(&page_);
    auto close = [this, alive] {
        if (alive) showInstall(false);
    };
    auto* sheet = new PopoverBackground;
    sheet->setFixedSize(BrewInstallPanel::kSize);
    sheet->contentLayout()->addWidget(new BrewInstallPanel(tools_, close, caskIcon_));
    install_ = new SheetScrim(sheet, close, &page_);
    place();
    install_->show();
    install_->raise();
}

// The layout reparents `content` into the new bar, so it is destroyed together with that bar.
void ToolsSheets::setBulkBar(QWidget* content) {
    ChildSwap::retire(bulkBar_);
    if (!content) return;
    auto* bar = new FloatingActionBar(FloatingBarEmphasis::neutral, &page_);
    bar->contentLayout()->addWidget(content);
    bulkBar_ = bar;
    place();
    bar->show();
    bar->raise();
}

void ToolsSheets::place() {
    if (toolchain_) toolchain_->place();
    if (profile_) profile_->place();
    if (install_) install_->place();
    if (bulkBar_) {
        // Full width, flush with the bottom edge: a page 800 high and a bar 60 high put its top at
        // 740.
        const int height = bulkBar_->sizeHint().height();
        bulkBar_->setGeometry(0, page_.height() - height, page_.width(), height);
    }
}

}  // namespace vantry
