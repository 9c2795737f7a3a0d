/*
 * Builds a demonstration page as one vertical column of titled sections, filled with collection
 * and sheet widgets over a handful of made-up applications. The constructor makes a single State,
 * then runs the add methods in page order; each opens its section, makes its widgets and binds the
 * stateful ones to fields of that State. State therefore has to outlive the widgets, and the
 * sections share one selection. Small overload sets describe the sample scope and sort enums to
 * the menu templates, while sampleViews tells both browsers how to draw an application. The action
 * callbacks are empty, so pressing a button here quits or deletes nothing.
 */
#include "gallery/KitCollectionsGallery.h"

#include "gallery/GallerySample.h"
#include "gallery/KitGallery.h"
#include "ui/DesignTokens.h"
#include "ui/views/AppIcons.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionOptions.h"
#include "ui/views/CollectionTile.h"
#include "ui/views/ConfirmModalFrame.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/DetailSheetReadouts.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/KitText.h"
#include "ui/views/StatusChip.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace vantry {

namespace {

// `size` is the text a widget shows and `megabytes` the number items() compares. Neither is
// derived from the other, so change them together: "1.2 GB" stands beside 1200.
struct SampleApp {
    QString id;
    QString name;
    QString size;
    int megabytes = 0;
};

// `none` matches no application, which gives the scope menu a choice with an empty result.
enum class SampleScope { all, large, none };
enum class SampleSort { name, size };

}  // namespace

// The unnamed namespace is closed around these specialisations because a template can be
// specialised only in a namespace that encloses it, and one nested inside vantry does not.
template <>
struct RawNames<SampleScope> {
    // Kept in the order of the enumerators; a new scope needs its name at the same position.
    static constexpr std::array names{"all", "large", "none"};
};
template <>
struct RawNames<SampleSort> {
    static constexpr std::array names{"name", "size"};
};

namespace {

// No function here calls these overloads directly. They sit in the same namespace as the enums, so
// an unqualified call in a template such as CollectionScopeMenu::of can find them through the
// argument's type. Renaming one, or moving it to another namespace, breaks that lookup.
std::string title(SampleScope scope) {
    return scope == SampleScope::all ? "All Applications" : scope == SampleScope::large ? "Largest" : "Broken Installs";
}
std::string symbolName(SampleScope) { return "line.3.horizontal.decrease.circle"; }
std::string caption(SampleScope scope) {
    return scope == SampleScope::large ? "The biggest, by total footprint" : "Everything installed on this computer";
}
// Filters without sorting, so the kept applications stay in the order of `all`. With the sample
// data, `large` keeps Photos (1200) and Sound Studio (3400) but not Maps (310), and `none` passes
// neither test and returns an empty list. The date plays no part.
std::vector<SampleApp> items(SampleScope scope, const std::vector<SampleApp>& all, Date) {
    std::vector<SampleApp> kept;
    for (const SampleApp& app : all) {
        if (scope == SampleScope::all || (scope == SampleScope::large && app.megabytes > 500)) kept.push_back(app);
    }
    return kept;
}
std::string title(SampleSort sort) { return sort == SampleSort::name ? "Name" : "Size"; }
std::string symbolName(SampleSort sort) { return sort == SampleSort::name ? "textformat" : "scalemass.fill"; }
// Names begin at A and sizes at the largest. State starts with size and `ascending` false, in
// agreement with this.
bool defaultAscending(SampleSort sort) { return sort == SampleSort::name; }

const std::vector<SampleApp>& sampleApps() {
    // Built on the first call and kept until the program ends, so references to the list or its
    // elements stay valid. The order matters too: addBrowserList picks applications by position.
    static const std::vector<SampleApp> apps{
        {"files", "Files", "48 MB", 48},          {"photos", "Photos", "1.2 GB", 1200},
        {"notes", "Notes", "22 MB", 22},          {"studio", "Sound Studio", "3.4 GB", 3400},
        {"terminal", "Terminal", "9 MB", 9},      {"maps", "Maps", "310 MB", 310},
        {"editor", "Text Editor", "14 MB", 14},   {"calendar", "Calendar", "40 MB", 40},
    };
    return apps;
}

// The name is fixed, so every sample application carries the same icon.
QIcon appIcon() {
    return AppIcons::resolveAppIcon("Files", std::nullopt, {});
}

KitText* note(const QString& text) {
    auto* made = new KitText(text, styleFont(TextStyle::caption), tokens::inkMuted);
    return made;
}

}  // namespace

