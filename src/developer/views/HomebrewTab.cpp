#include "developer/views/HomebrewTab.h"

#include "ui/views/ViewText.h"
#include "ui/views/HairlinedRows.h"
#include "base/TextCase.h"
#include "developer/services/ToolsState.h"
#include "developer/views/PageHandle.h"
#include "developer/views/ToolsPageActions.h"
#include "developer/views/ToolsRows.h"
#include "ui/DesignTokens.h"
#include "ui/views/Checkbox.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/MiniChip.h"
#include "ui/views/RowMenu.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/VersionBump.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace vantry {

std::vector<BrewItem> HomebrewTab::shownItems(const std::vector<BrewItem>& items, const QString& filter) {
    const QString query = QString::fromStdString(std::string(trimmedHorizontally(filter.toStdString()))).toLower();
    if (query.isEmpty()) return items;
    std::vector<BrewItem> shown;
    std::copy_if(items.begin(), items.end(), std::back_inserter(shown),
                 [&](const BrewItem& item) { return viewText(item.name).toLower().contains(query); });
    return shown;
}

QWidget* HomebrewTab::make(ToolsPageActions* page, const ToolsState& tools, const QString& filter,
                           const std::set<std::string>& selected) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 4, 24, selected.empty() ? 24 : 84);
    column->setSpacing(16);
    const auto& items = tools.brewItems();
    const auto outdatedCount = std::count_if(items.begin(), items.end(), [](const BrewItem& i) { return i.outdated; });
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new KitText(QObject::tr("Homebrew"), FontSpec{22, FontWeight::bold}, Color(tokens::inkLabel)));
    // Without brew there is nothing to count: the note below says why.
    const bool absent = !tools.brewScanning() && !tools.brewInstalled();
    if (!absent) {
        header->addWidget(new KitText(QObject::tr("%1 installed \u00B7 %2 outdated").arg(items.size()).arg(outdatedCount),
                                      FontSpec{12}.monospacedDigits(), Color(tokens::inkMuted)));
    }
    header->addStretch(1);
    PageHandle<ToolsPageActions> target(page);
    if (outdatedCount > 0) {
        auto* all = new LinkButton(QObject::tr("Update all"), 12, FontWeight::semibold);
        all->setObjectName(QStringLiteral("updateAll"));
        QObject::connect(all, &QAbstractButton::clicked, all, [target] {
            if (target) target->updateAllBrew();
        });
        header->addWidget(all);
    }
    header->addWidget(filledPill(
        QObject::tr("Install"), Color(tokens::brand2), 4,
        [target] {
            if (target) target->showInstall(true);
        },
        "plus"));
    column->addLayout(header);

    if (items.empty()) {
        auto* holder = new QWidget;
        auto* notes = new QVBoxLayout(holder);
        notes->setContentsMargins(0, 8, 0, 8);
        const QString text = tools.brewScanning() ? QObject::tr("Reading formulae & casks\u2026")
                             : absent              ? QObject::tr("Homebrew isn't installed on this computer.")
                                                   : QObject::tr("Nothing installed via Homebrew.");
        const std::optional<QString> why =
            absent ? std::optional(QObject::tr("There is no brew on the search path, so this tab has no formulae or "
                                               "casks to list. What apt, flatpak and snap installed is on the "
                                               "Installed page."))
                   : std::nullopt;
        for (KitText* part : SecondaryNoteText::make(text, why)) notes->addWidget(part);
        column->addWidget(holder);
        column->addStretch(1);
        return body;
    }
    const auto shown = shownItems(items, filter);
    std::vector<BrewItem> outdated;
    std::vector<BrewItem> current;
    for (const auto& item : shown) (item.outdated ? outdated : current).push_back(item);
    auto section = [&](const QString& title, const std::vector<BrewItem>& members) {
        column->addWidget(new SectionLabel(title.arg(members.size())));
        column->addWidget(hairlinedCard(true, members, [&](const BrewItem& item) {
            auto busy = tools.busy().find(item.id);
            return new BrewRow(page, item, selected.contains(item.id), busy == tools.busy().end() ? nullptr : &busy->second);
        }));
    };
    if (!outdated.empty()) section(QObject::tr("OUTDATED \u00B7 %1"), outdated);
    section(QObject::tr("INSTALLED \u00B7 %1"), current);
    column->addStretch(1);
    return body;
}

