/*
 * Builds a column of small shared widgets under section titles: buttons, chips, rows,
 * placeholders, rings and bars. The constructor runs the add functions in a fixed order, and each
 * gets its body from section and fills it with samples that have fixed data. Widgets that normally
 * change over time or depend on a system setting are brought to a chosen state here, through an
 * event filter for the counting figures and an environment override for one of the bones. Widgets
 * belong to the parents they are laid out in, and the gallery keeps only its column.
 */
#include "gallery/KitPiecesGallery.h"

#include "gallery/GallerySample.h"
#include "gallery/KitGallery.h"
#include "ui/DesignTokens.h"
#include "ui/views/Bone.h"
#include "ui/views/BrowseCard.h"
#include "ui/views/ChevronLink.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/CircularProgress.h"
#include "ui/views/CountUpGB.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/MetaRow.h"
#include "ui/views/MiniChip.h"
#include "ui/views/MonoTile.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PillButton.h"
#include "ui/views/PinnedSectionBand.h"
#include "ui/views/QuietTextButton.h"
#include "ui/views/RollingDigits.h"
#include "ui/views/RowActionButton.h"
#include "ui/views/SegmentedBar.h"
#include "ui/views/SelectChip.h"
#include "ui/views/SuccessOrb.h"
#include "ui/views/TopScrollFade.h"

#include <QEvent>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vantry {

namespace {

// Shows a count-up as it ends: its roll jumps to its last frame once it starts.
class SettledCountUp : public QObject {
public:
    // The figure is the parent of this helper, so the helper goes when the figure does. That is
    // why callers can create one and keep no pointer to it.
    explicit SettledCountUp(CountUpGB* figure) : QObject(figure), figure_(figure) { figure->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // An event filter sees Show before the figure does, so a roll that starts on being
            // shown isn't running yet. The zero timer puts the jump off until control is back in
            // the event loop. Passing this as context drops the call if the helper is destroyed
            // first, so figure_ is not used after its end.
            QTimer::singleShot(0, this, [this] {
                KitAnimation& roll = figure_->figure().animation();
                // A duration of zero means there is nothing to skip, and the roll is then left
                // alone.
                if (roll.duration() > 0) roll.setCurrentTime(roll.duration());
            });
        }
        // False lets the event go on to the figure, which still has to handle its own Show.
        return false;
    }

private:
    CountUpGB* figure_;
};

}  // namespace

// The order matches the constructor's calls, but the titles are typed again in each add function,
// so a new or renamed section needs a change in both places.
QStringList KitPiecesGallery::sectionTitles() {
    return {"Shared buttons", "Chips and tiles", "Meta rows and links", "Chip flow",       "Browse surface",
            "Skeleton bones", "Progress rings",  "Celebration",         "Composition bars"};
}

KitPiecesGallery::KitPiecesGallery(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(10);
    // With a margin of 24 on each side, the 48 added here leaves exactly kWidth for the samples.
    setFixedWidth(kWidth + 48);
    addSharedButtons();
    addChipsAndTiles();
    addMetaRowsAndLinks();
    addChipFlow();
    addBrowseSurface();
    addBones();
    addRings();
    addCelebration();
    addCompositionBars();
    column_->addStretch();
}

QVBoxLayout* KitPiecesGallery::section(const QString& title) {
    return KitGallery::addSection(column_, title);
}

void KitPiecesGallery::addSharedButtons() {
    QVBoxLayout* body = section("Shared buttons");
    body->addWidget(row({new PillButton("Uninstall", PillButton::Weight::filled, tokens::redDeep, false, {}),
                         new PillButton("Continue", PillButton::Weight::filled, tokens::brand2, false, {}),
                         new PillButton("Send feedback", PillButton::Weight::outlined, tokens::brand2, false, {})}));
    body->addWidget(
        row({new QuietTextButton("Skip for now", {}), new OutlineButton("Show all files", tokens::inkBody, {})}));
    auto* choices = new QWidget;
    // The fixed width gives the three chips a set space to share: 360 less two gaps of 8 leaves
    // 344 for them.
    choices->setFixedWidth(360);
    auto* line = new QHBoxLayout(choices);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new SelectChip("Daily", false, {}));
    line->addWidget(new SelectChip("Weekly", true, {}));
    line->addWidget(new SelectChip("Monthly", false, {}));
    body->addWidget(row({choices, new RowActionButton("folder", "Show in Files", {}),
                         new RowActionButton("doc.on.doc", "Copy Path", {})}));
}

