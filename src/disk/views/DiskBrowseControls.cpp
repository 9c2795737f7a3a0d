/*
 * Builds a row of checkable view buttons and a sort menu whose state lives behind two bindings. A
 * click writes the chosen value through its binding; refresh() reads both bindings back and sets
 * the ticks to match. The static helpers reduce a sort order to the key and direction the menu
 * ticks, and turn a menu choice back into an order. forScan() makes the bindings for a page that
 * keeps its own sort, guarding that sort against the page's end.
 */
#include "disk/views/DiskBrowseControls.h"

#include "disk/services/DiskScanState.h"
#include "disk/views/DiskFileBrowser.h"

#include <QPointer>

#include "ui/views/KitToolButton.h"
#include "ui/views/SymbolImage.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <array>

namespace vantry {

namespace {

struct SortOption {
    DiskFileSortKey key;
    const char* title;
};

// The menu lists the keys in this order. Titles stay plain literals here and go through tr() when
// refresh() builds the actions.
constexpr std::array kSortOptions{SortOption{DiskFileSortKey::name, "Name"},
                                  SortOption{DiskFileSortKey::reason, "Reason"},
                                  SortOption{DiskFileSortKey::lastOpened, "Last opened"},
                                  SortOption{DiskFileSortKey::bytes, "Size"}};

struct ViewOption {
    DiskBrowseView view;
    const char* symbol;
};

// Buttons stand in this order, but their ids come from the enum, so moving an entry moves its
// button without changing what a click writes.
constexpr std::array kViewOptions{ViewOption{DiskBrowseView::icons, "square.grid.2x2"},
                                  ViewOption{DiskBrowseView::list, "list.bullet"},
                                  ViewOption{DiskBrowseView::columns, "rectangle.split.3x1"},
                                  ViewOption{DiskBrowseView::gallery, "square.grid.3x1.below.line.grid.1x2"}};

}  // namespace

QString DiskBrowseControls::title(DiskBrowseView view) {
    switch (view) {
        case DiskBrowseView::icons: return tr("Icons");
        case DiskBrowseView::list: return tr("List");
        case DiskBrowseView::columns: return tr("Columns");
        case DiskBrowseView::gallery: return tr("Gallery");
    }
    return {};
}

DiskFileSortKey DiskBrowseControls::currentKey(const DiskFileSortOrder& sort) {
    return sort.empty() ? DiskFileSortKey::name : sort.front().key;
}

// An empty order counts as ascending, so with currentKey() it reads as name, ascending, and the
// menu still ticks one key and one direction.
bool DiskBrowseControls::currentAscending(const DiskFileSortOrder& sort) {
    return sort.empty() || sort.front().ascending;
}

// From size descending, choosing Name gives name descending; from an empty order, choosing Size
// gives size ascending.
DiskFileSortOrder DiskBrowseControls::choosingKey(const DiskFileSortOrder& sort, DiskFileSortKey key) {
    return {DiskFileSortComparator{key, currentAscending(sort)}};
}

// From an empty order, choosing Descending gives name descending, since currentKey() fills in the
// key.
DiskFileSortOrder DiskBrowseControls::choosingOrder(const DiskFileSortOrder& sort, bool ascending) {
    return {DiskFileSortComparator{currentKey(sort), ascending}};
}

DiskBrowseControls::DiskBrowseControls(Binding<DiskBrowseView> view, Binding<DiskFileSortOrder> sort, QWidget* parent)
    : QWidget(parent),
      view_(std::move(view)),
      sort_(std::move(sort)),
      viewButtons_(new QButtonGroup(this)),
      sortButton_(new KitToolButton),
      sortMenu_(new QMenu(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    viewButtons_->setExclusive(true);
    for (const ViewOption& option : kViewOptions) {
        // Made without a parent; adding it to the row hands it to this widget.
        auto* button = new KitToolButton;
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(QIcon(SymbolImage::pixmap(option.symbol, 16, palette().color(QPalette::ButtonText),
                                                  devicePixelRatioF())));
        button->setToolTip(tr("Show files as a list or as icons"));
        button->setAccessibleName(title(option.view));
        // The enum value doubles as the button id: the click handler casts it back, and refresh()
        // finds the button by it.
        viewButtons_->addButton(button, static_cast<int>(option.view));
        row->addWidget(button);
    }
    // idClicked follows a click, not setChecked(), so refresh() can tick a button without writing
    // the view back.
    connect(viewButtons_, &QButtonGroup::idClicked, this,
            [this](int id) { view_.write(static_cast<DiskBrowseView>(id)); });
    row->addSpacing(8);
    sortButton_->setText(tr("Sort"));
    sortButton_->setIcon(QIcon(SymbolImage::pixmap("arrow.up.arrow.down", 14, palette().color(QPalette::ButtonText),
                                                   devicePixelRatioF())));
    sortButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sortButton_->setPopupMode(QToolButton::InstantPopup);
    sortButton_->setAutoRaise(true);
    sortButton_->setToolTip(tr("Sort the files"));
    sortButton_->setMenu(sortMenu_);
    row->addWidget(sortButton_);
    // The sort can change through its binding while the menu is closed, so the menu is filled
    // again just before it opens.
    connect(sortMenu_, &QMenu::aboutToShow, this, [this] { refresh(); });
    refresh();
}

void DiskBrowseControls::refresh() {
    // A view that has no button leaves the ticks as they are.
    if (QAbstractButton* button = viewButtons_->button(static_cast<int>(view_.value()))) button->setChecked(true);
    sortMenu_->clear();
    const DiskFileSortOrder sort = sort_.value();
    sortMenu_->addSection(tr("Sort by"));
    auto* keys = new QActionGroup(sortMenu_);
    for (const SortOption& option : kSortOptions) {
        QAction* action = sortMenu_->addAction(tr(option.title));
        action->setCheckable(true);
        action->setChecked(option.key == currentKey(sort));
        keys->addAction(action);
        // The order is read again when the action fires, so the direction kept is the one in force
        // then, not the one from when the menu was filled.
        connect(action, &QAction::triggered, this,
                [this, key = option.key] { sort_.write(choosingKey(sort_.value(), key)); });
    }
    sortMenu_->addSection(tr("Order"));
    auto* orders = new QActionGroup(sortMenu_);
    for (const bool ascending : {true, false}) {
        QAction* action = sortMenu_->addAction(ascending ? tr("Ascending") : tr("Descending"));
        action->setCheckable(true);
        action->setChecked(ascending == currentAscending(sort));
        orders->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, ascending] { sort_.write(choosingOrder(sort_.value(), ascending)); });
    }
}

DiskBrowseControls* DiskBrowseControls::forScan(DiskScanState& scan, QWidget* page, DiskFileSortOrder& sort,
                                                DiskFileBrowser* browser) {
    // The sort is captured by reference and kept by the page, so each use of it first checks that
    // the page is alive. The scan state is captured without such a check and must outlive the
    // controls.
    QPointer<QWidget> alive(page);
    QPointer<DiskFileBrowser> list(browser);
    return new DiskBrowseControls(
        {[&scan] { return scan.browseView(); }, [&scan](DiskBrowseView view) { scan.setBrowseView(view); }},
        {[alive, &sort] { return alive ? sort : DiskFileSortOrder{}; },
         [alive, list, &sort](DiskFileSortOrder order) {
             if (!alive) return;
             // Stored before the browser is told, so that the new order is in place when
             // sortChanged() runs.
             sort = std::move(order);
             if (list) list->sortChanged();
         }});
}

QHBoxLayout* DiskBrowseControls::actionRow(QWidget* group) {
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

}  // namespace vantry