// Defined here rather than in the header, which needs only the name because the class holds a
// pointer; the sample enums can then stay private to this source.
struct KitCollectionsGallery::State {
    SampleScope scope = SampleScope::all;
    SampleSort sort = SampleSort::size;
    bool ascending = false;
    CollectionLayout layout = CollectionLayout::grid;
    bool selecting = true;
    // These are ids, not shown names. They must match SampleApp::id, or the cells in the grid
    // would find nothing selected.
    std::set<QString> selection{QStringLiteral("photos"), QStringLiteral("maps")};
    // Holds a value from the start, so the detail sheet is open when the page is first shown.
    std::optional<QString> openSheet = QStringLiteral("memory");
};

// Repeats the strings the add methods pass to section(), in the order the constructor calls them.
// Adding, renaming or moving a section means changing both places.
QStringList KitCollectionsGallery::sectionTitles() {
    return {"Collection options", "Collection browser, list", "Collection browser, grid", "Collection tiles",
            "Detail sheet", "Confirmation frame"};
}

// `state_` is made in the initialiser list because the add methods bind widgets to its fields
// straight away.
KitCollectionsGallery::KitCollectionsGallery(QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), state_(new State) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(10);
    addOptions();
    addBrowserList();
    addBrowserGrid();
    addTiles();
    addDetailSheet();
    addConfirmation();
    column_->addStretch();
    // QWidget's destructor deletes the child widgets before QObject's emits destroyed, so State
    // goes only after the widgets bound to it. The pointer is captured by value because the
    // members of this class are already gone by then.
    connect(this, &QObject::destroyed, [state = state_] { delete state; });
}

QVBoxLayout* KitCollectionsGallery::section(const QString& title) {
    return KitGallery::addSection(column_, title);
}

void KitCollectionsGallery::addOptions() {
    QVBoxLayout* body = section("Collection options");
    // The layout, sort and scope chosen in this row do not reach the browsers below, which pass a
    // fixed layout and their own items. Only the selection is common to them.
    auto* picker = new CollectionLayoutPicker(Binding<CollectionLayout>::to(state_->layout));
    auto* sort = CollectionSortMenu::of(Binding<SampleSort>::to(state_->sort), Binding<bool>::to(state_->ascending));
    // Bound to the same two fields as the menu before it; the difference is the sentence that says
    // why the order is fixed.
    auto* locked = CollectionSortMenu::of(Binding<SampleSort>::to(state_->sort), Binding<bool>::to(state_->ascending),
                                          QStringLiteral("Largest is always by size"));
    auto* scope = CollectionScopeMenu::of<SampleScope, SampleApp>(Binding<SampleScope>::to(state_->scope),
                                                                  sampleApps());
    auto* select = CollectionSelectButton::of(Binding<bool>::to(state_->selecting),
                                              Binding<std::set<QString>>::to(state_->selection));
    body->addWidget(row({picker, sort, locked, scope, select}));
    // The scope menu as it opens, for the record.
    QStringList rows;
    // Writes the texts of the menu's actions into one line, so its content can be read without
    // opening it.
    for (QAction* action : scope->rebuiltMenu()->actions()) rows << action->text();
    body->addWidget(note(QStringLiteral("Scope menu: ") + rows.join(QStringLiteral(" · "))));
}

namespace {

// The views keep the pointer to the selection, not a copy, so it must stay valid for as long as a
// browser may build cells. Both callers pass the field in State.
CollectionItemViews<SampleApp, QString> sampleViews(const std::set<QString>* selection) {
    CollectionItemViews<SampleApp, QString> views;
    views.id = [](const SampleApp& app) { return app.id; };
    views.destination = [](const SampleApp& app) { return std::optional(app.id); };
    // Receives the id that `destination` gives and goes nowhere, since the gallery has no detail
    // page.
    views.push = [](const QString&) {};
    views.rowLabel = [](const SampleApp& app) { return app.name; };
    views.row = [](const SampleApp& app) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        auto* icon = new QLabel;
        icon->setPixmap(appIcon().pixmap(28, 28));
        layout->addWidget(icon);
        // The stretch of 1 gives the name all the spare width, which pushes the size to the right
        // edge.
        layout->addWidget(new KitText(app.name, styleFont(TextStyle::body), tokens::inkLabel), 1);
        layout->addWidget(new KitText(app.size, tokens::mono11, tokens::inkMuted));
        return line;
    };
    // Looks the id up each time a cell is built, so a rebuilt cell shows the selection of that
    // moment.
    views.cell = [selection](const SampleApp& app) {
        return new CollectionTile(appIcon(), app.name, selection->contains(app.id), true, std::nullopt, nullptr,
                                  new KitText(app.size, tokens::mono11, tokens::inkMuted));
    };
    views.rowMenu = [](const SampleApp& app, QMenu& menu) { menu.addAction(QStringLiteral("Reveal ") + app.name); };
    return views;
}

}  // namespace