void KitPiecesGallery::addChipsAndTiles() {
    QVBoxLayout* body = section("Chips and tiles");
    body->addWidget(
        row({new MiniChip("Update", std::string("arrow.down.circle"), tokens::brand2, tokens::brand2.at(0.12)),
             new MiniChip("Signed", std::string("checkmark"), tokens::greenChipInk, tokens::greenChipFill),
             new MiniChip("Beta", std::nullopt, tokens::violetText, tokens::violet.at(0.12)),
             new MiniChip("Autostart", std::nullopt, tokens::amberText2, tokens::amber.at(0.2))},
            6));
    // The numbers in the captions are typed by hand and repeat the sizes passed to the tiles, so a
    // changed size needs a changed caption.
    body->addWidget(row({withCaption(new IconTile("externaldrive", tokens::brand2, tokens::brand2.at(0.14), 40), "40"),
                         withCaption(new IconTile("trash", tokens::red, tokens::red.at(0.12), 24), "24: a circle"),
                         withCaption(new MonoTile(28), "Mono 28"), withCaption(new MonoTile(40), "Mono 40")},
                        20));
}

void KitPiecesGallery::addMetaRowsAndLinks() {
    QVBoxLayout* body = section("Meta rows and links");
    auto* card = new GroupCard(false);
    card->setFixedWidth(kWidth);
    card->addRow(new MetaRow("Version", "4.12.1", false, tokens::inkBody));
    // The lines between rows are added by hand, one between each two rows and none after the last.
    // A further row needs its own line in front of it.
    card->addRow(new Hairline(tokens::hairline));
    card->addRow(new MetaRow("Identifier", "com.example.extension.helper", true, tokens::inkBody));
    card->addRow(new Hairline(tokens::hairline));
    // The path is far longer than the other values, to show what a row does with text that is too
    // long for the card.
    card->addRow(new MetaRow(
        "Location", "/home/ada/.config/google-chrome/Default/Extensions/aapbdbdomjkkjkaonfhkkikfgjllcleb/2.0.16_0",
        true, tokens::inkMuted));
    body->addWidget(card);
    body->addWidget(row({new ChevronLink("What does this mean?", 13, FontWeight::semibold, {}),
                         new ChevronLink("Show everything", 11, FontWeight::regular, {})},
                        24));
}

void KitPiecesGallery::addChipFlow() {
    QVBoxLayout* body = section("Chip flow");
    auto* holder = new QWidget;
    // The width is fixed before the flow is measured, because the measurement below reads it back
    // from the holder.
    holder->setFixedWidth(300);
    auto* flow = new ChipFlow(4, 4, holder);
    for (const char* word : {"Caches", "Logs", "Old downloads", "Installers", "Build folders", "Duplicates",
                             "Leftovers of removed apps", "Screenshots", "AI residue"}) {
        flow->addWidget(new MiniChip(word, std::nullopt, tokens::inkBody, tokens::inkPrimary.at(0.06)));
    }
    // The page is sized before it is laid out: the flow's height for its width, now.
    holder->setFixedHeight(flow->heightForWidth(holder->width()));
    body->addWidget(withCaption(holder, "Wrapped at 300"));
}

void KitPiecesGallery::addBrowseSurface() {
    QVBoxLayout* body = section("Browse surface");
    auto* card = new BrowseCard;
    // The card stays 190 high however many names are listed, and the list gets what the band
    // leaves of it.
    card->setFixedSize(kWidth, 190);
    auto* band = new PinnedSectionBand;
    band->contentLayout()->setContentsMargins(14, 8, 14, 8);
    band->contentLayout()->addWidget(new KitText("Applications", styleFont(TextStyle::headline), tokens::inkLabel));
    band->contentLayout()->addWidget(new KitText("42 items", styleFont(TextStyle::caption), tokens::inkMuted));
    card->contentLayout()->addWidget(band);
    auto* list = new QListWidget;
    list->setFrameShape(QFrame::NoFrame);
    // The viewport would otherwise fill itself with the palette's colour and cover the card's
    // surface behind the list.
    list->viewport()->setAutoFillBackground(false);
    list->setAttribute(Qt::WA_TranslucentBackground);
    for (const char* name : {"Calculator", "Calendar", "Files", "Maps", "Music", "Notes", "Photos", "Terminal"}) {
        list->addItem(name);
    }
    // The font is worked out once, from a default environment and not from the list's own, so it
    // doesn't follow later changes there.
    list->setFont(kitFont(TextStyle::body, ViewEnvironment{}));
    // The fade is given the list it belongs to, and no pointer to it is kept here.
    new TopScrollFade(list);
    card->contentLayout()->addWidget(list);
    body->addWidget(card);
}

