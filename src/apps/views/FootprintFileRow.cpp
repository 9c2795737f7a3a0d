#include "apps/views/FootprintFileRow.h"

#include "apps/FootprintSurfaceCategory.h"
#include "files/views/FileTreeGutter.h"
#include "files/views/FileTreeRow.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "ui/views/KitEnvironment.h"

#include <QHBoxLayout>

namespace vantry {

FootprintFileRow::FootprintFileRow(FootprintBreakdownItem item, int indent, bool isLast, bool selected,
                                   std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent), item_(std::move(item)) {
    FileTreeRow::Item row;
    row.title = title(item_.category);
    row.path = item_.path;
    row.symbol = symbolName(item_.category);
    row.sizeBytes = item_.sizeBytes;
    row.selected = selected;
    if (item_.privileged) {
        row.badge = tr(kAdminBadge);
        if (item_.outOfReach) {
            row.enabled = false;
            row.lockedHelp = tr(kOutOfReachHelp);
        } else if (!item_.helperAvailable) {
            row.enabled = false;
            row.lockedHelp = tr(kHelperOffHelp);
        }
    }
    FileTreeRow::Actions actions;
    actions.toggle = std::move(onToggle);
    actions.reveal = [this](const std::string& path) {
        AppServices* services = KitEnvironment::of(this).services;
        if (services && services->fileActions) services->fileActions->revealInFinder({path});
    };
    actions.copyText = [this](const std::string& path) {
        AppServices* services = KitEnvironment::of(this).services;
        if (services && services->fileActions) services->fileActions->copyToPasteboard(path);
    };

    const int inset = indent >= 1 ? static_cast<int>(FileTreeGutter::kLevel) : 0;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(inset, 0, 0, 0);
    layout->setSpacing(0);
    row_ = new FileTreeRow(std::move(row), std::move(actions), this);
    layout->addWidget(row_);
    if (indent >= 1) {
        gutter_ = FileTreeRow::gutter(1, false, isLast, this);
        gutter_->setGeometry(0, 0, inset + FileTreeRow::kPaddingX + 1, FileTreeRow::kHeight);
        gutter_->raise();
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(FileTreeRow::kHeight);
}

}  // namespace vantry