void KitCollectionsGallery::addBrowserList() {
    QVBoxLayout* body = section("Collection browser, list");
    auto* browser = new CollectionBrowser;
    browser->setFixedSize(kWidth, 260);
    const auto& apps = sampleApps();
    // Chosen by position in sampleApps(): 1, 3 and 5 are Photos, Sound Studio and Maps, all over
    // 300 MB as the subtitle says. Calendar, at 7, is in neither section.
    std::vector<CollectionSection<SampleApp>> sections{
        {QStringLiteral("large"), QStringLiteral("Large apps"), QStringLiteral("Over 300 MB"),
         {apps[1], apps[3], apps[5]}},
        {QStringLiteral("rest"), QStringLiteral("Everything else"), std::nullopt, {apps[0], apps[2], apps[4], apps[6]}},
    };
    browser->setContent(sections, CollectionLayout::list, true, Binding<std::set<QString>>::to(state_->selection),
                        sampleViews(&state_->selection));
    body->addWidget(browser);
}

void KitCollectionsGallery::addBrowserGrid() {
    QVBoxLayout* body = section("Collection browser, grid");
    auto* browser = new CollectionBrowser;
    browser->setFixedSize(kWidth, 320);
    std::vector<CollectionSection<SampleApp>> sections{
        {QStringLiteral("all"), QStringLiteral("Applications"), std::nullopt, sampleApps()}};
    browser->setContent(sections, CollectionLayout::grid, false, Binding<std::set<QString>>::to(state_->selection),
                        sampleViews(&state_->selection));
    body->addWidget(browser);
}

void KitCollectionsGallery::addTiles() {
    QVBoxLayout* body = section("Collection tiles");
    QList<QWidget*> tiles;
    // The first pass pairs a long name with no badge, the second a selected tile with one.
    for (bool selected : {false, true}) {
        auto* badge = selected ? new StatusChip(QStringLiteral("2"), ChipTier::neutral) : nullptr;
        auto* tile = new CollectionTile(appIcon(), selected ? QStringLiteral("Selected, with a badge")
                                                            : QStringLiteral("A very long application name"),
                                        selected, true, std::nullopt, badge,
                                        new KitText(QStringLiteral("1.2 GB"), tokens::mono11, tokens::inkMuted));
        // The height is asked for at the same 150 the tile is fixed to; change both numbers
        // together.
        tile->setFixedSize(150, tile->heightForWidth(150));
        tiles << tile;
    }
    body->addWidget(row(tiles, 16));
}

