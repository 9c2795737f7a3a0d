/*
 * Shows one developer tool: a header from the disk state, the list of its packages from the tools
 * state, and for some tools a field that installs a version. The view keeps no copy of the
 * packages. Each change of the package list, or of the item awaiting confirmation, runs rebuild(),
 * which makes a new list widget and puts it in the place of the old one. The rows hold no state
 * that must outlive them: their menus call back into the view, which hands the work to the
 * services and keeps the id being confirmed. The install row is built once and is only refreshed,
 * so typed text survives a rebuild of the list.
 */
#include "base/TextCase.h"
#include "developer/views/ToolchainDetailView.h"
#include "ui/views/ViewText.h"

#include "base/CountWording.h"
#include "developer/services/ToolsServicing.h"
#include "developer/services/ToolsState.h"
#include "developer/views/ToolsRows.h"
#include "disk/services/DiskState.h"
#include "model/InstalledApp.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/InlineConfirm.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/RowMenu.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"
#include "ui/views/RevealOffer.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vantry {

namespace {

// Wrapping lets the longer hints fit the width of the column instead of widening it.
KitText* note(const QString& text, double size = 12) {
    auto* label = new KitText(text, FontSpec{size}, Color(tokens::inkMuted));
    label->setWraps(true);
    return label;
}

}  // namespace

// Lays out the fixed parts first and the list last: rebuild() inserts the list at index 1, which
// is below the header only once the header has taken index 0. The final order is header, list,
// install holder, note, stretch.
ToolchainDetailView::ToolchainDetailView(ToolsState& tools, DiskState& disk, std::string toolId, std::string home,
                                         QWidget* parent)
    : QWidget(parent), tools_(tools), disk_(disk), toolId_(std::move(toolId)), home_(std::move(home)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(16);
    column_->addWidget(header());
    // The holder is added even for a tool without a prompt; it then stays empty, and installField_
    // and installButton_ stay null.
    installHolder_ = new QWidget;
    auto* holderLayout = new QVBoxLayout(installHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    if (installPrompt(toolId_)) holderLayout->addWidget(installRow());
    column_->addWidget(installHolder_);
    column_->addWidget(note(tr("Removable items are deleted or moved to the Trash where possible; otherwise the tool's own "
                               "uninstall runs (reinstallable)."),
                            11));
    // Takes up the spare height, so a short list stays at the top.
    column_->addStretch(1);
    rebuild();
    // The two signals are kept apart on purpose of effect: new packages replace the list, while a
    // busy change touches the install row alone and leaves the list widgets standing.
    connect(&tools_, &ToolsState::toolPackagesChanged, this, &ToolchainDetailView::rebuild);
    connect(&tools_, &ToolsState::busyChanged, this, &ToolchainDetailView::refreshInstallRow);
}

// Also decides whether a tool gets an install row at all, as the constructor builds one just when
// this returns a text. Supporting another version manager here therefore shows the field for it,
// and its id is then passed to installVersion().
std::optional<QString> ToolchainDetailView::installPrompt(const std::string& toolId) {
    if (toolId == "nvm") return tr("Install a Node version (e.g. 22 or 20.11.0)\u2026");
    if (toolId == "pyenv") return tr("Install a Python version (e.g. 3.12.2)\u2026");
    if (toolId == "rbenv") return tr("Install a Ruby version (e.g. 3.3.0)\u2026");
    if (toolId == "rustup") return tr("Install a toolchain (e.g. stable or 1.78)\u2026");
    return std::nullopt;
}

// Asks for the packages when the view is shown by the program. Spontaneous show events come from
// the window system, such as when a minimised window returns, and start no listing. The test is
// for the key, not for content: a tool whose entry is an empty list counts as listed and is not
// asked for again here.
void ToolchainDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || tools_.toolPackages().contains(toolId_)) return;
    if (AppServices* services = KitEnvironment::servicesOf(this); services && services->tools) services->tools->loadToolPackages(toolId_);
}

// Names the item whose row shows the inline question, or none with nullopt. Since there is one id,
// opening the question on a second item closes it on the first.
void ToolchainDetailView::setConfirmingRemove(std::optional<std::string> id) {
    if (id == confirmingRemove_) return;
    // Stored before the rebuild, because list() compares this id with each package to decide which
    // row gets the question.
    confirmingRemove_ = std::move(id);
    rebuild();
}

