/*
 * Builds the rows for runtimes and global packages, along with small parts that other developer
 * views share, such as the busy label and the filled pill. A row keeps a copy of its item and
 * turns clicks and menu choices into calls on the page, after checking that the page is there. The
 * runtime row is laid out once. The global row keeps its name and version but replaces its
 * trailing controls whenever its busy label changes.
 */
#include "developer/views/ToolsRows.h"

#include "developer/views/DeveloperTabParts.h"
#include "developer/views/PageHandle.h"
#include "developer/views/ToolsPageActions.h"
#include "ui/views/ViewText.h"
#include "ui/DesignTokens.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/TintPillButton.h"
#include "ui/views/PlainToolTip.h"
#include "ui/views/RowMenu.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VersionBump.h"
#include "ui/views/RevealOffer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <QVBoxLayout>

namespace vantry {

Color toolColor(const ToolColour& colour) {
    switch (colour.kind) {
        case ToolColour::Kind::rgb: return Color(Rgba{colour.red, colour.green, colour.blue, 1});
        case ToolColour::Kind::systemGray: return Color(tokens::inkMuted);
        case ToolColour::Kind::brand2: return Color(tokens::brand2);
    }
    // Reached only if kind holds a value outside the enumeration; it falls back to the brand
    // colour.
    return Color(tokens::brand2);
}

// Adds the ellipsis itself, so pass the label without one: "Updating" is shown as "Updating…". The
// widget returned has no parent until the caller puts it in a layout.
QWidget* busyRowLabel(const std::string& label) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new Spinner(Spinner::Size::mini), 0, Qt::AlignVCenter);
    row->addWidget(new KitText(viewText(label) + QStringLiteral("\u2026"), FontSpec{11, FontWeight::semibold},
                               Color(tokens::inkMuted)),
                   0, Qt::AlignVCenter);
    return holder;
}

QWidget* caskIconLabel(const QIcon& icon, int side) {
    auto* label = new QLabel;
    label->setPixmap(icon.pixmap(side, side));
    // An icon may yield a pixmap smaller than asked for. The fixed size keeps the text beside it
    // aligned from row to row.
    label->setFixedSize(side, side);
    return label;
}

// Ends the text part of a row and reports whether a busy label was added, so the caller can tell
// if the space for controls is taken. A null busy means idle and returns false.
bool closeRowText(QHBoxLayout* row, QVBoxLayout* text, const std::string* busy) {
    row->addLayout(text, 1);
    row->addSpacing(8);
    if (!busy) return false;
    row->addWidget(busyRowLabel(*busy), 0, Qt::AlignVCenter);
    return true;
}

// The click calls action without testing it, so it must not be empty. The function is stored in
// the pill's own connection and goes away with the pill.
VantryButton* filledPill(const QString& title, const Color& tint, double verticalPadding, std::function<void()> action,
                         std::optional<std::string> symbol) {
    auto* pill = new TintPillButton(title, std::move(symbol), tint,
                                    TintPillButton::Look{FontSpec{12, FontWeight::semibold}, 12, verticalPadding, 1, 0,
                                                         Color(tokens::white), false});
    QObject::connect(pill, &QAbstractButton::clicked, pill, [action = std::move(action)] { action(); });
    return pill;
}

// Compares the texts, not the order of versions: 1.2.0 with a latest of 1.3.0 is an update, equal
// texts are not. A missing or empty latest means no update is known. The optional is tested first,
// and callers may dereference latest once this returns true.
bool hasUpdate(const GlobalPackage& package) {
    return package.latest && !package.latest->empty() && *package.latest != package.version;
}

