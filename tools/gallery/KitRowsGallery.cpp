/*
 * Builds one tall page of sample rows and controls, each in a fixed state, so the kit can be
 * looked at as a still picture. The constructor lays out column_ and then runs the add methods one
 * after another; each opens its section through section() and hangs its samples on the layout that
 * comes back. The page order is therefore the call order, and it has to agree with
 * sectionTitles(). The helpers at the top make the text, plated rows and rail rows that several
 * sections share. Sample data is written in place, and some of it depends on other literals
 * nearby, such as paths, totals and captions.
 */
#include "gallery/KitRowsGallery.h"

#include "disk/SelectionFacts.h"
#include "gallery/GallerySample.h"
#include "gallery/KitGallery.h"
#include "ui/DesignTokens.h"
#include "ui/MarqueeSelection.h"
#include "ui/SelectionInk.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/IconSegmentBar.h"
#include "ui/views/InlineConfirm.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitText.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/ReadoutRow.h"
#include "ui/views/RescanButton.h"
#include "ui/views/RowActionIcons.h"
#include "ui/views/RowMenu.h"
#include "ui/views/RowPlate.h"
#include "ui/views/RowsCard.h"
#include "ui/views/SegmentBar.h"
#include "ui/views/SelectionRowBackground.h"
#include "ui/views/SelectionSymbol.h"
#include "ui/views/TrailingMetrics.h"

#include <QMenu>
#include <QVBoxLayout>

namespace vantry {

namespace {

// A wrapping paragraph as wide as the gallery column, so its height is known
// before the page is first laid out.
KitText* paragraph(const QString& text, int width = kWidth) {
    // The width is fixed here because wrapped text has no definite height until its width is
    // known. Text in a narrower place passes its own width, as the inspector's details do with
    // 200.
    auto* made = new KitText(text, styleFont(TextStyle::callout), tokens::inkBody);
    made->setWraps(true);
    made->setFixedWidth(width);
    return made;
}

// Unlike paragraph(), this sets neither wrapping nor a width, so a caption can stand at the end of
// a row beside the samples it names.
KitText* caption(const QString& text) {
    return new KitText(text, styleFont(TextStyle::caption), tokens::inkMuted);
}

// A list row that draws its plate under its content, in a fixed state.
class PlatedRow : public QWidget {
public:
    // The row arrives with an empty layout, and callers fill it through line(). Both flags are
    // fixed for the row's life: the class handles no enter or leave events, so the real pointer
    // does not change the plate.
    PlatedRow(bool hovering, bool selected) : hovering_(hovering), selected_(selected) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(14, 6, 10, 6);
        line->setSpacing(10);
    }
    // The cast is unchecked. It holds because the constructor installs a QHBoxLayout on this
    // widget, so a change of layout type there must be made here too.
    QHBoxLayout* line() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    // Qt paints a parent before its children, which is what puts the plate beneath the row's
    // content. The environment is looked up on each paint rather than stored, so a repaint picks
    // up the one then in force.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        RowPlate::paint(painter, QRectF(rect()), hovering_, selected_, KitEnvironment::of(this));
    }

private:
    bool hovering_;
    bool selected_;
};

// A row of the saved-scans rail kind: the wash behind, text in the ink.
QWidget* railRow(const QString& text, const std::string& symbol, bool selected) {
    // The fixed size must be set before the background takes its geometry from holder->rect(). As
    // the holder cannot be resized by a layout afterwards, placing the background once is enough.
    auto* holder = new QWidget;
    holder->setFixedSize(260, 34);
    // The background is a child of the holder but stays out of the layout, so it fills the whole
    // row instead of taking a slot. It is made before the symbol and text because later siblings
    // stack above earlier ones.
    auto* background = new SelectionRowBackground(selected, holder);
    background->setGeometry(holder->rect());
    // The same selected flag goes to four places: the background, this override, the symbol and
    // the text colour. They must agree, or the row would show a mixture of both states.
    KitEnvironment::setOverrides(holder, EnvironmentOverrides{.rowIsSelected = selected});
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(18, 0, 18, 0);
    line->setSpacing(8);
    line->addWidget(new SelectionSymbol(symbol, 15, selected));
    line->addWidget(new KitText(text, styleFont(TextStyle::body), selected ? selectionInk() : Color(tokens::inkLabel)));
    line->addStretch();
    return holder;
}

}  // namespace