// Reads the disk state once, when the view is constructed; neither connected signal builds the
// header again. The size and the age shown are those of that moment.
QWidget* ToolchainDetailView::header() {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const DevToolEntry* entry = nullptr;
    for (const auto& tool : disk_.devTools()) {
        if (tool.id == toolId_) {
            entry = &tool;
            break;
        }
    }
    // An unknown tool still returns a widget, though a hidden one, so index 0 of the column stays
    // taken and the list keeps its position.
    if (!entry) {
        holder->hide();
        return holder;
    }
    row->addWidget(new IconTile(entry->symbol, Color(tokens::brand2), Color(tokens::brand2.at(0.12)), 36), 0,
                   Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    text->addWidget(new KitText(viewText(entry->name), FontSpec{15, FontWeight::bold}, Color(tokens::inkLabel)));
    // Joins detail, size and age with middle dots, in the form "detail · size · used age".
    text->addWidget(new KitText(viewText(entry->detail + " \u00B7 " + formatSizeGB(entry->sizeGB) + " \u00B7 used " +
                                   relativeAgeText(entry->lastUsed)),
                                FontSpec{12}, Color(tokens::inkMuted)));
    row->addLayout(text, 1);
    VantryButtonStyle style;
    auto* folder = new VantryButton(style);
    folder->setContent(new SymbolGlyph("folder", 14, Color(tokens::inkMuted)));
    folder->setToolTip(tr("Show in Files"));
    folder->setAccessibleName(tr("Show in Files"));
    // Copied because the click comes long after this method has returned, when the entry pointer
    // may no longer be good.
    const std::string path = entry->revealPath;
    connect(folder, &QAbstractButton::clicked, this, [this, path] { reveal(path); });
    offerReveal(*folder);
    row->addWidget(folder, 0, Qt::AlignVCenter);
    return holder;
}

// Makes the new list completely before the old one is touched. The first call, from the
// constructor, finds body_ null and inserts at index 1; later calls swap the new list in where the
// old one stood.
void ToolchainDetailView::rebuild() {
    QWidget* fresh = list();
    if (body_) {
        ChildSwap::replace(body_, fresh);
    } else {
        column_->insertWidget(1, fresh);
        body_ = fresh;
    }
    // Must follow the insertion: a widget that is shown while it has no parent opens as a window
    // of its own.
    fresh->show();
}

// Returns one of three bodies: a spinner, a hint that there is nothing to list, or the count with
// a panel of rows. The caller places the widget and shows it.
QWidget* ToolchainDetailView::list() {
    const auto found = tools_.toolPackages().find(toolId_);
    // Stands in when the tool has no entry yet, so that the code below need not tell "not listed"
    // from "listed but empty". It is declared outside the expression because packages refers to it
    // until the method ends.
    const std::vector<ToolPackage> empty;
    const auto& packages = found == tools_.toolPackages().end() ? empty : found->second;
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The spinner needs both conditions. Packages already known stay on show while a new listing
    // runs, so a reload does not blank the list.
    if (packages.empty() && tools_.toolPackagesLoading()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Spinner(Spinner::Size::small));
        row->addWidget(new KitText(tr("Listing\u2026"), FontSpec{12}, Color(tokens::inkMuted)));
        row->addStretch(1);
        column->addLayout(row);
        return holder;
    }
    if (packages.empty()) {
        column->addWidget(note(tr("Nothing to list here. Use Show in Files above to inspect it.")));
        return holder;
    }
    // The whole pattern is translated, not just the noun, so a language can bring its own plural
    // forms. One package gives "1 item", three give "3 items".
    column->addWidget(new SectionLabel(
        QString::fromStdString(formatCountMessage(tr("{count, plural, one {# item} other {# items}}").toStdString(),
                                                  static_cast<std::int64_t>(packages.size())))));
    auto* panel = new CardSurface(14, Color(tokens::surfacePanel));
    QVBoxLayout* rows = panel->contentLayout();
    rows->setContentsMargins(16, 0, 16, 0);
    rows->setSpacing(0);
    for (std::size_t index = 0; index < packages.size(); ++index) {
        const ToolPackage& package = packages[index];
        // Lines go between rows only: three packages get two lines, a single one gets none.
        if (index > 0) rows->addWidget(new Hairline);
        std::optional<std::string> busy;
        // Package marks are keyed by the package id in pkgBusy(), apart from the install mark,
        // which sits in busy() under "ver:" and the tool id.
        if (auto mark = tools_.pkgBusy().find(package.id); mark != tools_.pkgBusy().end()) busy = mark->second;
        // Comparing the optional with the id is false for every package while nothing awaits
        // confirmation.
        rows->addWidget(new ToolPackageRow(this, package, busy, confirmingRemove_ == package.id));
    }
    column->addWidget(panel);
    return holder;
}

