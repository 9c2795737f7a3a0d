#include "apps/views/StartupListView.h"

#include "apps/services/AppsServicing.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppsPageParts.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "model/services/PowerState.h"
#include "platform/SettingsPane.h"
#include "ui/DesignTokens.h"
#include "ui/views/AppIcons.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionOptions.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/ToggleSwitch.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace vantry {

using namespace AppsPageParts;

namespace {

MiniChip* chip(const QString& text) { return new MiniChip(text, std::nullopt, tokens::inkMuted, tokens::surfaceFill); }

std::optional<std::string> pathOf(const BTMItem& item) { return item.appPath ? item.appPath : item.plistPath; }

}  // namespace

StartupListView::StartupListView(AppsState& apps, PowerState& power, PromptFactory unreadablePrompt, QWidget* parent)
    : CollectionPage(parent), apps_(apps), power_(power), prompt_(std::move(unreadablePrompt)) {
    browser()->setAccessibleName(tr("Apps that open at login"));
    connect(&apps_, &AppsState::startupItemsChanged, this, &StartupListView::rebuild);
    connect(&apps_, &AppsState::startupReadingChanged, this, &StartupListView::rebuild);
    connect(&apps_, &AppsState::startupWaitsChanged, this, &StartupListView::rebuild);
    connect(&apps_, &AppsState::startupFailuresChanged, this, &StartupListView::rebuild);
    connect(&apps_, &AppsState::installedChanged, this, &StartupListView::rebuild);
    connect(&power_, &PowerState::helperChanged, this, &StartupListView::rebuild);
    applyChrome();
    rebuild();
}

StartupReadState StartupListView::readState() const {
    return startupReadState(apps_.startupScanning(), apps_.startupScanned(), apps_.startupReadable(),
                            power_.helperApproved());
}

std::string StartupListView::headline() const { return startupHeadline(readState(), apps_.startupItems().size()); }

void StartupListView::setScope(StartupScope scope) {
    if (scope == scope_) return;
    scope_ = scope;
    rebuild();
}

void StartupListView::applyChrome() {
    PageChromeSlots toolbar;
    toolbar.actions = [this]() -> QWidget* {
        auto* group = new QWidget;
        auto* line = row(group, 6);
        scopeMenu_ = CollectionScopeMenu::of<StartupScope, BTMItem>(
            Binding<StartupScope>{[this] { return scope_; }, [this](StartupScope scope) { setScope(scope); }},
            apps_.startupItems());
        line->addWidget(scopeMenu_);
        rescan_ = new RescanButton(apps_.startupScanning(), tr("Rescan apps"), std::nullopt, "arrow.clockwise", [this] {
            if (AppServices* services = AppsPageParts::services(this); services && services->apps)
                services->apps->refresh();
        });
        line->addWidget(rescan_);
        return group;
    };
    pageChrome(this, tr(headline().c_str()).toStdString(), toolbar);
}

QString StartupListView::switchLabel(const BTMItem& item) {
    return tr("%1, open at startup").arg(QString::fromStdString(item.name));
}

QWidget* StartupListView::makeRow(const BTMItem& item, const std::vector<InstalledApp>& installed,
                                  std::function<void(const BTMItem&, bool)> setEnabled,
                                  const std::optional<std::string>& waiting,
                                  const std::optional<std::string>& failure) {
    auto* line = new QWidget;
    auto* layout = row(line, 12, {0, 8, 0, 8});
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::iconForBundle(item.name, item.bundleID, pathOf(item), installed).pixmap(30, 30));
    icon->setFixedSize(30, 30);
    layout->addWidget(icon);
    auto* texts = new QWidget;
    auto* stack = column(texts, 1);
    auto* top = new QWidget;
    auto* names = row(top, 8);
    auto* name = new KitText(QString::fromStdString(item.name), styleFont(TextStyle::headline), tokens::inkLabel);
    // One line: a name longer than the row (a word of 60 letters) ends in an ellipsis, its kind chip still beside it.
    name->setCut(TextCut::tail);
    names->addWidget(name);
    if (const std::string kind = kindLabel(item.kind); !kind.empty()) names->addWidget(chip(QObject::tr(kind.c_str())));
    if (item.childCount >= 1) names->addWidget(chip(QStringLiteral("+%1").arg(item.childCount)));
    // A state no switch changes, as systemctl says it ("masked").
    if (item.unitState) names->addWidget(chip(QString::fromStdString(*item.unitState)));
    names->addStretch();
    stack->addWidget(top);
    if (waiting) {
        auto* words = new KitText(QString::fromStdString(*waiting), styleFont(TextStyle::subheadline), tokens::inkMuted);
        words->setObjectName(QStringLiteral("switchWaiting"));
        words->setWraps(true);
        stack->addWidget(words);
    } else {
        auto* detail = new KitText(QString::fromStdString(item.subtitle()), tokens::mono11, tokens::inkMuted);
        detail->setElideMode(Qt::ElideMiddle);
        stack->addWidget(detail);
        if (failure) {
            auto* words = new KitText(QString::fromStdString(*failure), styleFont(TextStyle::subheadline), tokens::redText);
            words->setObjectName(QStringLiteral("switchFailure"));
            words->setWraps(true);
            stack->addWidget(words);
        }
    }
    layout->addWidget(texts, 1);
    layout->addSpacing(8);
    const bool enabled = item.enabled;
    auto* toggle = new ToggleSwitch(Binding<bool>{[enabled] { return enabled; },
                                                  [item, setEnabled](bool on) {
                                                      if (setEnabled) setEnabled(item, on);
                                                  }});
    toggle->setAccessibleName(switchLabel(item));
    if (const auto& said = waiting ? waiting : failure) toggle->setAccessibleDescription(QString::fromStdString(*said));
    layout->addWidget(toggle);
    return line;
}

