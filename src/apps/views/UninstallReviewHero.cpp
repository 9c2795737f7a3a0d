/*
 * Builds the summary panel of the uninstall review in one pass, inside the constructor. The
 * drive's figures are brought into range first, and both halves then draw on those same numbers:
 * the left half shows the headline figure, the free-space line, the sentence and the warning, the
 * right half the drive's bar with its legend. The wording comes from the plan, the selection and
 * the tally together, so the three have to describe the same moment. What is shown is a snapshot
 * of the state at construction.
 */
#include "apps/views/UninstallReviewHero.h"

#include "apps/UninstallReviewWording.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppsPageParts.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/CapacityLegend.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <string>

namespace vantry {

using namespace AppsPageParts;

UninstallReviewHero::UninstallReviewHero(const AppsState& apps, const UninstallReviewPlan& plan,
                                         const UninstallSelection::Tally& tally, QWidget* parent)
    : QWidget(parent) {
    const UninstallSelection& selection = apps.reviewSelection();
    const auto drive = apps.reviewDrive();
    // The order matters: `total` is floored at 0 before it becomes the upper bound for `free`,
    // since std::clamp is undefined when the upper bound lies below the lower one.
    const std::int64_t total = std::max<std::int64_t>(0, drive.total);
    const std::int64_t free = std::clamp<std::int64_t>(drive.free, 0, total);
    const std::int64_t selected = std::max<std::int64_t>(0, tally.selectedBytes);
    // The headline never claims more than the used space: with a total of 500, 450 free and 80
    // selected, it shows 50.
    const std::int64_t reclaim = std::min(total - free, selected);
    const int appCount = static_cast<int>(selection.selectedApps(plan.apps).size());
    // std::all_of is true for an empty range, so the empty check keeps a plan without apps from
    // counting as all departed.
    const bool allDeparted = !plan.apps.empty() && std::all_of(plan.apps.begin(), plan.apps.end(),
                                                                [](const UninstallApp& app) { return app.isDeparted; });
    const int fileCount = tally.selectedFiles;
    const int heldForReview = tally.heldForReview;
    const std::int64_t heldBytes = tally.kept.bytes;
    // The same set goes to the commit wording and to the count of bytes leaving for good, so both
    // treat the same apps as leaving through their owner.
    std::set<std::string> throughOwner;
    for (const auto& app : plan.apps) {
        if (app.leavesThroughOwner) throughOwner.insert(app.id);
    }
    const UninstallWording::HeroReclaimWords words =
        UninstallWording::heroReclaimWords(uninstallCommit(plan, selection, throughOwner, tally), plan.disposal);

    // Each half at the top, as tall as its width needs: an alignment on the
    // row itself would hold it to its one-line height.
    auto* pair = row(this, 24);

    auto* summary = new QWidget;
    auto* summaryColumn = column(summary, 16);
    auto* figure = new QWidget;
    auto* figureRow = row(figure, 8);
    figureRow->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Neither side of the minimum can be negative, so this branch means exactly zero. Both
    // branches set `reclaim_`, and both name the figure as a whole because its number and words
    // are separate texts.
    if (reclaim < 1) {
        reclaim_ = new KitText(tr("Nothing"), styleFont(TextStyle::largeTitle, FontWeight::bold), tokens::inkMuted);
        figureRow->addWidget(reclaim_);
        figureRow->addWidget(new KitText(tr("selected"), styleFont(TextStyle::title3), tokens::inkMuted));
        figure->setAccessibleName(tr("Nothing selected"));
    } else {
        reclaim_ = new KitText(viewText(formatByteCount(reclaim)), styleFont(TextStyle::largeTitle, FontWeight::bold),
                               tokens::greenChipInk);
        figureRow->addWidget(reclaim_);
        figureRow->addWidget(new KitText(viewText(words.after), styleFont(TextStyle::title3), tokens::inkMuted));
        figure->setAccessibleName(viewText(formatByteCount(reclaim) + " " + words.after));
    }
    figureRow->addStretch();
    summaryColumn->addWidget(figure);
    auto* lines = new QWidget;
    auto* linesColumn = column(lines, 4);
    // What goes to the Trash stays on the disk: only what leaves for good adds to the space after.
    const std::int64_t leaving =
        std::min(total - free, UninstallWording::bytesLeavingForGood(plan, selection, throughOwner, tally));
    // `leaving` is capped at the used space, so the space after can't pass the total. The line can
    // grow by less than the headline: with 100 free and 30 selected, none of it leaving for good,
    // it stays at 100 while the headline says 30.
    freeLine_ = new KitText(viewText(UninstallWording::freeSpaceLine(free, free + std::max<std::int64_t>(0, leaving))),
                            styleFont(TextStyle::caption).monospacedDigits(), tokens::inkBody);
    linesColumn->addWidget(freeLine_);
    sentence_ = new KitText(viewText(UninstallWording::heroSentence(allDeparted, appCount, fileCount, plan.disposal)),
                            styleFont(TextStyle::callout), tokens::inkBody);
    sentence_->setWraps(true);
    linesColumn->addWidget(sentence_);
    // The warning row keeps its place when empty, so the hero never changes height.
    auto* warningRow = new QWidget;
    auto* warningLayout = row(warningRow, 6);
    const auto warning = UninstallWording::heroWarning(heldForReview, heldBytes);
    auto* glyph = new SymbolGlyph("exclamationmark.triangle", 11, tokens::amberText);
    warningLayout->addWidget(glyph, 0, Qt::AlignTop);
    // Without a warning a single space stands in, giving the row a line of text to take its height
    // from.
    warning_ = new KitText(warning ? viewText(*warning) : QStringLiteral(" "), styleFont(TextStyle::callout), tokens::inkBody);
    warning_->setWraps(true);
    warningLayout->addWidget(warning_, 1);
    // A hidden widget gives up its room in a Qt layout, so the glyph can go only because the
    // transparent text still holds the row open.
    if (!warning) {
        glyph->setVisible(false);
        warning_->setColor(tokens::clear);
    }
    linesColumn->addWidget(warningRow);
    summaryColumn->addWidget(lines);
    pair->addWidget(summary, 1, Qt::AlignTop);

    auto* driveBlock = new QWidget;
    auto* driveColumn = column(driveBlock, 12);
    auto* labels = new QWidget;
    auto* labelRow = row(labels, 8);
    labelRow->addWidget(new KitText(tr(UninstallWording::kDriveLabel), styleFont(TextStyle::callout, FontWeight::semibold),
                                    tokens::inkLabel));
    labelRow->addStretch();
    labelRow->addWidget(new KitText(viewText(formatByteCount(total)), styleFont(TextStyle::caption).monospacedDigits(),
                                    tokens::inkBody));
    driveColumn->addWidget(labels);
    // The bar and the legend below take the same segments, so their entries can't drift apart. The
    // segments and the bar's text get the uncapped `selected`, not `reclaim`.
    const auto segments =
        uninstallDriveSegments(UninstallBarPhase::review, words.legend, "Available", total, free, selected);
    bar_ = new CapacityBar(segments, BarGeometry::CapacitySettings{18, 0, 2, 0}, CapacityBar::Track{},
                           viewText(reviewDriveText(UninstallBarPhase::review, total, free, selected)));
    driveColumn->addWidget(bar_);
    driveColumn->addWidget(new CapacityLegend(segments, CapacityLegend::Presentation::inlined, Qt::Vertical, nullptr, {},
                                              std::nullopt));
    pair->addWidget(driveBlock, 1, Qt::AlignTop);
}

}  // namespace vantry