void KitPiecesGallery::addBones() {
    QVBoxLayout* body = section("Skeleton bones");
    auto* loading = new QWidget;
    loading->setFixedWidth(kWidth);
    auto* stack = new QVBoxLayout(loading);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    for (int i = 0; i < 2; ++i) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        line->addWidget(new Bone(28, 28, 8));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(5);
        // The first row's upper bone is 160 wide and the second's 120, so the two rows don't look
        // like copies of each other.
        texts->addWidget(new Bone(i == 0 ? 160 : 120, 10, 4));
        // This bone is given no width, only a height of 8, unlike the others in the row, which all
        // have a fixed width.
        texts->addWidget(new Bone(std::nullopt, 8, 4));
        line->addLayout(texts);
        line->addWidget(new Bone(48, 14, 7));
        stack->addLayout(line);
    }
    body->addWidget(loading);
    auto* strong = new Bone(200, 10, 4);
    // The override is set on this one bone, so the loading rows above keep the ordinary look and
    // the two can be compared.
    KitEnvironment::setOverrides(strong, {.reduceTransparency = true});
    // Aligning left keeps the captioned bone at its own width; without an alignment the column
    // would stretch it to the full width.
    body->addWidget(withCaption(strong, "Under Reduce Transparency"), 0, Qt::AlignLeft);
}

void KitPiecesGallery::addRings() {
    QVBoxLayout* body = section("Progress rings");
    QList<QWidget*> rings;
    // The values include both an empty ring and 1.4, which is more than a whole, to show what the
    // ring does past full. The caption prints the number as passed, so that ring is labelled 1.4.
    for (double fraction : {0.0, 0.3, 0.5, 0.85, 1.4}) {
        rings << withCaption(new CircularProgress(fraction, 28, 3, tokens::brand2, tokens::hairline),
                             QString::number(fraction));
    }
    // No fraction is given here, which is what sets the spinner apart from the ring at 0.0.
    auto* spinner = new CircularProgress(std::nullopt, 18, 2, tokens::brand2, tokens::hairline);
    rings << withCaption(spinner, "Spinner");
    body->addWidget(row(rings, 20));
}

void KitPiecesGallery::addCelebration() {
    QVBoxLayout* body = section("Celebration");
    auto* freed = new CountUpGB(3.27, 42, tokens::greenChipInk, "GB freed");
    // Each counting figure needs a helper of its own, since a helper watches only the figure it
    // was made with.
    new SettledCountUp(freed);
    auto* small = new CountUpGB(0.85, 24, tokens::greenChipInk, "GB");
    new SettledCountUp(small);
    body->addWidget(row({new SuccessOrb(88, true, true), freed, new SuccessOrb(40, false, false), small}, 16));
}

void KitPiecesGallery::addCompositionBars() {
    QVBoxLayout* body = section("Composition bars");
    // The amounts are parts and not percentages. They add up to 11, so apps, with 5, makes up
    // about 45 percent of the whole.
    body->addWidget(new SegmentedBar({{"apps", 5, tokens::brand2},
                                      {"documents", 3, tokens::teal},
                                      {"caches", 2, tokens::amber},
                                      {"other", 1, tokens::metricSlate}},
                                     kWidth, 10, 5, 2));
    // With a single segment there is nothing to keep apart, so the last argument, 2 in the bar
    // above, is 0 here.
    body->addWidget(new SegmentedBar({{"used", 1, tokens::brand2}}, kWidth, 8, 4, 0));
}

}  // namespace vantry
