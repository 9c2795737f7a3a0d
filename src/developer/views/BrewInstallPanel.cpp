#include "developer/views/BrewInstallPanel.h"

#include "base/TextCase.h"
#include "developer/services/ToolsServicing.h"
#include "developer/services/ToolsState.h"
#include "developer/views/ToolsRows.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SheetCloseButton.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr int kDebounceMs = 350;

QString trimmedQuery(const QString& text) {
    return QString::fromStdString(std::string(trimmedHorizontally(text.toStdString())));
}

}  // namespace

BrewInstallPanel::BrewInstallPanel(ToolsState& tools, std::function<void()> close, CaskIcon caskIcon, QWidget* parent)
    : QWidget(parent), tools_(tools), caskIcon_(std::move(caskIcon)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->addWidget(new KitText(tr("Install from Homebrew"), FontSpec{15, FontWeight::bold}, Color(tokens::inkLabel)));
    header->addStretch(1);
    header->addWidget(makeSheetCloseButton(std::move(close)));
    column->addLayout(header);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 16, 0);
    bar->setSpacing(8);
    auto* capsule = new CardSurface(999, Color(tokens::surfaceFill));
    auto* inside = new QHBoxLayout;
    inside->setContentsMargins(12, 8, 12, 8);
    inside->setSpacing(4);
    inside->addWidget(new SymbolGlyph("magnifyingglass", 12, Color(tokens::inkMuted)));
    field_ = new QLineEdit;
    field_->setFrame(false);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(palette);
    field_->setPlaceholderText(tr("Search formulae & casks\u2026"));
    inside->addWidget(field_, 1);
    searching_ = new Spinner(Spinner::Size::mini);
    searching_->setVisible(tools_.brewSearching());
    inside->addWidget(searching_, 0, Qt::AlignVCenter);
    capsule->contentLayout()->addLayout(inside);
    bar->addWidget(capsule, 1);
    search_ = filledPill(tr("Search"), Color(tokens::brand2), 8, [this] { runSearch(); });
    bar->addWidget(search_);
    column->addLayout(bar);

    auto* holder = new QWidget;
    results_ = new QVBoxLayout(holder);
    results_->setContentsMargins(16, 16, 16, 16);
    auto* area = new ClearScrollArea;
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->replaceContent(holder);
    column->addWidget(area, 1);

    debounce_.setSingleShot(true);
    debounce_.setInterval(kDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, &BrewInstallPanel::deliver);
    // Edits only: the text the field opens with is not sent.
    connect(field_, &QLineEdit::textEdited, this, [this] { debounce_.start(); });
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        search_->setEnabled(tools_.brewInstalled() && characterCount(trimmedQuery(text).toStdString()) >= 2);
    });
    connect(field_, &QLineEdit::returnPressed, this, &BrewInstallPanel::runSearch);
    connect(&tools_, &ToolsState::brewSearchChanged, this, &BrewInstallPanel::rebuildResults);
    connect(&tools_, &ToolsState::busyChanged, this, &BrewInstallPanel::rebuildResults);
    connect(&tools_, &ToolsState::brewChanged, this, &BrewInstallPanel::rebuildResults);
    rebuildResults();
}

void BrewInstallPanel::deliver() {
    const QString query = trimmedQuery(field_->text());
    if (query == lastSent_) return;
    lastSent_ = query;
    if (characterCount(query.toStdString()) < 2) {
        asked({});
        tools_.setBrewSearchResults({});
        return;
    }
    asked(query);
    if (AppServices* services = KitEnvironment::of(this).services; services && services->tools)
        services->tools->searchBrew(query.toStdString());
}

void BrewInstallPanel::runSearch() {
    if (!tools_.brewInstalled()) return;
    const QString query = trimmedQuery(field_->text());
    asked(characterCount(query.toStdString()) >= 2 ? query : QString());
    if (AppServices* services = KitEnvironment::of(this).services; services && services->tools)
        services->tools->searchBrew(field_->text().toStdString());
}

void BrewInstallPanel::asked(const QString& query) {
    const bool shownBefore = askedRan_ && !askedFor_.isEmpty();
    askedFor_ = query;
    askedRan_ = false;
    // A note of an earlier search's answer goes with it.
    if (shownBefore) rebuildResults();
}

QString BrewInstallPanel::note() const {
    if (!tools_.brewInstalled())
        return tr("Homebrew is not installed on this computer, so there is nothing to search or install from it.");
    if (tools_.brewSearching()) return tr("Searching\u2026");
    if (askedRan_ && !askedFor_.isEmpty())
        return tr("No formula or cask matches \u201C%1\u201D.").arg(askedFor_);
    return tr("Type at least 2 characters, then Search.");
}

void BrewInstallPanel::rebuildResults() {
    ChildSwap::retire(list_);
    searching_->setVisible(tools_.brewSearching());
    // The search asked for has run once the service says it is searching.
    if (tools_.brewSearching() && !askedFor_.isEmpty()) askedRan_ = true;
    const bool present = tools_.brewInstalled();
    field_->setEnabled(present);
    search_->setEnabled(present && characterCount(trimmedQuery(field_->text()).toStdString()) >= 2);
    const auto& names = present ? tools_.brewSearchResults() : std::vector<std::string>{};
    auto* fresh = new QWidget;
    auto* column = new QVBoxLayout(fresh);
    column->setContentsMargins(0, 0, 0, 0);
    if (names.empty()) {
        for (KitText* part : SecondaryNoteText::make(note())) column->addWidget(part);
    } else {
        auto* card = new GroupCard(false);
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (index > 0) card->addRow(new Hairline);
            const std::string& name = names[index];
            const bool cask = tools_.brewSearchCasks().contains(name);
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 8, 0, 8);
            line->setSpacing(12);
            if (cask && caskIcon_) {
                line->addWidget(caskIconLabel(caskIcon_(name), 28));
            } else {
                line->addWidget(new IconTile("mug", Color(tokens::inkBody), Color(tokens::surfaceTile), 28));
            }
            line->addWidget(new KitText(QString::fromStdString(name), FontSpec{13, FontWeight::semibold, FontDesign::monospaced},
                                        Color(tokens::inkLabel)));
            line->addWidget(new MiniChip(cask ? tr("cask") : tr("formula"), std::nullopt, Color(tokens::inkMuted),
                                         Color(tokens::surfaceFill)));
            line->addStretch(1);
            const BrewItem* installed = nullptr;
            for (const auto& item : tools_.brewItems()) {
                if (item.name == name) {
                    installed = &item;
                    break;
                }
            }
            if (auto busy = tools_.busy().find("brew:" + name); busy != tools_.busy().end()) {
                line->addWidget(busyRowLabel(busy->second));
            } else if (!installed) {
                line->addWidget(filledPill(tr("Install"), Color(tokens::brand2), 4, [this, name, cask] {
                    if (AppServices* services = KitEnvironment::of(this).services; services && services->tools)
                        services->tools->installBrew(name, cask);
                }));
            } else if (!installed->outdated) {
                line->addWidget(new KitText(tr("installed"), FontSpec{11, FontWeight::semibold}, Color(tokens::greenChipInk)));
            } else {
                const BrewItem item = *installed;
                line->addWidget(filledPill(tr("Update"), Color(tokens::greenSolid), 4, [this, item] {
                    if (AppServices* services = KitEnvironment::of(this).services; services && services->tools)
                        services->tools->upgradeBrew(item);
                }));
            }
            card->addRow(row);
        }
        column->addWidget(card);
    }
    column->addStretch(1);
    results_->addWidget(fresh);
    list_ = fresh;
    fresh->show();
}

}  // namespace vantry
