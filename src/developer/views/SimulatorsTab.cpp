#include "developer/views/SimulatorsTab.h"

#include "base/CountWording.h"
#include "developer/views/DeveloperTabParts.h"
#include "ui/views/HairlinedRows.h"
#include "developer/SimulatorInventory.h"
#include "developer/services/ToolsState.h"
#include "developer/views/PageHandle.h"
#include "developer/views/ToolsPageActions.h"
#include "developer/views/ToolsRows.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PlainToolTip.h"
#include "ui/views/RowMenu.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

bool booted(const SimDevice& device) { return QString::fromStdString(device.state).toLower() == "booted"; }

}  // namespace

QWidget* SimulatorsTab::make(ToolsPageActions* page, const ToolsState& tools) {
    auto* body = new QWidget;
    auto* column = tabColumn(body);
    const auto& devices = tools.simDevices();
    const auto unavailable = std::count_if(devices.begin(), devices.end(), [](const SimDevice& d) { return !d.available; });

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new KitText(QObject::tr("Simulators"), FontSpec{22, FontWeight::bold}, Color(tokens::inkLabel)));
    QString counts = QString::fromStdString(formatCountMessage(
                         QObject::tr("{count, plural, one {# device} other {# devices}}").toStdString(),
                         static_cast<std::int64_t>(devices.size()))) +
                     QStringLiteral(" \u00B7 ") +
                     QString::fromStdString(formatCountMessage(
                         QObject::tr("{count, plural, one {# runtime} other {# runtimes}}").toStdString(),
                         static_cast<std::int64_t>(tools.simRuntimes().size())));
    if (tools.simSizeGB() >= 0.05) counts += " \u00B7 " + qs(formatSizeGB(tools.simSizeGB()));
    header->addWidget(new KitText(counts, FontSpec{12}.monospacedDigits(), Color(tokens::inkMuted)));
    header->addStretch(1);
    PageHandle<ToolsPageActions> target(page);
    if (unavailable > 0) {
        auto* remove = new LinkButton(QObject::tr("Delete unavailable"), 12, FontWeight::semibold);
        remove->setObjectName(QStringLiteral("deleteUnavailable"));
        const int count = static_cast<int>(unavailable);
        QObject::connect(remove, &QAbstractButton::clicked, remove, [target, count] {
            if (target) target->askDeleteUnavailableSimulators(count);
        });
        header->addWidget(remove);
    }
    column->addLayout(header);

    if (unavailable > 0) {
        auto* box = new CardSurface(12, Color(tokens::amber.at(0.12)));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(8);
        row->addWidget(new SymbolGlyph("exclamationmark.triangle", 12, Color(tokens::amberText2)), 0, Qt::AlignTop);
        auto* text = new KitText(QObject::tr("%1 devices can't run \u2014 the iOS runtime they need is no longer installed. "
                                             "They're safe to delete; their data stays on disk until you do.")
                                     .arg(unavailable),
                                 FontSpec{11}, Color(tokens::inkMuted));
        text->setWraps(true);
        row->addWidget(text, 1);
        box->contentLayout()->addLayout(row);
        column->addWidget(box);
    }

    if (devices.empty()) {
        column->addWidget(tabNote(tools.simScanning()
                                      ? QObject::tr("Reading simulators\u2026")
                                      : QObject::tr("No simulators found (Xcode / Command Line Tools needed).")));
    } else {
        for (auto& [runtime, members] : SimulatorInventory::groupByRuntime(devices)) {
            std::stable_sort(members.begin(), members.end(), [](const SimDevice& a, const SimDevice& b) { return a.name < b.name; });
            auto* group = new QVBoxLayout;
            group->setSpacing(8);
            group->addWidget(new SectionLabel(qs(runtime) + " \u00B7 " + QString::number(members.size())));
            group->addWidget(hairlinedCard(true, members, [&](const SimDevice& device) {
                auto busy = tools.busy().find(device.id);
                return new SimulatorRow(page, device, busy == tools.busy().end() ? nullptr : &busy->second);
            }));
            column->addLayout(group);
        }
    }
    auto* footer = new KitText(QObject::tr("Installed simulator devices & runtimes (xcrun simctl). 'Delete unavailable' clears "
                                           "sims whose runtime is gone \u2014 often a multi-GB reclaim from "
                                           "~/Library/Developer/CoreSimulator."),
                               FontSpec{11}, Color(tokens::inkMuted));
    footer->setWraps(true);
    column->addWidget(footer);
    column->addStretch(1);
    return body;
}

SimulatorRow::SimulatorRow(ToolsPageActions* page, SimDevice device, const std::string* busy, QWidget* parent)
    : QWidget(parent), device_(std::move(device)) {
    auto* row = tabRowLayout(this);
    const bool on = booted(device_);
    row->addWidget(new IconTile("iphone", on ? Color(tokens::greenChipInk) : Color(tokens::inkBody), Color(tokens::surfaceTile), 28),
                   0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(new KitText(qs(device_.name), FontSpec{13, FontWeight::semibold}, Color(tokens::inkLabel)));
    if (on) title->addWidget(new MiniChip(tr("booted"), std::nullopt, Color(tokens::greenChipInk), Color(tokens::greenAccent.at(0.12))));
    if (!device_.available) {
        auto* chip = new MiniChip(tr("unavailable"), std::nullopt, Color(tokens::amberText2), Color(tokens::amber.at(0.12)));
        chip->setToolTip(tr("This device's iOS runtime is no longer installed, so it can't boot. Safe to delete."));
        PlainToolTip::install(chip);
        title->addWidget(chip);
    }
    title->addStretch(1);
    text->addLayout(title);
    text->addWidget(new KitText(qs(device_.runtime), FontSpec{10, FontWeight::regular, FontDesign::monospaced}, Color(tokens::inkMuted)));
    if (closeRowText(row, text, busy)) return;
    PageHandle<ToolsPageActions> target(page);
    const SimDevice shown = device_;
    menu_ = new RowMenu;
    menu_->rowMenu()->addAction(tr("Delete"), [target, shown] {
        if (target) target->askDeleteSimulator(shown);
    });
    menu_->rowMenu()->addAction(tr("Copy UDID"), [target, shown] {
        if (target) target->copyText(shown.id);
    });
    row->addWidget(menu_, 0, Qt::AlignVCenter);
}

}  // namespace vantry