QWidget* HomebrewTab::bulkBar(ToolsPageActions* page, const std::vector<BrewItem>& selected) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    row->addWidget(new KitText(QObject::tr("%1 selected").arg(selected.size()), FontSpec{13, FontWeight::semibold},
                               Color(tokens::inkLabel)));
    PageHandle<ToolsPageActions> target(page);
    auto* none = new LinkButton(QObject::tr("Deselect all"), 12, FontWeight::semibold);
    QObject::connect(none, &QAbstractButton::clicked, none, [target] {
        if (target) target->setSelectedBrew({});
    });
    row->addWidget(none);
    row->addStretch(1);
    if (std::any_of(selected.begin(), selected.end(), [](const BrewItem& i) { return i.outdated; })) {
        row->addWidget(filledPill(QObject::tr("Update selected"), Color(tokens::greenSolid), 4, [target] {
            if (target) target->updateSelectedBrew();
        }));
    }
    row->addWidget(filledPill(QObject::tr("Uninstall %1").arg(selected.size()), Color(tokens::redText), 8, [target] {
        if (target) target->askUninstallSelectedBrew();
    }));
    return bar;
}

BrewRow::BrewRow(ToolsPageActions* page, BrewItem item, bool selected, const std::string* busy, QWidget* parent)
    : HoverHighlight(12, parent), page_(page), item_(std::move(item)), selected_(selected) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    PageHandle<ToolsPageActions> target(page);
    const BrewItem shown = item_;
    auto* check = new Checkbox(selected_ ? CheckState::on : CheckState::off, [target, shown] {
        if (target) target->toggleBrewSelection(shown.id);
    });
    check->setAccessibleName(tr("Select %1").arg(viewText(item_.name)));
    row->addWidget(check, 0, Qt::AlignVCenter);
    if (item_.isCask) {
        row->addWidget(caskIconLabel(page->caskIcon(item_.name), 28), 0, Qt::AlignVCenter);
    } else {
        row->addWidget(new IconTile("mug", Color(tokens::inkBody), Color(tokens::surfaceTile), 28), 0, Qt::AlignVCenter);
    }
    row->addWidget(new KitText(viewText(item_.name), FontSpec{13, FontWeight::semibold, FontDesign::monospaced}, Color(tokens::inkLabel)),
                   0, Qt::AlignVCenter);
    if (item_.outdated) {
        row->addWidget(new VersionBump(viewText(item_.version), viewText(item_.latest)), 0, Qt::AlignVCenter);
    } else {
        row->addWidget(new KitText(viewText(item_.version), FontSpec{11, FontWeight::regular, FontDesign::monospaced}, Color(tokens::inkMuted)),
                       0, Qt::AlignVCenter);
    }
    row->addWidget(new MiniChip(item_.isCask ? tr("cask") : tr("formula"), std::nullopt, Color(tokens::inkMuted),
                                Color(tokens::surfaceFill)),
                   0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addSpacing(8);
    if (busy) {
        row->addWidget(busyRowLabel(*busy), 0, Qt::AlignVCenter);
        return;
    }
    if (item_.outdated) {
        pill_ = filledPill(tr("Update"), Color(tokens::greenSolid), 4, [target, shown] {
            if (target) target->upgradeBrewItem(shown);
        });
        row->addWidget(pill_, 0, Qt::AlignVCenter);
    }
    menu_ = new RowMenu;
    if (item_.outdated) {
        menu_->rowMenu()->addAction(tr("Update"), [target, shown] {
            if (target) target->upgradeBrewItem(shown);
        });
    }
    menu_->rowMenu()->addAction(tr("Remove"), [target, shown] {
        if (target) target->askRemoveBrew(shown);
    });
    row->addWidget(menu_, 0, Qt::AlignVCenter);
}

void BrewRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && page_)
        page_->toggleBrewSelection(item_.id);
    HoverHighlight::mouseReleaseEvent(event);
}

void BrewRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && page_) page_->showProfile(page_->brewProfile(item_));
    HoverHighlight::mouseDoubleClickEvent(event);
}

void BrewRow::paintEvent(QPaintEvent* event) {
    if (selected_) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, toQColor(KitEnvironment::of(this).color(tokens::brand2.at(0.12))));
    }
    HoverHighlight::paintEvent(event);
}

}  // namespace vantry