void KitCollectionsGallery::addDetailSheet() {
    QVBoxLayout* body = section("Detail sheet");
    auto* page = new QWidget;
    // The page has no layout, so the hint and the opener are placed by hand within this size.
    page->setFixedSize(kWidth, 720);
    // The sheet as it stands once open, not part-way in.
    KitEnvironment::setOverrides(page, EnvironmentOverrides{.reduceMotion = true});
    auto* hint = note(QStringLiteral("The page beside the sheet; a tap here closes it."));
    hint->setParent(page);
    // Beside the sheet, in the room the sheet leaves.
    hint->setWraps(true);
    hint->setGeometry(12, 12, 72, hint->heightForWidth(72));
    auto* opener = new DetailSheetOpener(new QLabel(QStringLiteral("  Memory card (open)")), true, 12,
                                         QStringLiteral("Memory"), [] {});
    // Starts 8 below the hint but never above 40. QRect::bottom() is top + height - 1, so a hint
    // 60 high ends at 71 and puts the opener at 79, while one 20 high ends at 31 and leaves it at
    // 40.
    opener->setParent(page);
    // As wide as its label at the desktop's text size.
    opener->setGeometry(12, std::max(40, hint->geometry().bottom() + 8), std::max(110, opener->sizeHint().width()), 60);
    // The builder ignores the id, so any value in `openSheet` gives this same sheet. Each call
    // makes a new widget tree.
    new DetailSheetPresenter(page, Binding<std::optional<QString>>::to(state_->openSheet), [](const QString&) {
        auto* sheet = new QWidget;
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        // With no spacing in the layout, the gaps between pieces are those the pieces bring and
        // the addSpacing calls below.
        layout->setSpacing(0);
        layout->addWidget(new DetailSheetEyebrow(QStringLiteral("MEMORY")));
        layout->addWidget(new DetailSheetHero(QStringLiteral("Memory is under light pressure"),
                                              QStringLiteral("Apps have room to grow; nothing is being swapped.")));
        layout->addSpacing(12);
        layout->addWidget(new DetailSheetStatus(QStringLiteral("Healthy"), ChipTier::confirmed,
                                                QStringLiteral("Pressure stayed low over the last hour.")));
        auto* rows = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(0);
        using G = DetailSheetGauge;
        rowsLayout->addWidget(new DetailSheetRow(QStringLiteral("Used"), QStringLiteral("11.2 GB"), std::nullopt,
                                                 G{G::Share{0.7}}, tokens::teal, DetailSheetRow::Emphasis::plain,
                                                 true));
        rowsLayout->addWidget(new DetailSheetRow(QStringLiteral("Swap"), QStringLiteral("3.1 GB"),
                                                 QStringLiteral("More than usual for this computer."), G{G::Level{0.8}},
                                                 tokens::teal, DetailSheetRow::Emphasis::wrong, false));
        layout->addWidget(new DetailSheetSection(QStringLiteral("Readings"), rows));
        // The last of the seven readings, 0.4, is the "40 %" written beside the chart; the text is
        // not computed from it.
        layout->addWidget(new DetailSheetChart(
            QStringLiteral("Pressure"),
            MetricInstrument{MetricInstrument::Level{{0.2, 0.3, 0.25, 0.5, 0.45, 0.6, 0.4}, 1, 0.35, 0.7}},
            tokens::teal, QStringLiteral("40 %"), QStringLiteral("of 100 %"),
            {QStringLiteral("1h"), QStringLiteral("30m"), QStringLiteral("now")}, 2, QStringLiteral("Last hour")));
        layout->addWidget(new DetailSheetFact(QStringLiteral("Largest app"), QStringLiteral("Sound Studio"), nullptr));
        layout->addWidget(new DetailSheetSubject(QStringLiteral("Sound Studio"), QStringLiteral("2.1 GB in memory"),
                                                 QStringLiteral("/Applications/Sound Studio.app"),
                                                 QStringLiteral("Quit"), [] {}));
        layout->addSpacing(12);
        layout->addWidget(new DetailSheetAction(QStringLiteral("Force Quit"),
                                                QStringLiteral("Ends it at once; unsaved work is lost."),
                                                ButtonRole::destructive, true, [] {}));
        layout->addSpacing(8);
        layout->addWidget(new DetailSheetAction(QStringLiteral("Open Activity"),
                                                QStringLiteral("Shows every process and its memory."), std::nullopt,
                                                false, [] {}));
        layout->addWidget(new DetailSheetLink(QStringLiteral("About memory pressure"), [] {}));
        layout->addWidget(new DetailSheetProvenance(QStringLiteral("Readings taken a minute ago")));
        return sheet;
    });
    body->addWidget(page);
}

void KitCollectionsGallery::addConfirmation() {
    QVBoxLayout* body = section("Confirmation frame");
    QList<QWidget*> bands;
    // The bands add up to the frame's own texts: 212 + 3 + 14 is 229 files, and 1.8 GB + 600 MB +
    // 12 MB is about 2.4 GB. Nothing computes those totals, so edit them together.
    for (const QString& text : {QStringLiteral("Downloads — 212 files, 1.8 GB"),
                                QStringLiteral("Movies — 3 files, 600 MB"),
                                QStringLiteral("Desktop — 14 files, 12 MB")}) {
        bands << new KitText(text, styleFont(TextStyle::body), tokens::inkLabel);
    }
    auto* frame = new ConfirmModalFrame(QStringLiteral("Delete 229 files?"),
                                        QStringLiteral("They are removed for good and cannot be put back."),
                                        QStringLiteral("Frees 2.4 GB"), true, 460, 160, bands);
    frame->addAction(ConfirmModalFrame::cancelButton(QStringLiteral("Cancel"), [] {}),
                     ConfirmModalFrame::ActionKind::cancel);
    frame->addAction(ConfirmModalFrame::destructiveButton(QStringLiteral("Delete"), true, [] {}),
                     ConfirmModalFrame::ActionKind::destructive);
    body->addWidget(frame);
}

}  // namespace vantry
