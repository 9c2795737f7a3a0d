/*
 * Builds the controls that set how a collection is shown: the layout picker, the sort and scope
 * menus and the select button. None of them keeps a copy of its setting; each reads it through a
 * binding when it refreshes, fills its menu or handles a choice. A choice is written to the
 * binding, and the sort, scope and select controls then refresh their own look from it. Layout and
 * select changes pass through optionWrite() and write(), which decide between an animated and an
 * immediate change, while sort and scope choices are written directly.
 */
#include "ui/views/CollectionOptions.h"

#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/IconSegmentBar.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>

namespace vantry {

namespace {

constexpr int kMenuIconSide = 16;

// The colour and the pixel ratio are fixed in the pixmap when this is called, so an icon that
// outlives an environment change has to be made again, as the event() overrides below do. Without
// a context the ratio is 1.
QIcon symbolIcon(const std::string& symbol, const QWidget* context) {
    const ViewEnvironment environment = KitEnvironment::of(context);
    const qreal ratio = context ? context->devicePixelRatioF() : 1.0;
    return QIcon(SymbolImage::pixmap(symbol, kMenuIconSide, toQColor(environment.color(tokens::inkLabel)), ratio));
}

// Runs the write at once or inside the animation's transaction.
void write(OptionWrite how, const AnimationSpec& animation, const std::function<void()>& change) {
    if (how == OptionWrite::none) return;
    if (how == OptionWrite::immediate) {
        change();
        return;
    }
    // The scope needs a name so that it lives until change() has returned; an unnamed one would be
    // destroyed first and the change would run outside the transaction.
    MotionTransaction::Scope scope(animation);
    change();
}

}  // namespace

QAction* CollectionMenuItem::addTo(QMenu& menu, const QWidget* context) const {
    QAction* added = menu.addAction(symbolIcon(shownSymbol(), context), title);
    // Set on the row itself because an application can hide menu icons by default, and the
    // checkmark that marks the current choice is an icon.
    added->setIconVisibleInMenu(true);
    // The lambda keeps its own copy of the action, since fill() builds the item as a temporary
    // that is gone when the row is clicked.
    QObject::connect(added, &QAction::triggered, &menu, [run = action] {
        if (run) run();
    });
    return added;
}

OptionWrite optionWrite(bool changes, bool environmentReduceMotion, bool desktopReduceMotion) {
    if (!changes) return OptionWrite::none;
    // Either flag is enough to drop the animation: (true, false, true) gives immediate, and only
    // (true, false, false) gives animated.
    return environmentReduceMotion || desktopReduceMotion ? OptionWrite::immediate : OptionWrite::animated;
}

// --- layout picker

CollectionLayoutPicker::CollectionLayoutPicker(Binding<CollectionLayout> layout, QWidget* parent)
    : QWidget(parent), layout_(std::move(layout)) {
    std::vector<IconSegmentBar<CollectionLayout>::Item> items;
    for (CollectionLayout value : allCases<CollectionLayout>()) {
        items.push_back({std::string(segmentSymbol(value)), QString::fromUtf8(accessibilityLabel(value)), value});
    }
    // The bar gets a binding whose writes go to pick() rather than straight to layout_, so a click
    // on a segment passes the same change check and motion choice as a call from code.
    Binding<CollectionLayout> picked{[this] { return layout_.value(); }, [this](CollectionLayout value) { pick(value); }};
    bar_ = new IconSegmentBar<CollectionLayout>(tr("Layout"), std::move(items), std::move(picked), tokens::brand2, this);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(bar_);
    setToolTip(tr("Switch between grid and list"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CollectionLayoutPicker::refresh() {
    bar_->refresh();
}

void CollectionLayoutPicker::pick(CollectionLayout layout) {
    const OptionWrite how = optionWrite(layout != layout_.value(), KitEnvironment::of(this).reduceMotion,
                                        KitEnvironment::systemReduceMotion());
    // Capturing by reference works here because write() runs the change before it returns.
    write(how, tokens::modalSpring, [&] { layout_.write(layout); });
}

// --- menu button

CollectionMenuButton::CollectionMenuButton(QWidget* parent) : KitToolButton(parent), menu_(new QMenu(this)) {
    // QMenu shows no tooltips for its rows unless told to, and the scope menu puts its captions
    // there.
    menu_->setToolTipsVisible(true);
    setMenu(menu_);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    // aboutToShow comes before the menu is on screen, so the rows are in place when it appears.
    // The call reaches the subclass's fill(), which could not be done from this constructor.
    connect(menu_, &QMenu::aboutToShow, this, [this] { rebuiltMenu(); });
}

// Without clear() the rows would pile up at each opening. It also deletes the actions the menu
// owns, so a row's pointer must not be kept across calls.
QMenu* CollectionMenuButton::rebuiltMenu() {
    menu_->clear();
    fill(*menu_);
    return menu_;
}

void CollectionMenuButton::setLook(const QString& title, const std::string& symbol) {
    setText(title);
    symbol_ = symbol;
    setIcon(symbolIcon(symbol_, this));
}

bool CollectionMenuButton::event(QEvent* event) {
    // The symbol is empty until the first setLook(), and then there is no icon to redraw.
    if (event->type() == KitEnvironment::changeEventType() && !symbol_.empty()) setIcon(symbolIcon(symbol_, this));
    return KitToolButton::event(event);
}

// --- sort menu

CollectionSortMenu::CollectionSortMenu(std::vector<Option> options, Binding<int> sort, Binding<bool> ascending,
                                       std::optional<QString> disabledReason, QWidget* parent)
    : CollectionMenuButton(parent),
      options_(std::move(options)),
      sort_(std::move(sort)),
      ascending_(std::move(ascending)),
      disabledReason_(std::move(disabledReason)) {
    // The presence of a reason disables the button, whatever its text.
    setEnabled(!disabledReason_);
    setToolTip(disabledReason_.value_or(tr("Change the sort order")));
    // Each subclass has to do this itself, as refresh() is still pure virtual while the base is
    // constructed.
    refresh();
}

void CollectionSortMenu::choose(int option) {
    if (option < 0 || option >= static_cast<int>(options_.size())) return;
    // This test has to come before the sort is written, or the two would be equal and the
    // direction never set. Going from option 0 to option 1 whose default is descending writes
    // false, then 1.
    if (option != sort_.value()) ascending_.write(options_[option].defaultAscending);
    sort_.write(option);
    refresh();
}

void CollectionSortMenu::flipDirection() {
    ascending_.write(!ascending_.value());
    refresh();
}

void CollectionSortMenu::refresh() {
    // The bound number is used as an index into options_, so an enum passed to of() needs values
    // that count from 0 in the order of allCases(). A number outside the list gives an empty title
    // beside the arrow.
    const int current = sort_.value();
    const QString title = current >= 0 && current < static_cast<int>(options_.size()) ? options_[current].title
                                                                                       : QString();
    setLook(title, ascending_.value() ? "arrow.up" : "arrow.down");
}

QString CollectionSortMenu::accessibleLabel() const {
    const int current = sort_.value();
    const QString title = current >= 0 && current < static_cast<int>(options_.size()) ? options_[current].title
                                                                                       : QString();
    return ascending_.value() ? tr("Sorted by %1, ascending").arg(title) : tr("Sorted by %1, descending").arg(title);
}

void CollectionSortMenu::fill(QMenu& menu) {
    const int current = sort_.value();
    for (int option = 0; option < static_cast<int>(options_.size()); ++option) {
        CollectionMenuItem{options_[option].title, options_[option].symbol, option == current,
                           [this, option] { choose(option); }}
            .addTo(menu, this);
    }
    menu.addSeparator();
    const bool ascending = ascending_.value();
    QAction* direction = menu.addAction(symbolIcon(ascending ? "arrow.up" : "arrow.down", this),
                                        ascending ? tr("Ascending") : tr("Descending"));
    direction->setIconVisibleInMenu(true);
    connect(direction, &QAction::triggered, this, &CollectionSortMenu::flipDirection);
}

// --- scope menu

CollectionScopeMenu::CollectionScopeMenu(std::vector<Option> options, Binding<int> scope, QWidget* parent)
    : CollectionMenuButton(parent),
      options_(std::move(options)),
      scope_(std::move(scope)),
      clock_([] { return std::chrono::system_clock::now(); }) {
    setToolTip(tr("Filter what's listed"));
    // This already counts the current scope's items, so clock_ has to be set in the initializer
    // list. A clock given later shows in the label from the next refresh() on.
    refresh();
}

QString CollectionScopeMenu::rowTitle(const QString& title, int count) {
    return title + QStringLiteral("  (") + QString::number(count) + QStringLiteral(")");
}

QString CollectionScopeMenu::labelText(const QString& title, int count) {
    // Both places are filled in one call, so a "%2" inside the title is not taken for the count's
    // place.
    return tr("%1 %2").arg(title, QString::number(count));
}

void CollectionScopeMenu::choose(int option) {
    if (option < 0 || option >= static_cast<int>(options_.size())) return;
    scope_.write(option);
    refresh();
}

void CollectionScopeMenu::refresh() {
    const int current = scope_.value();
    // With no valid scope the button keeps its last look, unlike the sort menu, which shows an
    // empty title.
    if (current < 0 || current >= static_cast<int>(options_.size())) return;
    const Option& option = options_[current];
    setLook(labelText(option.title, option.count(clock_())), option.symbol);
}

void CollectionScopeMenu::fill(QMenu& menu) {
    const int current = scope_.value();
    // Read once, so that all the rows are counted against the same moment.
    const Date now = clock_();
    for (int option = 0; option < static_cast<int>(options_.size()); ++option) {
        const Option& scope = options_[option];
        QAction* row = CollectionMenuItem{rowTitle(scope.title, scope.count(now)), scope.symbol, option == current,
                                          [this, option] { choose(option); }}
                           .addTo(menu, this);
        row->setToolTip(scope.caption);
    }
}

// --- select button

CollectionSelectButton::CollectionSelectButton(Binding<bool> isSelecting, std::function<void()> clearSelection,
                                               QWidget* parent)
    : KitToolButton(parent), isSelecting_(std::move(isSelecting)), clearSelection_(std::move(clearSelection)) {
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setToolTip(tr("Select several at once"));
    setIcon(symbolIcon("checklist", this));
    connect(this, &QToolButton::clicked, this, &CollectionSelectButton::toggleSelecting);
    refresh();
}

void CollectionSelectButton::toggleSelecting() {
    const OptionWrite how =
        optionWrite(true, KitEnvironment::of(this).reduceMotion, KitEnvironment::systemReduceMotion());
    // A toggle is always a change, so this is never skipped. The selection is cleared inside the
    // same change that leaves selection mode, so both fall under one transaction.
    write(how, tokens::softSpring, [this] {
        const bool selecting = !isSelecting_.value();
        isSelecting_.write(selecting);
        if (!selecting && clearSelection_) clearSelection_();
    });
    refresh();
}

void CollectionSelectButton::refresh() {
    setText(isSelecting_.value() ? tr("Done") : tr("Select"));
}

bool CollectionSelectButton::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) setIcon(symbolIcon("checklist", this));
    return KitToolButton::event(event);
}

}  // namespace vantry
