/*
 * Builds a page of progress, capacity and result displays filled with made-up figures, so each can
 * be seen without a scan running. The constructor sets up column_ and calls the add methods in
 * page order, and each places its samples in a layout from section(). segment(), cleanup() and
 * library() supply data that several sections share, so an edit there shows in more than one
 * place. Samples that would animate in on first showing go through still(), which turns on Reduce
 * Motion for that widget alone.
 */
#include "gallery/KitWorkingGallery.h"

#include "gallery/GallerySample.h"
#include "gallery/KitGallery.h"
#include "ui/DesignTokens.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/CapacityLegend.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitText.h"
#include "ui/views/MetricInstrumentView.h"
#include "ui/views/WorkingPlaceReadout.h"
#include "ui/views/WorkingProgressBar.h"
#include "ui/views/WorkingReadouts.h"
#include "ui/views/WorkingScreen.h"

#include <QVBoxLayout>

namespace vantry {

namespace {

// Fills every field of the aggregate by position, so a change to the field order in
// CapacitySegment must be matched here. Callers give only what differs, and set rarer fields such
// as emphasised on the result.
CapacitySegment segment(std::string id, std::string label, double weight, std::string value, const Color& fill,
                        CapacitySegment::Style style = CapacitySegment::Style::solid, bool hollow = false) {
    return CapacitySegment{std::move(id), std::move(label), weight, std::move(value), fill, style,
                           hollow,        std::nullopt,     false};
}

// What a finished scan found, as the clean header shows it.
std::vector<CapacitySegment> cleanup() {
    // The weights add up to 59.62, so caches is about 0.03% of the bar: on one 600 wide that would
    // be 0.2, well under the minimum of 2 used in addCapacityBars(). The value texts are not
    // derived from the weights, so edit both together.
    auto kept = segment("kept", "Kept", 41, "41.0 GB", tokens::inkPrimary.at(0.16));
    kept.hollow = true;
    auto picked = segment("picked", "Picked", 6.2, "6.2 GB", tokens::brand2, CapacitySegment::Style::proposed);
    picked.emphasised = true;
    return {segment("freed", "Freed", 12.4, "12.4 GB", tokens::greenSolid, CapacitySegment::Style::settled), picked,
            segment("caches", "Caches", 0.02, "24 MB", tokens::amber), kept};
}

// A sample column that shows its parts at once (the stagger and roll of the
// first showing would leave a still picture empty).
QWidget* still(QWidget* widget) {
    // Returns the widget it was given so the call can be wrapped around an argument of
    // addWidget(). The override is set before the widget joins the page, and so before its first
    // showing.
    KitEnvironment::setOverrides(widget, {.reduceMotion = true});
    return widget;
}

// Used by the working place and working readouts sections, which pass different fractions for the
// same location.
WorkingPlace library(double fraction) {
    return WorkingPlace{
        {std::string(".cache"), "editor"}, std::string("com.example.editor/index/segments-04.db"), fraction, true};
}

}  // namespace

// The order follows the constructor's calls, and each title is repeated as a literal in its add
// method, so change them together.
QStringList KitWorkingGallery::sectionTitles() {
    return {"Capacity bars",    "Capacity legends", "Working progress bar", "Working place",     "Working readouts",
            "Checkup readouts", "Hero readout",     "Working screen",       "Metric instruments"};
}

KitWorkingGallery::KitWorkingGallery(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(10);
    // Two side margins of 24 make up the 48, leaving kWidth for the samples.
    setFixedWidth(kWidth + 48);
    addCapacityBars();
    addCapacityLegends();
    addWorkingProgress();
    addWorkingPlace();
    addWorkingReadouts();
    addCheckupReadouts();
    addHeroReadouts();
    addWorkingScreen();
    addMetricInstruments();
    column_->addStretch();
}

QVBoxLayout* KitWorkingGallery::section(const QString& title) {
    return KitGallery::addSection(column_, title);
}

void KitWorkingGallery::addCapacityBars() {
    QVBoxLayout* body = section("Capacity bars");
    body->addWidget(
        sampleCaption("34 high, flush, with its track: settled, proposed (dashed), a tiny part at its floor"));
    body->addWidget(
        new CapacityBar(cleanup(), {.height = 34, .gap = 0, .minimumSegment = 2, .inset = 0}, {}, std::nullopt));
    body->addWidget(sampleCaption("18 high, 3 apart and 3 in, no track"));
    // Weights need no fixed total: these add up to 9, so Apps has 5/9 of the whole. The inset of 3
    // at top and bottom leaves 12 of the 18 for the segments.
    body->addWidget(new CapacityBar(
        {segment("apps", "Apps", 5, "5 GB", tokens::brand2), segment("docs", "Documents", 3, "3 GB", tokens::teal),
         segment("other", "Other", 1, "1 GB", tokens::metricSlate)},
        {.height = 18, .gap = 3, .minimumSegment = 3, .inset = 3}, {}, std::nullopt));
    body->addWidget(sampleCaption("6 high: a filled part and the rest on a faint track"));
    // The second segment is filled with clear, so the track colour passed below shows through it.
    // The two weights add up to 1, which lets them match their percentage labels.
    body->addWidget(new CapacityBar(
        {segment("used", "Used", 0.64, "64%", tokens::brand2), segment("rest", "Free", 0.36, "36%", tokens::clear)},
        {.height = 6, .gap = 0, .minimumSegment = 2, .inset = 0},
        {std::nullopt, Color(tokens::surfacePanel2), std::nullopt}, std::nullopt));
}

void KitWorkingGallery::addCapacityLegends() {
    QVBoxLayout* body = section("Capacity legends");
    body->addWidget(new CapacityLegend(cleanup(), CapacityLegend::Presentation::inlined, Qt::Horizontal, {}, {}, {}));
    auto* column = new CapacityLegend(cleanup(), CapacityLegend::Presentation::inlined, Qt::Vertical, {}, {}, {});
    column->setFixedWidth(240);
    body->addWidget(column);
    // The ids "freed" and "caches" name segments made in cleanup(), so renaming one there means
    // renaming it here. The callback is present but does nothing.
    auto* card = new CapacityLegend(
        cleanup(), CapacityLegend::Presentation::card, Qt::Horizontal, [](const CapacitySegment&) {},
        {"freed", "caches"}, QString("Opens the list"));
    card->setFixedWidth(kWidth);
    body->addWidget(card);
}

void KitWorkingGallery::addWorkingProgress() {
    QVBoxLayout* body = section("Working progress bar");
    // The second number is a share of its own and not an end point: 0.55 done and 0.15 in flight
    // leave 0.30 to come. The calm bar has 0.25 done, 0.5 in flight and 0.25 to come.
    auto* bar = new WorkingProgressBar(0.55, 0.15);
    bar->setFixedWidth(260);
    body->addWidget(bar);
    auto* calm = new WorkingProgressBar(0.25, 0.5);
    calm->setFixedWidth(260);
    body->addWidget(still(calm));
    body->addWidget(sampleCaption("Done, in flight (breathing) and to come; the second under Reduce Motion"));
}

void KitWorkingGallery::addWorkingPlace() {
    QVBoxLayout* body = section("Working place");
    body->addWidget(new WorkingPlaceReadout(library(0.42)));
    // The sparse case: no first name, no path, and a fraction of 1.7, past the whole, to show what
    // the readout makes of a value above 1.
    body->addWidget(new WorkingPlaceReadout(WorkingPlace{{std::nullopt, "Downloads"}, std::nullopt, 1.7, false}));
}

void KitWorkingGallery::addWorkingReadouts() {
    QVBoxLayout* body = section("Working readouts");
    WorkingReadoutsModel scan;
    scan.title.emplace("Looking through your disk");
    // The headline is given twice, as text here and as a number in heroNumber, and nothing in this
    // method ties the two together, so keep them equal.
    scan.heroValue.emplace("12.4");
    scan.heroUnit.emplace("GB");
    scan.heroNumber = 12.4;
    scan.heroTrailing.emplace("found so far");
    scan.detail.emplace("18,204 of 42,000 folders");
    // These counts repeat the detail text in the same way. 18204 of 42000 is about 0.433, which is
    // where the 0.43 for the place comes from.
    scan.completed = 18204;
    scan.working = 4000;
    scan.total = 42000;
    scan.place = library(0.43);
    scan.placeLabel.emplace("Reading now");
    scan.placeFooterLeading.emplace("~/Library/Caches");
    scan.placeFooterTrailing.emplace("2,310 files/s");
    scan.onStop = [] {};
    body->addWidget(still(new WorkingReadouts(scan)));

    // Only a title and a ticker are set, the shape of a search with nothing to count. Since
    // still() applies Reduce Motion, the path given here is not what the sample reads out; the
    // caption below says so.
    WorkingReadoutsModel ticking;
    ticking.title.emplace("Looking for leftovers");
    ticking.ticker.emplace("~/.config/some-editor/extensions/cache/blob-0042");
    body->addWidget(still(new WorkingReadouts(ticking)));
    body->addWidget(sampleCaption("Under Reduce Motion the ticker reads a fixed line"));
}

void KitWorkingGallery::addCheckupReadouts() {
    QVBoxLayout* body = section("Checkup readouts");
    // The checkup() factory fills the model from a category, a position of 7 in 26, a stop action
    // and a name, in place of the field-by-field setup used for the scan.
    body->addWidget(still(new WorkingReadouts(WorkingReadoutsModel::checkup(
        CheckCategory::battery, 7, 26, [] {}, "Ada's Studio"))));
}

void KitWorkingGallery::addHeroReadouts() {
    QVBoxLayout* body = section("Hero readout");
    // The display sample passes its number beside the text, and the two must agree. The centred
    // and page samples pass nullopt and rely on the text alone.
    body->addWidget(new HeroReadout("23.6", "GB", HeroReadout::Stop::display, 23.6, false, QString("can go")));
    body->addWidget(row({new HeroReadout("1,204", "files", HeroReadout::Stop::centered, std::nullopt, false, {}),
                         new HeroReadout("3", "folders", HeroReadout::Stop::page, std::nullopt, false, {})},
                        28));
}

void KitWorkingGallery::addWorkingScreen() {
    QVBoxLayout* body = section("Working screen");
    // The content is filled in completely before it is handed to the screen's constructor; nothing
    // is set on the screen afterwards but its size.
    WorkingScreenContent content;
    content.title = "Finding your documents";
    content.heroValue.emplace("318");
    content.heroUnit.emplace("documents");
    content.completed = 3;
    content.total = 8;
    content.detail.emplace("Desktop, Documents and Downloads");
    content.stopTitle = "Stop";
    content.onStop = [] {};
    auto* screen = new WorkingScreen(new IconTile("doc.on.doc", tokens::brand2, tokens::brand2.at(0.14), 56), content);
    screen->setFixedSize(kWidth, 420);
    body->addWidget(still(screen));
}

void KitWorkingGallery::addMetricInstruments() {
    QVBoxLayout* body = section("Metric instruments");
    // The argument order differs between kinds: Matrix takes the total first, so {12, 4} is 4 of
    // 12, while Standing takes the position first, so {3, 12} is 3 of 12. The captions are written
    // by hand and must follow the numbers.
    const std::pair<MetricInstrument, const char*> samples[] = {
        {{MetricInstrument::Progress{0.62}}, "Progress 0.62"},
        {{MetricInstrument::Range{0.58, 6}}, "Range 0.58 of 6"},
        {{MetricInstrument::Matrix{12, 4}}, "Matrix 4 of 12"},
        {{MetricInstrument::Standing{3, 12}}, "Standing 3 of 12"},
    };
    for (const auto& [instrument, text] : samples) {
        auto* line = new QWidget;
        auto* stack = new QHBoxLayout(line);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(16);
        auto* view = new MetricInstrumentView(instrument, tokens::brand2, false, std::nullopt);
        // A common width of 180 lines up the captions beside the four instruments, and the closing
        // stretch keeps each pair at the left.
        view->setFixedWidth(180);
        stack->addWidget(view);
        stack->addWidget(sampleCaption(text));
        stack->addStretch();
        body->addWidget(line);
    }
}

}  // namespace vantry