// Call this only for a tool that has an install prompt, since the placeholder is dereferenced
// without a check. It builds the field inside a rounded capsule, with the button beside it.
QWidget* ToolchainDetailView::installRow() {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* capsule = new CardSurface(999, Color(tokens::surfaceFill));
    auto* inside = new QHBoxLayout;
    inside->setContentsMargins(8, 8, 8, 8);
    inside->setSpacing(4);
    inside->addWidget(new SymbolGlyph("plus.circle", 11, Color(tokens::inkMuted)));
    installField_ = new QLineEdit;
    installField_->setFrame(false);
    installField_->setPlaceholderText(*installPrompt(toolId_));
    QPalette palette = installField_->palette();
    // Lets the fill of the capsule show through the field, which would otherwise paint its own
    // background.
    palette.setColor(QPalette::Base, Qt::transparent);
    installField_->setPalette(palette);
    inside->addWidget(installField_, 1);
    capsule->contentLayout()->addLayout(inside);
    row->addWidget(capsule, 1);
    installButton_ = filledPill(tr("Install"), Color(tokens::brand2), 8,
                                    [this] { install(); });
    row->addWidget(installButton_);
    // Return and the button both end in install(), so the checks there hold for either way in.
    connect(installField_, &QLineEdit::returnPressed, this, &ToolchainDetailView::install);
    connect(installField_, &QLineEdit::textChanged, this, &ToolchainDetailView::refreshInstallRow);
    // Sets the starting state, which for an empty field is a disabled button. It has to come after
    // the button is in the row, because refreshInstallRow() reaches the layout through the
    // button's parent.
    refreshInstallRow();
    return holder;
}

// Brings the button and the busy label in line with the typed text and the state of the tool. It
// runs on each edit and each busy change. For nvm the mark looked up is "ver:nvm"; while it exists
// the button is hidden and its label takes the place.
void ToolchainDetailView::refreshInstallRow() {
    // Tools without an install row come through here too, as busyChanged is connected for all of
    // them.
    if (!installField_ || !installButton_) return;
    const auto mark = tools_.busy().find("ver:" + toolId_);
    const bool busy = mark != tools_.busy().end();
    installButton_->setVisible(!busy);
    installButton_->setEnabled(!typedText(installField_->text()).empty());
    // The previous label goes first on every call. Otherwise each key typed during an install
    // would add another label to the row.
    ChildSwap::retire(installBusy_);
    if (busy) {
        installBusy_ = busyRowLabel(mark->second);
        // The cast relies on installRow() putting the button straight into a horizontal layout;
        // moving the button into another kind of layout would break it.
        static_cast<QHBoxLayout*>(installButton_->parentWidget()->layout())->addWidget(installBusy_);
        installBusy_->show();
    }
}

// Repeats the checks that the button already reflects, because Return in the field arrives here
// even when the button is disabled or hidden.
void ToolchainDetailView::install() {
    if (!installField_) return;
    const std::string version = typedText(installField_->text());
    if (version.empty()) return;
    // Return while this tool's install runs starts nothing and keeps the text.
    if (tools_.busy().contains("ver:" + toolId_)) return;
    if (AppServices* services = KitEnvironment::servicesOf(this); services && services->tools)
        services->tools->installVersion(toolId_, version);
    // Emits textChanged, and through it refreshInstallRow() disables the button again.
    installField_->clear();
}

void ToolchainDetailView::upgrade(const ToolPackage& package) {
    if (AppServices* services = KitEnvironment::servicesOf(this); services && services->tools) services->tools->upgradeToolPackage(package);
}

// The row's "Remove" passes false for permanent and comes without a question; true comes from the
// inline confirmation.
void ToolchainDetailView::remove(const ToolPackage& package, bool permanent) {
    if (AppServices* services = KitEnvironment::servicesOf(this); services && services->tools)
        services->tools->removeToolPackage(package, permanent);
}

void ToolchainDetailView::reveal(const std::string& path) {
    if (AppServices* services = KitEnvironment::servicesOf(this); services && services->fileActions)
        services->fileActions->revealInFinder({path});
}

