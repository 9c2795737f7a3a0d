/*
 * Shows the piles of files still to be decided and starts a walk through one of them. A
 * resultsChanged signal leads to scanChanged(), which compares a key of the scan's three lists
 * with the last one and, when it differs, works out the piles and rebuilds the content. A click on
 * a row leads to openPile(), which works out that pile's files afresh from the same lists and
 * hands the walk to the scan state. The view itself changes no files.
 */
#include "disk/views/DiskDecisionPilesView.h"

#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/DiskCategoryIcon.h"
#include "disk/views/DiskHomeTiles.h"
#include "files/DiskFormat.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

QWidget* decisionPileRow(const DecisionPile& pile, std::function<void()> action) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(new DiskCategoryIcon(pile.id, 22), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = QString::fromStdString(title(pile.id));
    texts->addWidget(new KitText(name, FontSpec{13}, tokens::inkLabel));
    texts->addWidget(new KitText(filePhrase(pile.fileCount), FontSpec{11, FontWeight::regular, FontDesign::monospaced},
                                 tokens::inkMuted));
    row->addLayout(texts);
    row->addStretch(1);
    row->addSpacing(8);
    auto* size = new KitText(bytesText(pile.bytes), FontSpec{13, FontWeight::semibold}.monospacedDigits(),
                             tokens::inkLabel);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed width, right alignment and equally wide digits make the sizes line up as a column
    // from row to row, whatever their length.
    size->setFixedWidth(84);
    row->addWidget(size, 0, Qt::AlignVCenter);
    row->addWidget(new KitText(QObject::tr("Look through"), FontSpec{13}, tokens::brand2), 0, Qt::AlignVCenter);
    row->addWidget(new SymbolGlyph("chevron.right", 10, tokens::brand2), 0, Qt::AlignVCenter);
    // The row's separate texts are joined into one accessible name, in the order title, size, file
    // count and then what a press does.
    return new DiskRowButton(holder,
                             name + QStringLiteral(", ") + bytesText(pile.bytes) + QStringLiteral(", ") +
                                 filePhrase(pile.fileCount) +
                                 QObject::tr(". Look through them one at a time, biggest first."),
                             std::move(action));
}

DiskDecisionPilesView::PoolKey DiskDecisionPilesView::PoolKey::of(const DiskScanState& scan) {
    // All three lists must be non-null here, because their sizes are read. The addresses are kept
    // for comparison only: they are never followed later and do not keep a list alive. The counts
    // catch a list that shrinks at the same address.
    return PoolKey{scan.everything().get(),       scan.safeFiles().get(),       scan.needsYouFiles().get(),
                   scan.everything()->size(),     scan.safeFiles()->size(),     scan.needsYouFiles()->size()};
}

DiskDecisionPilesView::DiskDecisionPilesView(DiskScanState& scan, std::function<DiskServicing*()> service,
                                             QWidget* parent)
    : QWidget(parent), scan_(scan), service_(std::move(service)) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 16, 24, 16);
    pageChrome(this, std::nullopt, PageChromeSlots{});
    PageChrome::of(this)->setTitle(tr("Sort It Out").toStdString());
    connect(&scan_, &DiskScanState::resultsChanged, this, &DiskDecisionPilesView::scanChanged);
    // Builds the first content from whatever the scan already holds. The layout must exist by now,
    // since rebuild() adds to it.
    scanChanged();
}

void DiskDecisionPilesView::scanChanged() {
    const PoolKey key = PoolKey::of(scan_);
    // key_ is empty on the first call, so the first build always goes through. Later signals that
    // leave the three lists alone stop here and keep the rows as they are.
    if (key_ && *key_ == key) return;
    key_ = key;
    // openPile() uses the same three lists, so a pile and the walk it opens are drawn from the
    // same files.
    piles_ = decisionPiles(*scan_.everything(), offeredPaths(*scan_.safeFiles(), *scan_.needsYouFiles()));
    rebuild();
}

void DiskDecisionPilesView::openPile(DiskCategoryID category) {
    // Worked out at the time of the click and not taken from piles_, which holds what was true
    // when the rows were built.
    const std::vector<std::string> paths =
        pileFiles(category, *scan_.everything(), offeredPaths(*scan_.safeFiles(), *scan_.needsYouFiles()));
    // Both the function and the service it returns may be null; either way no walk is set.
    if (!service_ || !service_()) return;
    // A pile with no files left sets no walk, so index 0 below always points at a real path.
    if (paths.empty()) return;
    DiskQuickLook look;
    look.walk.paths = paths;
    look.walk.index = 0;
    look.category = category;
    scan_.setQuickLook(std::move(look));
}

void DiskDecisionPilesView::rebuild() {
    ChildSwap::retire(content_);
    content_ = new QWidget;
    content_->setMaximumWidth(1180);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The cast relies on the constructor having installed a QHBoxLayout. Together with the maximum
    // width, the alignment keeps the column centred and at most 1180 pixels wide in a large
    // window.
    static_cast<QHBoxLayout*>(layout())->addWidget(content_, 0, Qt::AlignTop | Qt::AlignHCenter);
    if (piles_.empty()) {
        column->addSpacing(48);
        column->addWidget(new SymbolGlyph("checkmark.circle", 32, tokens::inkMuted), 0, Qt::AlignHCenter);
        auto* heading = new KitText(tr("Nothing left to sort"), FontSpec{17, FontWeight::semibold}, tokens::inkLabel);
        heading->setAlignment(Qt::AlignHCenter);
        column->addWidget(heading);
        auto* detail = new KitText(tr("Every file Vantry measured is already accounted for above."), FontSpec{13},
                                   tokens::inkMuted);
        detail->setAlignment(Qt::AlignHCenter);
        column->addWidget(detail);
        column->addStretch(1);
        // The empty page ends here, without the intro or the card of rows.
        return;
    }
    auto* intro = new KitText(tr("One decision a pile instead of one a file. Each opens the biggest first, so you can "
                                 "stop as soon as it stops being worth it."),
                              FontSpec{13}, tokens::inkBody);
    intro->setWraps(true);
    column->addWidget(intro);
    QList<QWidget*> rows;
    QPointer<DiskDecisionPilesView> self(this);
    for (const DecisionPile& pile : piles_) {
        // The id is copied because `pile` refers into piles_, which the next changed scan replaces
        // while a row's action may still exist. The QPointer covers the view itself going away.
        const DiskCategoryID id = pile.id;
        rows << decisionPileRow(pile, [self, id] {
            if (self) self->openPile(id);
        });
    }
    column->addWidget(dividedCard(rows));
    column->addStretch(1);
}

}  // namespace vantry