namespace {

std::optional<std::string> saidFor(const BTMItem& item, const std::map<std::string, std::string>& said) {
    if (!item.plistPath) return std::nullopt;
    const auto found = said.find(*item.plistPath);
    if (found == said.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::optional<std::string> StartupListView::waitingOf(const BTMItem& item) const {
    return saidFor(item, apps_.startupWaits());
}

std::optional<std::string> StartupListView::failureOf(const BTMItem& item) const {
    return saidFor(item, apps_.startupFailures());
}

void StartupListView::setItemEnabled(const BTMItem& item, bool enabled) {
    if (AppServices* services = AppsPageParts::services(this); services && services->apps)
        services->apps->setBackgroundItem(item, enabled);
}

void StartupListView::fillMenu(const BTMItem& item, QMenu& menu) {
    if (auto path = pathOf(item)) {
        const std::string shown = *path;
        addRevealAction(menu, [this, shown] {
            if (AppServices* services = AppsPageParts::services(this); services && services->fileActions)
                services->fileActions->revealInFinder({shown});
        });
    }
    // The desktop's own startup panel, where this desktop has one.
    if (SettingsPaneOpener::shared().canOpen(SettingsPane::loginItems)) {
        menu.addAction(tr(kOpenSettings), this, [] { SettingsPaneOpener::shared().open(SettingsPane::loginItems); });
    }
}

void StartupListView::rebuild() {
    PageChrome::of(this)->setSubtitle(tr(headline().c_str()).toStdString());
    if (rescan_) rescan_->setScanning(apps_.startupScanning());
    if (scopeMenu_) applyChrome();
    const auto& all = apps_.startupItems();
    if (!all.empty()) {
        showBrowser();
        std::vector<CollectionSection<BTMItem>> sections;
        for (const StartupSection& section : startupSections(all, scope_)) {
            sections.push_back({QString::fromStdString(section.id), tr(section.title.c_str()),
                                tr(section.subtitle.c_str()), section.items});
        }
        CollectionItemViews<BTMItem, int> views;
        views.id = [](const BTMItem& item) { return QString::fromStdString(item.id); };
        views.rowLabel = [](const BTMItem& item) { return QString::fromStdString(item.name); };
        const auto installed = apps_.installed();
        QPointer<StartupListView> self(this);
        views.row = [installed, self](const BTMItem& item) -> QWidget* {
            return makeRow(
                item, installed,
                [self](const BTMItem& changed, bool on) {
                    if (self) self->setItemEnabled(changed, on);
                },
                self ? self->waitingOf(item) : std::nullopt, self ? self->failureOf(item) : std::nullopt);
        };
        views.cell = [](const BTMItem&) -> QWidget* { return new QWidget; };
        views.rowMenu = [this](const BTMItem& item, QMenu& menu) { fillMenu(item, menu); };
        browser()->setContent(std::move(sections), CollectionLayout::list, false, Binding<std::set<QString>>{},
                             std::move(views));
        return;
    }
    // Each read state has its own page, made again only when the state changes.
    const StartupReadState state = readState();
    showMessage(QString::number(static_cast<int>(state)), [this, state] { return emptyPage(state); });
}

QWidget* StartupListView::emptyPage(StartupReadState state) {
    emptyNote_.clear();
    auto* scroll = new ClearScrollArea;
    auto* content = new QWidget;
    auto* layout = column(content, 4, {24, 8, 24, 8});
    const bool unreadable =
        state == StartupReadState::unreadableHelperOff || state == StartupReadState::unreadableHelperSilent;
    if (unreadable && prompt_) {
        if (QWidget* prompt = prompt_(state)) layout->addWidget(prompt);
    } else {
        switch (state) {
            case StartupReadState::read: emptyNote_ = tr("Nothing runs at startup."); break;
            case StartupReadState::reading: emptyNote_ = tr("Reading startup items\u2026"); break;
            case StartupReadState::notReadYet: emptyNote_ = tr("Startup items haven't been read yet."); break;
            default: emptyNote_ = tr("This list couldn't be read"); break;
        }
        layout->addSpacing(8);
        for (KitText* text : SecondaryNoteText::make(emptyNote_)) layout->addWidget(text);
    }
    layout->addStretch();
    scroll->setWidget(content);
    return scroll;
}

}  // namespace vantry