// These strings are repeated as literals in the add methods, and their order follows the calls in
// the constructor. Adding, renaming or moving a section means changing both places.
QStringList KitRowsGallery::sectionTitles() {
    return {"Selection facts", "Checkboxes",         "Selection ink",  "Marquee",
            "Rows card",       "Row trailing parts", "Row actions",    "Segment bars",
            "Section headers", "Readout rows",       "Rescan buttons", "Inspector column"};
}

// The width adds 48 for the two side margins of 24, which leaves exactly kWidth for the samples.
// column_ exists before the body runs, as every add method appends to it.
KitRowsGallery::KitRowsGallery(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(10);
    setFixedWidth(kWidth + 48);
    addSelectionFacts();
    addCheckboxes();
    addSelectionInk();
    addMarquee();
    addRowsCard();
    addTrailingParts();
    addRowActions();
    addSegmentBars();
    addSectionHeaders();
    addReadoutRows();
    addRescanButtons();
    addInspector();
    // The stretch comes last so that spare height collects below the final section instead of
    // spreading the sections apart.
    column_->addStretch();
}

// Adds the titled section to the end of column_ and returns the layout that takes its samples, so
// calling it twice with one title would ask for two sections.
QVBoxLayout* KitRowsGallery::section(const QString& title) {
    return KitGallery::addSection(column_, title);
}