RuntimeRow::RuntimeRow(ToolsPageActions* page, RuntimeInfo runtime, QWidget* parent)
    : HoverHighlight(12, parent), page_(page), runtime_(std::move(runtime)) {
    auto* row = tabRowLayout(this);
    const Color tint = toolColor(runtimeColor(runtime_.id));
    row->addWidget(new IconTile(runtime_.symbol, tint, tint.opacity(0.14), 32), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(1);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(new KitText(viewText(runtime_.name), FontSpec{13, FontWeight::semibold}, Color(tokens::inkLabel)));
    // A lone dash stands for an unknown version, so no version label is made for it.
    if (runtime_.version != "\u2014") {
        title->addWidget(new KitText(viewText(runtime_.version), FontSpec{12, FontWeight::regular, FontDesign::monospaced},
                                     Color(tokens::inkMuted)));
    }
    title->addWidget(new MiniChip(viewText(runtime_.source), std::nullopt, Color(tokens::inkMuted), Color(tokens::surfaceFill)));
    title->addStretch(1);
    text->addLayout(title);
    // Without a page the path is shown in full, as shortening it is the page's job.
    auto* path = new KitText(viewText(page ? page->abbreviated(runtime_.path) : runtime_.path),
                             FontSpec{10, FontWeight::regular, FontDesign::monospaced}, Color(tokens::inkMuted));
    // Cutting in the middle keeps both the start of the path and the name at its end readable.
    path->setElideMode(Qt::ElideMiddle);
    text->addWidget(path);
    row->addLayout(text, 1);
    row->addSpacing(8);
    row->addWidget(new SymbolGlyph("chevron.right", 10, Color(tokens::inkMuted)), 0, Qt::AlignVCenter);

    // Changes only the tooltip and the accessible description; the click calls openRuntime()
    // either way, and the page decides what opens.
    const bool managed = runtime_.managerToolId.has_value();
    setToolTip(managed ? tr("Manage versions \u00B7 double-click for the full profile") : tr("Full profile"));
    PlainToolTip::install(this);
    setAccessibleName(viewText(runtime_.name + " " + runtime_.version + ", " + runtime_.source));
    setAccessibleDescription(managed ? tr("Opens its installed versions") : tr("Opens its full profile"));

    menu_ = new RowMenu(this);
    // The button itself is never on show in this row; its menu is opened by the context menu
    // event.
    menu_->hide();
    PageHandle<ToolsPageActions> target(page);
    const RuntimeInfo shown = runtime_;
    menu_->rowMenu()->addAction(tr("Full profile"), [target, shown] {
        if (target) target->openRuntimeProfile(shown);
    });
    addRevealAction(*menu_->rowMenu(), [target, shown] {
        if (target) target->revealPath(shown.path);
    });
    if (runtime_.source == "Homebrew") {
        menu_->rowMenu()->addAction(tr("Manage in Homebrew"), [target] {
            if (target) target->setTab(ToolsSubTab::homebrew);
        });
    }

    // The click waits for the double-click time, so a double click opens one sheet.
    click_.setSingleShot(true);
    // Reads runtime_ when the time has run out, and as this row is the connection's context, a row
    // destroyed before then makes no call.
    connect(&click_, &QTimer::timeout, this, [this] {
        if (page_) page_->openRuntime(runtime_);
    });
}

QAction* RuntimeRow::action(const QString& text) const { return rowMenuAction(menu_, text); }

// Pressing on the row and letting go outside it starts nothing. A release while the timer already
// runs does not start the wait again.
void RuntimeRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !click_.isActive()) {
        click_.start(QApplication::styleHints()->mouseDoubleClickInterval());
    }
    HoverHighlight::mouseReleaseEvent(event);
}

void RuntimeRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        click_.stop();
        if (page_) page_->openRuntimeProfile(runtime_);
    }
    HoverHighlight::mouseDoubleClickEvent(event);
}

void RuntimeRow::contextMenuEvent(QContextMenuEvent* event) {
    menu_->rowMenu()->popup(event->globalPos());
    event->accept();
}