// Builds the whole row from the values given and never updates itself; a change of busy mark or
// confirmation reaches the screen through a new row. The parameter package has been moved from by
// the time the body runs, so everything below reads package_.
ToolPackageRow::ToolPackageRow(ToolchainDetailView* view, ToolPackage package, std::optional<std::string> busy,
                               bool confirming, QWidget* parent)
    : HoverHighlight(12, parent), package_(std::move(package)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* names = new QHBoxLayout;
    names->setSpacing(8);
    names->addWidget(new KitText(viewText(package_.name), FontSpec{13, FontWeight::semibold, FontDesign::monospaced},
                                 Color(tokens::inkLabel)));
    if (!package_.detail.empty()) {
        // The match is on the exact text "in use", which alone gets teal; another detail is muted.
        // The chip's background is the same ink at 12 percent.
        const Color ink = package_.detail == "in use" ? Color(tokens::teal) : Color(tokens::inkMuted);
        names->addWidget(new MiniChip(viewText(package_.detail), std::nullopt, ink, ink.opacity(0.12)));
    }
    if (package_.outdated) {
        names->addWidget(new MiniChip(tr("outdated"), std::nullopt, Color(tokens::amberText2), Color(tokens::amber.at(0.12))));
    }
    line->addLayout(names);
    line->addStretch(1);
    line->addSpacing(8);
    // Smaller sizes are left out: 0.004 GB shows no size, 0.01 GB does.
    if (package_.sizeGB >= 0.01) {
        line->addWidget(new KitText(viewText(formatSizeGB(package_.sizeGB)), FontSpec{13, FontWeight::bold}.monospacedDigits(),
                                    Color(tokens::inkLabel)));
    }
    // The menu actions outlive this constructor, so they hold a guarded pointer to the view and
    // their own copy of the package.
    QPointer<ToolchainDetailView> target(view);
    const ToolPackage shown = package_;
    if (busy) {
        line->addWidget(busyRowLabel(*busy));
    } else if (package_.outdated && package_.upgradeCommand) {
        pill_ = filledPill(tr("Update"), Color(tokens::greenSolid), 4, [target, shown] {
            if (target) target->upgrade(shown);
        });
        line->addWidget(pill_);
    }
    menu_ = new RowMenu;
    QMenu* menu = menu_->rowMenu();
    // Asks only for a command, not for outdated, so a package that is not marked outdated can have
    // "Update" in its menu without having the pill.
    if (package_.upgradeCommand) {
        menu->addAction(tr("Update"), [target, shown] {
            if (target) target->upgrade(shown);
        });
    }
    if (package_.reversible) {
        menu->addAction(tr("Remove"), [target, shown] {
            if (target) target->remove(shown, false);
        });
    }
    // Both wordings only open the inline question; nothing is removed until that is confirmed. A
    // reversible package has this entry besides "Remove", another package has this one alone.
    menu->addAction(package_.reversible ? tr("Delete permanently") : tr("Uninstall\u2026"), [target, shown] {
        if (target) target->setConfirmingRemove(shown.id);
    });
    if (package_.path) {
        menu->addSeparator();
        const std::string path = *package_.path;
        addRevealAction(*menu, [target, path] {
            if (target) target->reveal(path);
        });
    }
    menu_->setEnabled(!busy);
    line->addWidget(menu_);
    column->addLayout(line);
    // The first callback just closes the question. The second closes it and then removes the
    // package for good.
    if (confirming) {
        confirm_ = new InlineConfirm(
            tr("Remove %1? Reinstallable.").arg(viewText(package_.name)), tr("Remove"),
            [target] {
                if (target) target->setConfirmingRemove(std::nullopt);
            },
            [target, shown] {
                if (!target) return;
                // Cleared before the removal starts, so a list rebuilt while it runs does not
                // bring the question back.
                target->setConfirmingRemove(std::nullopt);
                target->remove(shown, true);
            });
        column->addWidget(confirm_);
    }
    setAccessibleName(viewText(package_.name));
}

// Finds an entry by its exact, translated text. The result is null when the row has no such entry,
// such as "Update" for a package without an upgrade command.
QAction* ToolPackageRow::action(const QString& text) const {
    for (QAction* action : menu_->rowMenu()->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

void ToolPackageRow::contextMenuEvent(QContextMenuEvent* event) {
    menu_->rowMenu()->popup(event->globalPos());
    // Accepting keeps the event from going on to the parent widget, which could answer with a menu
    // of its own.
    event->accept();
}

}  // namespace vantry
