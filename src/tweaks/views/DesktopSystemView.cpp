#include "tweaks/views/DesktopSystemView.h"

#include "tweaks/views/SystemAttentionStrip.h"
#include "model/services/AppServices.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/services/DialogSettingsServicing.h"
#include "tweaks/services/DockSettingsServicing.h"
#include "tweaks/services/FinderSettingsServicing.h"
#include "tweaks/services/KeyboardSettingsServicing.h"
#include "tweaks/services/ScreenshotPipelineServicing.h"
#include "tweaks/services/SystemTweakServicing.h"
#include "tweaks/views/SystemFormParts.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChrome.h"

#include <QGuiApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vantry {

namespace W = SystemTweakWording;

namespace {

constexpr std::array kGroups{SystemGroup::screenshots, SystemGroup::finder, SystemGroup::dock, SystemGroup::keyboard,
                             SystemGroup::dialogs};

const char* groupSymbol(SystemGroup group) {
    switch (group) {
        case SystemGroup::screenshots: return "camera.viewfinder";
        case SystemGroup::finder: return "folder";
        case SystemGroup::dock: return "dock.rectangle";
        case SystemGroup::keyboard: return "keyboard";
        case SystemGroup::dialogs: return "macwindow";
    }
    return "keyboard";
}

}  // namespace

DesktopSystemView::DesktopSystemView(std::function<void(std::optional<SystemGroup>)> open, QWidget* parent)
    : QWidget(parent), open_(std::move(open)) {
    column_ = systemPageColumn(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) refresh();
    });
    rebuild();
}

std::size_t DesktopSystemView::ledgerCount() const {
    AppServices* services = KitEnvironment::of(this).services;
    if (!services || !services->systemTweaks) return 0;
    // What the desktop put back since is no longer Vantry's change.
    const auto entries = services->systemTweaks->entries();
    return static_cast<std::size_t>(
        std::ranges::count_if(entries, [](const PreferenceLedgerEntry& entry) { return !entry.putBackAt; }));
}

SystemNavigationRow* DesktopSystemView::groupRow(SystemGroup group) const {
    for (const auto& [shown, row] : groupRows_)
        if (shown == group) return row;
    return nullptr;
}

void DesktopSystemView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Back from a group or the ledger page: the count may have moved.
    rebuild();
    refresh();
}

void DesktopSystemView::rebuild() {
    const std::size_t changes = ledgerCount();
    pageChrome(this, W::systemSubtitle(changes), PageChromeSlots{});

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    // The strongest findings first, equal ones in the order found.
    auto findings = findings_;
    std::ranges::stable_sort(findings, std::greater{}, &SystemFinding::severity);
    QPointer<DesktopSystemView> self(this);
    // A finding opens its group's page, as the group's own row does.
    strip_ = new SystemAttentionStrip(findings, [self](SystemGroup group) {
        if (self && self->open_) self->open_(group);
    });
    column->addWidget(strip_);

    groupRows_.clear();
    auto* groups = new SystemFormSection(std::nullopt, std::nullopt);
    for (SystemGroup group : kGroups) {
        if (!groupsWithRows_.contains(group)) continue;
        const auto issues = static_cast<std::size_t>(
            std::ranges::count_if(findings, [group](const SystemFinding& finding) { return finding.group == group; }));
        auto status = W::issueCount(issues);
        auto* row = new SystemNavigationRow(groupSymbol(group), systemText(std::string(systemGroupLabel(group))),
                                            status ? std::optional(systemText(*status)) : std::nullopt, issues > 0);
        connect(row, &QAbstractButton::clicked, this, [self, group] {
            if (self && self->open_) self->open_(group);
        });
        groups->addRow(row);
        groupRows_.emplace_back(group, row);
    }
    if (groups->rowCount() > 0) {
        column->addWidget(groups);
    } else {
        delete groups;
    }

    auto* ledger = new SystemFormSection(std::nullopt, std::nullopt);
    auto status = W::changeCount(changes);
    ledgerRow_ = new SystemNavigationRow("clock.arrow.circlepath", systemText(W::ledgerTitle),
                                         status ? std::optional(systemText(*status)) : std::nullopt, false);
    connect(ledgerRow_, &QAbstractButton::clicked, this, [self] {
        if (self && self->open_) self->open_(std::nullopt);
    });
    ledger->addRow(ledgerRow_);
    column->addWidget(ledger);

    replaceInColumn(column_, content_, content);
}

void DesktopSystemView::refresh() {
    if (!KitEnvironment::of(this).services) return;
    runRefresh(QPointer<DesktopSystemView>(this));
}

QCoro::Task<> DesktopSystemView::runRefresh(QPointer<DesktopSystemView> self) {
    // The view, or the services it was given, may go while a read is awaited
    // (the window closing, the app quitting): each step asks for them again.
    auto services = [&self]() -> AppServices* { return self ? KitEnvironment::of(self).services : nullptr; };
    std::set<SystemGroup> groups;
    // A group is listed when its service has settings on this desktop.
    if (services() && services()->keyboardSettings) {
        auto keys = services()->keyboardSettings->availableKeys();
        if (!(co_await keys).empty()) groups.insert(SystemGroup::keyboard);
    }
    if (services() && services()->finderSettings) {
        auto keys = services()->finderSettings->availableKeys();
        if (!(co_await keys).empty()) groups.insert(SystemGroup::finder);
    }
    if (services() && services()->dockSettings) {
        auto keys = services()->dockSettings->availableKeys();
        if (!(co_await keys).empty()) groups.insert(SystemGroup::dock);
    }
    if (services() && services()->dialogSettings) {
        auto keys = services()->dialogSettings->availableKeys();
        if (!(co_await keys).empty()) groups.insert(SystemGroup::dialogs);
    }
    // The capture folder and its write time show on every desktop; only screenshots have findings,
    // from the settings and the folder as they are (no write is measured here).
    std::vector<SystemFinding> findings;
    if (services() && services()->screenshots) {
        groups.insert(SystemGroup::screenshots);
        auto keys = services()->screenshots->availableSettings();
        const ScreenshotSettingKeys available = co_await keys;
        if (!services() || !services()->screenshots) co_return;
        auto reading = services()->screenshots->configuration();
        ScreenshotFindingInput input;
        input.configuration = co_await reading;
        if (!services() || !services()->screenshots) co_return;
        auto resolving = services()->screenshots->destination(input.configuration);
        const ScreenshotDestination destination = co_await resolving;
        input.isUbiquitous = destination.isUbiquitous;
        input.itemCount = destination.fileCount;
        input.shadowSettingExists = available.shadow;
        for (const auto& finding : ScreenshotFinding::diagnose(input)) findings.push_back(systemFinding(finding));
    }
    if (!self) co_return;
    self->findings_ = std::move(findings);
    self->groupsWithRows_ = std::move(groups);
    self->rebuild();
    emit self->refreshed();
}

}  // namespace vantry