// The trailing layout has to exist before buildTrailing() fills it, so that call comes last.
GlobalRow::GlobalRow(ToolsPageActions* page, GlobalPackage package, QWidget* parent)
    : HoverHighlight(12, parent), page_(page), package_(std::move(package)) {
    auto* row = tabRowLayout(this);
    row->addWidget(new IconTile("terminal", Color(tokens::inkBody), Color(tokens::surfaceTile), 28), 0, Qt::AlignVCenter);
    auto* name = new KitText(viewText(package_.name), FontSpec{13, FontWeight::semibold, FontDesign::monospaced},
                             Color(tokens::inkLabel));
    name->setElideMode(Qt::ElideRight);
    row->addWidget(name, 0, Qt::AlignVCenter);
    if (hasUpdate(package_)) {
        // Dereferencing latest is sound here because hasUpdate() has just found it set and not
        // empty.
        row->addWidget(new VersionBump(viewText(package_.version), viewText(*package_.latest)), 0, Qt::AlignVCenter);
    } else {
        row->addWidget(new KitText(viewText(package_.version), FontSpec{11, FontWeight::regular, FontDesign::monospaced},
                                   Color(tokens::inkMuted)),
                       0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    row->addSpacing(8);
    trailing_ = new QHBoxLayout;
    trailing_->setSpacing(8);
    row->addLayout(trailing_);
    setAccessibleName(viewText(package_.name));
    buildTrailing();
}

QAction* GlobalRow::action(const QString& text) const { return rowMenuAction(menu_, text); }

// An empty label means idle. Setting the same label again returns early, so repeated updates do
// not tear down the controls and restart the spinner.
void GlobalRow::setBusyLabel(const std::string& label) {
    if (label == busy_) return;
    busy_ = label;
    buildTrailing();
}

// Replaces the controls at the end of the row: the busy label alone while there is one, otherwise
// an optional "Update" pill and the menu. While the row is busy, menu_ and pill_ are null.
void GlobalRow::buildTrailing() {
    for (QWidget* old : std::initializer_list<QWidget*>{menu_, pill_, busyLabel_}) {
        if (!old) continue;
        trailing_->removeWidget(old);
        old->hide();
        // Deletion is deferred because this can run inside a click on the very pill being removed,
        // when the update it starts sets a busy label. Until then the old widget still exists, so
        // it is taken out of the layout and hidden first.
        old->deleteLater();
    }
    menu_ = nullptr;
    pill_ = nullptr;
    busyLabel_ = nullptr;
    if (!busy_.empty()) {
        busyLabel_ = busyRowLabel(busy_);
        trailing_->addWidget(busyLabel_, 0, Qt::AlignVCenter);
        busyLabel_->show();
        return;
    }
    PageHandle<ToolsPageActions> target(page_);
    // The callbacks keep their own copy, so they need nothing from the row when they run.
    const GlobalPackage shown = package_;
    // The same test guards the pill and the menu entry, so the two appear together.
    if (hasUpdate(package_)) {
        pill_ = filledPill(tr("Update"), Color(tokens::greenSolid), 4, [target, shown] {
            if (target) target->updateGlobal(shown);
        });
        trailing_->addWidget(pill_, 0, Qt::AlignVCenter);
        pill_->show();
    }
    menu_ = new RowMenu;
    QMenu* menu = menu_->rowMenu();
    menu->addAction(tr("Full profile"), [target, shown] {
        if (target) target->openGlobalProfile(shown);
    });
    if (hasUpdate(package_)) {
        menu->addAction(tr("Update"), [target, shown] {
            if (target) target->updateGlobal(shown);
        });
    }
    // A name the app won't build a command from offers no uninstall at all.
    if (!package_.uninstall.empty()) {
        menu->addAction(tr("Copy uninstall command"), [target, shown] {
            if (target) target->copyText(shown.uninstall);
        });
        menu->addSeparator();
        menu->addAction(tr("Uninstall"), [target, shown] {
            if (target) target->askUninstallGlobal(shown);
        });
    }
    trailing_->addWidget(menu_, 0, Qt::AlignVCenter);
    menu_->show();
}

void GlobalRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && page_) page_->openGlobalProfile(package_);
    HoverHighlight::mouseDoubleClickEvent(event);
}

}  // namespace vantry