void KitRowsGallery::addSelectionFacts() {
    QVBoxLayout* body = section("Selection facts");
    std::vector<CategoryFile> files;
    // The lambda appends to files by reference, so all the add calls must come before
    // SelectionFacts::make reads the list.
    const auto add = [&files](std::string path, std::int64_t bytes, DiskCategoryID category,
                              std::optional<EvidenceKind> evidence) {
        FileCandidate candidate;
        candidate.path = path;
        // The name is whatever follows the last slash: in "/Desktop/holiday.mov" that slash is at
        // index 8, so the name starts at 9. With no slash, npos + 1 wraps to 0 and the whole path
        // becomes the name.
        candidate.name = path.substr(path.rfind('/') + 1);
        candidate.bytes = bytes;
        candidate.category = category;
        files.push_back({candidate, evidence, std::nullopt});
    };
    add("/Downloads/installer.dmg", 1'800'000'000, DiskCategoryID::downloads, EvidenceKind::alreadyInstalled);
    add("/Downloads/report-copy.pdf", 2'400'000, DiskCategoryID::downloads, EvidenceKind::copyElsewhere);
    add("/Desktop/holiday.mov", 950'000'000, DiskCategoryID::desktop, std::nullopt);
    // The picked paths repeat the paths added above and must be edited with them. Two of the three
    // files carry evidence and holiday.mov has none, so the picks are a mixture.
    const SelectionFacts facts = SelectionFacts::make(
        files, {"/Downloads/installer.dmg", "/Downloads/report-copy.pdf", "/Desktop/holiday.mov"}, {}, {}, {});
    // front() is undefined on an empty container, so the sample must keep picks that yield at
    // least one place.
    body->addWidget(caption(QStringLiteral("%1 picked · %2 vouched · places: %3")
                                .arg(facts.count)
                                .arg(facts.vouched)
                                .arg(QString::fromStdString(title(facts.places.front())))));
    // The first verdict comes from the mixed facts above; the other three are made directly to
    // show the remaining sentences. 1'802'400'000 is the size of the two files with evidence,
    // 1'800'000'000 + 2'400'000, so it should follow any change to them.
    for (const SelectionVerdict& verdict : {facts.verdict(), SelectionVerdict::allVouched(1'802'400'000),
                                            SelectionVerdict::noneVouched(1), SelectionVerdict::nothingChosen()}) {
        body->addWidget(paragraph(QString::fromStdString(SelectionFacts::verdictSentence(verdict))));
    }
}

void KitRowsGallery::addCheckboxes() {
    QVBoxLayout* body = section("Checkboxes");
    // This one is built ahead of the row because its lock and help text are set by separate calls
    // after construction. It is checked as well as locked.
    auto* locked = new Checkbox(CheckState::on, {});
    locked->setLocked(true);
    locked->setLockedHelp(QStringLiteral("Vantry keeps this file"));
    body->addWidget(
        row({new Checkbox(CheckState::off, {}), new Checkbox(CheckState::on, {}), new Checkbox(CheckState::mixed, {}),
             locked, caption(QStringLiteral("off · on · mixed · locked"))}));
}

void KitRowsGallery::addSelectionInk() {
    QVBoxLayout* body = section("Selection ink");
    // Each symbol appears as a pair that differs only in the last argument, so the unselected and
    // selected forms stand side by side.
    body->addWidget(row({new SelectionSymbol("info.circle", 18, false), new SelectionSymbol("info.circle", 18, true),
                         new SelectionSymbol("eye", 18, false), new SelectionSymbol("eye", 18, true),
                         caption(QStringLiteral("outline, then filled in the selection ink"))}));
    body->addWidget(railRow(QStringLiteral("Yesterday's scan"), "externaldrive", true));
    body->addWidget(railRow(QStringLiteral("Last week"), "archivebox", false));
}

void KitRowsGallery::addMarquee() {
    QVBoxLayout* body = section("Marquee");
    // The frames, the drag and the picks are all worked out inside the paint function, so the
    // picture comes from the real selection code and not from a hand-marked list of tiles.
    body->addWidget(new Sample({kWidth, 116}, [](QPainter& painter, const QRectF&, const ViewEnvironment& environment) {
        std::map<std::string, MarqueeSelection::Rect> frames;
        for (int i = 0; i < 12; ++i) {
            // Six tiles to a row: i % 6 gives the column and the integer division i / 6 the row.
            // Tile 7 is in column 1 of row 1, at x = 8 + 78 = 86 and y = 8 + 52 = 60. Steps of 78
            // and 52 leave gaps of 12 and 8 between tiles of 66 by 44, and the lower row ends at
            // 104, inside the height of 116.
            frames[std::to_string(i)] = {8.0 + (i % 6) * 78, 8.0 + (i / 6) * 52, 66, 44};
        }
        // The drag runs from (120, 30) to (300, 80) and overlaps columns 1 to 3 in both rows,
        // which are tiles 1, 2, 3, 7, 8 and 9. Tile 0 ends at x = 74, outside the band, so it can
        // be picked only through the earlier selection passed in here.
        const MarqueeSelection::Drag drag{{120, 30}, {300, 80}, {"0"}, true};
        const std::set<std::string> picked = MarqueeSelection::selection(drag, frames);
        for (const auto& [id, frame] : frames) {
            const QRectF tile(frame.x, frame.y, frame.width, frame.height);
            const bool selected = picked.contains(id);
            painter.fillPath(ContinuousShape::roundedRect(tile, 8),
                             qcolor(selected ? selectionWash() : Color(tokens::surfacePanel2), environment));
            if (selected) {
                // A stroke is centred on its path, so the outline is drawn 0.75 inward, half the
                // pen's 1.5, to keep it within the tile.
                painter.setPen(QPen(qcolor(selectionInk(), environment), 1.5));
                painter.drawPath(ContinuousShape::roundedRect(tile.adjusted(0.75, 0.75, -0.75, -0.75), 8));
            }
        }
        // The band comes from the same drag as the picks, so the two cannot drift apart. It is
        // painted after the tiles, with a fill faint enough for them to show through.
        const MarqueeSelection::Rect marquee = MarqueeSelection::rectangle(drag);
        const QRectF band(marquee.x, marquee.y, marquee.width, marquee.height);
        painter.fillRect(band, qcolor(selectionInk().opacity(0.1), environment));
        painter.setPen(QPen(qcolor(selectionInk(), environment), 1));
        painter.drawRect(band);
    }));
    body->addWidget(caption(QStringLiteral("an additive drag: the first tile was picked before")));
}

void KitRowsGallery::addRowsCard() {
    QVBoxLayout* body = section("Rows card");
    auto* card = new RowsCard(14, 6);
    // One entry per state, in the order the caption below the card names them; reordering the
    // entries means rewording the caption.
    const struct {
        const char* name;
        CheckState check;
        bool hovering, selected;
        std::optional<std::int64_t> files, bytes;
    } rows[] = {
        {"Xcode caches", CheckState::on, false, true, 1204, 3'400'000'000},
        {"Slack leftovers", CheckState::mixed, true, false, 12, 88'000'000},
        {"Old installer", CheckState::off, false, false, 1, 1'100'000},
    };
    for (const auto& r : rows) {
        auto* line = new PlatedRow(r.hovering, r.selected);
        line->line()->addWidget(new Checkbox(r.check, {}));
        // The stretch factor of 1 gives the name all the spare width, which pushes the actions and
        // metrics to the right edge.
        line->line()->addWidget(new KitText(QString::fromUtf8(r.name), styleFont(TextStyle::body), tokens::inkLabel),
                                1);
        line->line()->addWidget(new RowActionIcons(
            {RowAction{"reveal",
                       QStringLiteral("Reveal"),
                       "arrow.up.right.square",
                       QStringLiteral("Show in Files"),
                       false,
                       {}},
             RowAction{"remove", QStringLiteral("Remove"), "xmark", QStringLiteral("Move to Trash"), true, {}}},
            r.hovering, QString::fromUtf8(r.name)));
        // The chevron is driven by the selected flag, so the selected row is also the one with its
        // disclosure open.
        line->line()->addWidget(
            new TrailingMetrics(r.files, r.bytes, tokens::inkBody, RowChevron::disclosure(r.selected)));
        card->addRow(line);
    }
    body->addWidget(card);
    body->addWidget(caption(QStringLiteral("selected · hovered (its actions shown) · at rest")));
}

void KitRowsGallery::addTrailingParts() {
    QVBoxLayout* body = section("Row trailing parts");
    auto* card = new RowsCard(14, 6);
    // The entries cover the combinations of figures: both present, both zero, size alone, and
    // neither. An optional holding 0 still has a value, so the second row is a different case from
    // the fourth.
    const struct {
        std::optional<std::int64_t> files, bytes;
        RowChevron chevron;
    } parts[] = {
        {1, 4'200, RowChevron::leaf()},
        {0, 0, RowChevron::disclosure(false)},
        {std::nullopt, 12'500'000'000, RowChevron::disclosure(true)},
        {std::nullopt, std::nullopt, RowChevron::none()},
    };
    for (const auto& part : parts) {
        auto* line = new PlatedRow(false, false);
        // With no name in these rows, the leading stretch holds the metrics against the right
        // edge.
        line->line()->addStretch();
        line->line()->addWidget(new TrailingMetrics(part.files, part.bytes, tokens::inkBody, part.chevron));
        card->addRow(line);
    }
    body->addWidget(card);
}

void KitRowsGallery::addRowActions() {
    QVBoxLayout* body = section("Row actions");
    // The entries are added with no handler connected, so choosing one here has no effect beyond
    // closing the menu.
    auto* menu = new RowMenu;
    menu->rowMenu()->addAction(QStringLiteral("Reveal in Files"));
    menu->rowMenu()->addAction(QStringLiteral("Copy path"));
    // The true after the action list is the argument that the rows card fills with its hovering
    // flag, so these actions are shown without a pointer over them.
    body->addWidget(
        row({new RowActionIcons(
                 {RowAction{"open", QStringLiteral("Open"), "arrow.up.right.square", QStringLiteral("Open"), false, {}},
                  RowAction{"remove", QStringLiteral("Remove"), "xmark", QStringLiteral("Move to Trash"), true, {}}},
                 true, QStringLiteral("Notes")),
             menu}));
    body->addWidget(new InlineConfirm(QStringLiteral("Move “Old installer” to the Trash? It frees 1.1 MB."),
                                      QStringLiteral("Move to Trash"), {}, {}));
}

void KitRowsGallery::addSegmentBars() {
    QVBoxLayout* body = section("Segment bars");
    // The choices are static because the bars' bindings refer to them after this function has
    // returned. That also makes them shared: every gallery in the process uses the same three
    // values, and a rebuilt one starts from the last choice.
    static int textChoice = 1;
    static int iconChoice = 0;
    static int missingChoice = 7;
    body->addWidget(row({new SegmentBar<int>(
        QStringLiteral("Sort by"),
        {{QStringLiteral("Name"), 0}, {QStringLiteral("Size"), 1}, {QStringLiteral("Last opened"), 2}},
        Binding<int>::to(textChoice))}));
    // Both bars below take this one list, so the bound choice is the only difference between them.
    // The values are 0 to 2, which is why missingChoice, at 7, matches no segment.
    const std::vector<IconSegmentBar<int>::Item> icons{{"list.bullet", QStringLiteral("List"), 0},
                                                       {"square.grid.2x2", QStringLiteral("Grid"), 1},
                                                       {"checklist", QStringLiteral("Checklist"), 2}};
    body->addWidget(
        row({new IconSegmentBar<int>(QStringLiteral("View"), icons, Binding<int>::to(iconChoice), tokens::brand2),
             new IconSegmentBar<int>(QStringLiteral("View"), icons, Binding<int>::to(missingChoice), tokens::brand2),
             caption(QStringLiteral("a selection no segment has: no thumb"))}));
}

void KitRowsGallery::addSectionHeaders() {
    QVBoxLayout* body = section("Section headers");
    // The two headers try opposite optional parts: the page one has a symbol and a button but no
    // sentence, the band one a sentence and a caption but no symbol.
    body->addWidget(new PageSectionHeader(
        QStringLiteral("Leftovers"), PageSectionRegister::page, std::nullopt,
        new SelectionSymbol("info.circle", 15, false),
        new RescanButton(false, QStringLiteral("Scan again"), std::nullopt, "arrow.clockwise", {})));
    body->addWidget(
        new PageSectionHeader(QStringLiteral("Large and old files"), PageSectionRegister::band,
                              QStringLiteral("Files over 100 MB that nobody has opened for a year, largest first."),
                              nullptr, caption(QStringLiteral("12 items"))));
}

void KitRowsGallery::addReadoutRows() {
    QVBoxLayout* body = section("Readout rows");
    body->addWidget(new ReadoutRow("trash", tokens::red, QStringLiteral("Moves Slack to the Trash")));
    body->addWidget(new ReadoutRow("externaldrive", tokens::brand2, QStringLiteral("Frees 412 MB"),
                                   QStringLiteral("including its caches")));
    body->addWidget(
        new ReadoutRow("checkmark.circle.fill", tokens::greenSolid, QStringLiteral("Keeps your documents")));
}

void KitRowsGallery::addRescanButtons() {
    QVBoxLayout* body = section("Rescan buttons");
    // The second and third buttons differ only in the first argument, so the same labelled button
    // is seen idle and scanning. The first passes no label.
    body->addWidget(row({new RescanButton(false, QStringLiteral("Scan again"), std::nullopt, "arrow.clockwise", {}),
                         new RescanButton(false, QStringLiteral("Check for updates"), QStringLiteral("Check"),
                                          "arrow.triangle.2.circlepath", {}),
                         new RescanButton(true, QStringLiteral("Check for updates"), QStringLiteral("Check"),
                                          "arrow.triangle.2.circlepath", {}),
                         caption(QStringLiteral("idle · labelled · scanning"))}));
}

void KitRowsGallery::addInspector() {
    QVBoxLayout* body = section("Inspector column");
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(railRow(QStringLiteral("uBlock Origin"), "eye", true));
    list->addWidget(railRow(QStringLiteral("Bitwarden"), "lock.fill", false));
    list->addStretch();
    // The column takes its main content at construction and its side panel later through
    // setPanel(), which here comes before setShown(true) so there is a panel to show.
    auto* inspector = new InspectorColumn(content, ColumnWidth{"galleryInspectorWidth", 180, 220, 300});
    auto* panel = new RowsCard(12, 10);
    KitText* details = paragraph(QStringLiteral("uBlock Origin\nVersion 1.57 · enabled in 2 profiles"), 200);
    // These margins lie inside the fixed width of 200, which leaves 176 across for the text.
    details->setContentsMargins(12, 0, 12, 0);
    panel->addRow(details);
    inspector->setPanel(panel);
    // Shown without motion, so the sample is still.
    const EnvironmentOverrides saved = KitEnvironment::shared().appOverrides();
    // Starting from a copy of the saved overrides changes reduceMotion alone and keeps whatever
    // else the application has set.
    EnvironmentOverrides still = saved;
    still.reduceMotion = true;
    // These overrides apply to the whole application, so they are in place just for the setShown
    // call and put back straight after it. Keep the three calls together with no return between
    // them, or Reduce Motion would stay on everywhere.
    KitEnvironment::shared().setAppOverrides(still);
    inspector->setShown(true);
    KitEnvironment::shared().setAppOverrides(saved);
    inspector->setFixedHeight(96);
    body->addWidget(inspector);
}

}  // namespace vantry
