/*
 * Lays out two gallery pages, one for the card's states, tones and parts and one for the
 * instruments drawn inside cards, and defines the OverviewGallery helpers, some of which the
 * bodies gallery uses too. A sample is built from parts: stack() wraps them in a StackedContent,
 * which owns them and places them on resize, card() puts that in a WidgetCard of a board size, and
 * flow() or row() sets the cards side by side in a section. Samples run through paper first, then
 * ink. Their state is fixed while they are built, by the look passed in, by overrides or by sent
 * mouse events.
 */
#include "gallery/OverviewCardsGallery.h"

#include "gallery/GalleryMachine.h"

#include "gallery/GallerySample.h"
#include "gallery/GalleryTimers.h"
#include "gallery/KitGallery.h"
#include "overview/StackLayout.h"
#include "overview/views/WidgetArc.h"
#include "overview/views/WidgetArtworkStack.h"
#include "overview/views/WidgetBars.h"
#include "overview/views/WidgetBigNumber.h"
#include "overview/views/WidgetBone.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetCornerMark.h"
#include "overview/views/WidgetDeviceRing.h"
#include "overview/views/WidgetDial.h"
#include "overview/views/WidgetFoot.h"
#include "overview/views/WidgetGlyphTile.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetMonthGrid.h"
#include "overview/views/WidgetProposalAction.h"
#include "overview/views/WidgetRows.h"
#include "overview/views/WidgetScale.h"
#include "overview/views/WidgetSegments.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetStatRow.h"
#include "overview/views/WidgetText.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetTrace.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/MotionScope.h"
#include "ui/views/WidgetArtworkIcon.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace OverviewGallery {

// A span of n cells also covers the n - 1 gaps between them, so a card two cells wide lines up
// with two single cards and their gap. The cast is applied to the total, so a fraction would be
// dropped once and not per cell.
QSize cardSize(WidgetSize size) {
    const BentoSpan cells = span(size);
    auto measure = [](int n) { return static_cast<int>(kUnit * n + kGap * (n - 1)); };
    return {measure(cells.columns), measure(cells.rows)};
}

// Copies the look so that the span can be set while the caller's look stays untouched. Span and
// fixed size come from the same size and so agree; a span already in the look is overwritten.
WidgetCard* card(BentoWidget widget, WidgetSize size, const WidgetCardLook& look, QWidget* content) {
    WidgetCardLook placed = look;
    placed.span = span(size);
    auto* made = new WidgetCard(widget, placed, content);
    made->setFixedSize(cardSize(size));
    return made;
}

namespace {

// Holds two groups of parts, one set from the top and one against the bottom, with the spare
// height between them. It uses no Qt layout: the positions are worked out in resizeEvent, so the
// parts have no place until the first resize.
class StackedContent : public QWidget {
public:
    StackedContent(std::vector<Stacked> top, std::vector<Stacked> bottom)
        : top_(std::move(top)), bottom_(std::move(bottom)) {
        // Stacked holds a plain pointer to its part. Making this widget the parent hands the part
        // to Qt's ownership, so it is deleted with the stack; the same part must not be given to
        // two stacks.
        for (auto* list : {&top_, &bottom_}) {
            for (Stacked& item : *list) item.part->setParent(this);
        }
    }

protected:
    // Works in two passes: the first measures the parts and lays them along the vertical axis, the
    // second places them. A part's height can depend on the width it is offered, as with wrapped
    // text, so both passes are repeated at each resize.
    void resizeEvent(QResizeEvent*) override {
        constexpr double inset = WidgetCard::kInset;
        const double width = this->width() - 2 * inset;
        std::vector<StackChild> axis;
        std::vector<const Stacked*> items;
        auto add = [&](const Stacked& item) {
            // A bleeding part is offered the widget's full width, the others the width between the
            // insets: with an inset of 20 and a widget 244 wide, 244 against 204. The -inset
            // handed to the axis lets a bleeding part run into the padding that the stack's height
            // leaves out.
            const double offered = item.bleeds ? width + 2 * inset : width;
            axis.push_back(StackChild::fixed(item.part->sizeFor(offered).height(), item.before, item.bleeds ? -inset : 0));
            items.push_back(&item);
        };
        for (const Stacked& item : top_) add(item);
        // The children on either side are fixed, so the spare height opens here and pushes the
        // second group down.
        axis.push_back(StackChild::spacer(8));
        // The null stands for the spacer, which has no widget. It keeps items as long as axis, so
        // that placed[i] belongs to items[i]; without it the bottom parts would take the positions
        // of their neighbours.
        items.push_back(nullptr);
        for (const Stacked& item : bottom_) add(item);
        // The axis is shorter than the widget by both insets and starts at 0, which is why the
        // inset is added back to the start of each part below.
        const auto placed = layoutStack(axis, height() - 2 * inset, 0);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Stacked* item = items[i];
            if (!item) continue;
            // Has to be the same width as in the measuring pass, or the height set aside would not
            // fit the part.
            const double offered = item->bleeds ? width + 2 * inset : width;
            double x = item->bleeds ? 0 : inset;
            // Centres by the width the part asks for: 120 within 200 gives inset + 40. It comes
            // after the line for bleeding parts, so it decides x for a part with both flags.
            if (item->centred) x = inset + (width - item->part->sizeFor(offered).width()) / 2;
            item->part->place({x, inset + placed[i].start}, offered);
        }
    }

private:
    std::vector<Stacked> top_;
    std::vector<Stacked> bottom_;
};

}  // namespace

// The parts have to be newly made, since the stack becomes their parent. The widget returned has
// no parent yet, so whoever receives it has to place it in one.
QWidget* stack(std::vector<Stacked> top, std::vector<Stacked> bottom) {
    return new StackedContent(std::move(top), std::move(bottom));
}

// Adds one reference per name with no check that an app is there, so the list has four items in
// this order. Whether a picture can be had is left to the user of the list: someIcons() skips the
// apps without one.
std::vector<WidgetArtworkRef> installedApps() {
    // Common tools' desktop entries, the gallery's computer's.
    std::vector<WidgetArtworkRef> apps;
    for (const char* entry : {"vim.desktop", "debian-xterm.desktop", "org.gnome.Calculator.desktop", "gimp.desktop"})
        apps.push_back(WidgetArtworkRef::app(GalleryMachine::shared().entryPath(entry)));
    return apps;
}

// Composes a path under the machine's home; the file is not opened or looked for here.
WidgetArtworkRef sampleFile(const char* name) {
    return WidgetArtworkRef::file(GalleryMachine::shared().home() + "/Documents/" + name);
}

}  // namespace OverviewGallery

namespace {

using namespace OverviewGallery;

WidgetCardLook lookOf(WidgetGround ground, WidgetTone tone = WidgetTone::standard,
                      WidgetState state = WidgetState::resting) {
    // The empty braces are the span. card() fills it in; the tone samples, which are built without
    // card(), keep the default.
    return {ground, tone, state, {}};
}

// The pictures an artwork stack shows: apps installed here (their desktop
// entries), then files known by their names alone.
std::vector<QIcon> someIcons(std::size_t count) {
    // Apps are taken before files, up to count. A reference without an icon is skipped and not
    // replaced, so the result can be shorter than count and has to be checked before indexing.
    // With 5 asked and two of the four apps lacking a picture, the two left and the three files
    // make 5.
    std::vector<QIcon> icons;
    for (const WidgetArtworkRef& app : installedApps()) {
        if (icons.size() >= count) break;
        if (auto icon = widgetArtworkIcon(app)) icons.push_back(*icon);
    }
    for (const char* name : {"Report.pdf", "Photos.zip", "Notes.txt"}) {
        if (icons.size() >= count) break;
        if (auto icon = widgetArtworkIcon(sampleFile(name))) icons.push_back(*icon);
    }
    return icons;
}

// The text wraps, so its height follows from the width StackedContent offers it.
WidgetText* note(const QString& text) {
    return new WidgetText(text, WidgetFont::note(), WidgetInk::ink(0.7), WidgetText::Lines::wrapped, true);
}

QWidget* labelled(QWidget* sample, const QString& caption) {
    return withCaption(sample, caption);
}

// Cards side by side, wrapping into rows no wider than the page.
void flow(QVBoxLayout* body, const std::vector<QWidget*>& cards, int width = 1380) {
    QList<QWidget*> line;
    int used = 0;
    for (QWidget* card : cards) {
        // setFixedSize() sets the minimum width but leaves sizeHint() as the widget reports it.
        // The larger of the two is taken, as the hint alone could be too small for a fixed card.
        const int wide = std::max(card->sizeHint().width(), card->minimumWidth());
        // used counts 16 of spacing after each card. With cards 128 wide the ninth ends at 8 * 144
        // + 128 = 1280 and stays, while a tenth would end at 1424 and wraps. The default width of
        // 1380 stays within the 1392 that a 1440 page leaves between its margins of 24.
        if (!line.isEmpty() && used + wide > width) {
            body->addWidget(row(line, 16));
            line.clear();
            used = 0;
        }
        line << card;
        used += wide + 16;
    }
    // The loop adds a row only when the next card does not fit, so the last one is still waiting
    // here. With no cards at all nothing is added.
    if (!line.isEmpty()) body->addWidget(row(line, 16));
}

// The parts of a built card: a state line, a headline, a figure and a foot.
QWidget* builtContent(const QString& label, const QString& headline) {
    // The first list is the group at the top, the second the group at the bottom, and the number
    // after a part is the space before it. The widgets are made anew at each call, so several
    // cards can show the same content.
    return stack({{new WidgetStateLine("internaldrive", label, false)}, {new WidgetHeadline(headline), 10}},
                 {{new WidgetBigNumber("212", QStringLiteral("GB"), 212.0, std::nullopt)},
                  {new WidgetFoot(QStringLiteral("Free of 500 GB"), QStringLiteral("42%"))}});
}

}  // namespace

// ---------------------------------------------------------------------------

QStringList OverviewCardsGallery::sectionTitles() {
    // The add methods pass these titles to section() as literals of their own, so a title changed
    // here has to be changed there too.
    return {"Card states", "Tones and glow", "Card parts", "Action band", "Skeletons"};
}

// The add methods append to column_, so the order of the calls is the order on the page and has to
// follow sectionTitles().
OverviewCardsGallery::OverviewCardsGallery(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(10);
    setFixedWidth(1440);
    addStates();
    addTones();
    addParts();
    addActionBand();
    addSkeletons();
    column_->addStretch();
}

QVBoxLayout* OverviewCardsGallery::section(const QString& title) {
    return KitGallery::addSection(column_, title);
}

void OverviewCardsGallery::addStates() {
    QVBoxLayout* body = section("Card states");
    for (WidgetGround ground : {WidgetGround::paper, WidgetGround::ink}) {
        const auto look = [ground](WidgetTone tone, WidgetState state) { return lookOf(ground, tone, state); };
        // The waiting card holds the skeleton of the ledger archetype in place of content, and its
        // look carries the loading state.
        auto* waiting = card(BentoWidget::space, WidgetSize::small, look(WidgetTone::violet, WidgetState::loading),
                             new WidgetBones(WidgetArchetype::ledger));
        auto* unavailable =
            card(BentoWidget::space, WidgetSize::small, look(WidgetTone::violet, WidgetState::unavailable),
                 stack({{new WidgetStateLine("internaldrive", QStringLiteral("Space"), false)},
                        {new WidgetHeadline(QStringLiteral("Couldn't read the disk just now")), 10}},
                       {{new WidgetBone(std::nullopt, 48, 13)}}));
        // The built, hovered and arranging cards share content and tone, so what differs between
        // them comes from the state alone. The hover is part of the look, with no pointer needed
        // over the card.
        auto* built = card(BentoWidget::space, WidgetSize::small, look(WidgetTone::violet, WidgetState::resting),
                           builtContent(QStringLiteral("Space"), QStringLiteral("Plenty of room")));
        auto* hovered = card(BentoWidget::space, WidgetSize::small, look(WidgetTone::violet, WidgetState::hover),
                             builtContent(QStringLiteral("Space"), QStringLiteral("Plenty of room")));
        // Unlike its neighbours this card also changes tone and headline, so it differs from the
        // built one by more than its state.
        auto* needsYou = card(BentoWidget::space, WidgetSize::small, look(WidgetTone::amber, WidgetState::needsYou),
                              builtContent(QStringLiteral("Space"), QStringLiteral("Almost full")));
        auto* arranging = card(BentoWidget::space, WidgetSize::small, look(WidgetTone::violet, WidgetState::arranging),
                               builtContent(QStringLiteral("Space"), QStringLiteral("Plenty of room")));
        body->addWidget(row({labelled(waiting, "waiting"), labelled(unavailable, "unavailable"),
                             labelled(built, "built"), labelled(hovered, "pointer over"),
                             labelled(needsYou, "needs you"), labelled(arranging, "arranging (dimmed)")},
                            16));
    }
}

void OverviewCardsGallery::addTones() {
    QVBoxLayout* body = section("Tones and glow");
    for (WidgetGround ground : {WidgetGround::paper, WidgetGround::ink}) {
        std::vector<QWidget*> cards;
        // Runs through the enum's cases, so a tone added there appears here without a change.
        for (WidgetTone tone : allCases<WidgetTone>()) {
            // fromUtf8 gets a pointer without a length, so the text behind rawValue() has to end
            // in a null character.
            auto* content = stack({{new WidgetGlyphTile("bolt")}},
                                  {{new WidgetText(QString::fromUtf8(rawValue(tone).data()), WidgetFont::caption(),
                                                   WidgetInk::accent(), WidgetText::Lines::one, true)}});
            // Sized by hand to a small square and not through card(), so that many tones fit on a
            // row.
            auto* made = new WidgetCard(BentoWidget::battery, lookOf(ground, tone), content);
            made->setFixedSize(128, 128);
            cards.push_back(made);
        }
        // Cards that carry no glow, and a card under Reduce Transparency.
        auto* plain = new WidgetCard(BentoWidget::wifi, lookOf(ground, WidgetTone::teal),
                                     stack({{new WidgetGlyphTile("wifi")}}));
        plain->setFixedSize(128, 128);
        auto* clear = new WidgetCard(BentoWidget::battery, lookOf(ground, WidgetTone::green),
                                     stack({{new WidgetGlyphTile("battery.75")}}));
        clear->setFixedSize(128, 128);
        // The override is put on this one card, so the sample shows the setting without it being
        // switched on for the whole page.
        KitEnvironment::setOverrides(clear, EnvironmentOverrides{.reduceTransparency = true});
        cards.push_back(labelled(plain, "no glow"));
        cards.push_back(labelled(clear, "reduce transparency"));
        flow(body, cards);
    }
}

void OverviewCardsGallery::addParts() {
    QVBoxLayout* body = section("Card parts");
    // Fetched once and used for both grounds. Fewer than five may come back, and the artwork stack
    // below is given however many there are.
    const auto icons = someIcons(5);
    for (WidgetGround ground : {WidgetGround::paper, WidgetGround::ink}) {
        auto* figures = card(
            BentoWidget::browsers, WidgetSize::wide, lookOf(ground),
            stack({{new WidgetStateLine("globe", QStringLiteral("Browsers"), false)},
                   {new WidgetHeadline(QStringLiteral("Three browsers, one of them busy")), 10}},
                  {{new WidgetBigNumber("4.2", QStringLiteral("GB"), 4.2, QStringLiteral("of 12 GB"))},
                   {new WidgetStatRow({{"tabs", QStringLiteral("Tabs"), QStringLiteral("48")},
                                       {"profiles", QStringLiteral("Profiles"), QStringLiteral("3")},
                                       {"extensions", QStringLiteral("Extensions"), QStringLiteral("17")}})}}));
        auto* pictures = card(
            BentoWidget::apps, WidgetSize::wide, lookOf(ground),
            stack({{new WidgetStateLine("", QStringLiteral("Vantry's own line"), true)}},
                  {{new WidgetArtworkStack(icons, 12, 52, -11)},
                   {new WidgetFoot(QStringLiteral("Not opened for a year"), QStringLiteral("5 apps")), 10}}));
        auto* tiles = card(BentoWidget::apps, WidgetSize::small, lookOf(ground),
                           stack({{new WidgetGlyphTile("square.grid.2x2")}},
                                 {{new WidgetBone(120, 15, 7)}, {new WidgetBone(std::nullopt, 25, 7), 10}}));
        // The mark is not part of the stack but a child of the card, placed by hand 20 in from the
        // top and right edges. That relies on card() having set the fixed size already, as
        // setFixedSize() also resizes the widget and makes width() right at this point.
        auto* mark = new WidgetCornerMark;
        mark->setParent(tiles);
        mark->move(tiles->width() - 20 - static_cast<int>(WidgetCornerMark::kEdge), 20);
        body->addWidget(row({labelled(figures, "state line, headline, big number with whole, stat row"),
                             labelled(pictures, "brand mark, artwork stack with count, foot"),
                             labelled(tiles, "glyph tile, corner mark, bones")},
                            16));
    }
}

void OverviewCardsGallery::addActionBand() {
    QVBoxLayout* body = section("Action band");
    for (WidgetGround ground : {WidgetGround::paper, WidgetGround::ink}) {
        const WidgetProposalAction::Labels labels{QStringLiteral("Empty the Trash"), QStringLiteral("Keep holding…"),
                                                  QStringLiteral("Emptying the Trash…")};
        // holds is left unset for the usual samples and set to false for the one where a click
        // commits. The action is empty, so committing one of these bands does nothing.
        auto band = [&](bool inProgress, std::optional<bool> holds = std::nullopt) {
            return new WidgetProposalAction(labels, true, holds, inProgress, std::nullopt, std::nullopt,
                                            WidgetProposalAction::kBandHeight, [] {});
        };
        // The band comes last in the bottom group and bleeds, so it takes the card's full width
        // where the lines above it keep to the insets.
        auto bandCard = [&](WidgetProposalAction* action, WidgetTone tone = WidgetTone::teal) {
            return card(BentoWidget::bin, WidgetSize::small, lookOf(ground, tone),
                        stack({{new WidgetStateLine("trash", QStringLiteral("Trash"), false)}},
                              {{new WidgetBigNumber("1.8", QStringLiteral("GB"), std::nullopt, std::nullopt)},
                               {note(QStringLiteral("312 items")), 0},
                               {action, 14, true}}));
        };
        // Lasts to the end of this pass over the ground, so the press on the held band and the
        // setting of its sweep both happen while it is in place. It has to be made before the
        // bands are pressed.
        const FrozenTimers frozen;
        auto* rest = bandCard(band(false));

        // Kept apart from its card because both the press and the sweep at the end of the pass
        // need the band itself.
        auto* heldBand = band(false);
        auto* held = bandCard(heldBand);
        // Pressed a moment ago: the fill halfway across.
        held->resize(held->size());
        // No release is sent after the press, so the band stays held.
        sendMouse(heldBand, QEvent::MouseButtonPress);

        int committedRuns = 0;
        WidgetProposalAction* committedBand = nullptr;
        // Declared outside the block because the row needs the card after the block, and with it
        // the landing timers, has ended.
        QWidget* committed = nullptr;
        {
            const FrozenTimers landing(2);  // the 1.4 s countdown ends at once
            committedBand = new WidgetProposalAction(labels, true, std::nullopt, false, std::nullopt, std::nullopt,
                                                     WidgetProposalAction::kBandHeight, [&committedRuns] {
                                                         ++committedRuns;
                                                     });
            committed = bandCard(committedBand);
            // Sent once the band sits in its card. The press is enough to commit: the block's
            // timers end the countdown at once, so there is no wait.
            withoutMotion([committedBand] {
                sendMouse(committedBand, QEvent::MouseButtonPress);
                return 0;
            });
        }
        // Shown in progress through the flag passed in, with no press sent to it.
        auto* running = bandCard(band(true));
        auto* click = bandCard(band(false, false));
        // The caption is formatted here, so the committed band has to have been pressed by now for
        // its run to be counted in the text.
        body->addWidget(row({labelled(rest, "at rest"), labelled(held, "held"),
                             labelled(committed, QStringLiteral("committed (%1 run)").arg(committedRuns)),
                             labelled(running, "in progress"), labelled(click, "a click commits")},
                            16));
        // Show the held band halfway through its 1.4 s.
        KitAnimation& sweep = heldBand->sweepScope().animation();
        // Half of a 1.4 s sweep is 700 ms. A sweep with no duration has no halfway point and is
        // left alone.
        if (sweep.duration() > 0) sweep.setCurrentTime(sweep.duration() / 2);
    }
}

void OverviewCardsGallery::addSkeletons() {
    QVBoxLayout* body = section("Skeletons");
    for (WidgetGround ground : {WidgetGround::paper, WidgetGround::ink}) {
        std::vector<QWidget*> cards;
        for (WidgetArchetype archetype : allCases<WidgetArchetype>()) {
            // Portrait is left out of the small cards and appears among the wide ones below.
            if (archetype == WidgetArchetype::portrait) continue;
            cards.push_back(labelled(card(BentoWidget::space, WidgetSize::small, lookOf(ground, WidgetTone::violet),
                                          new WidgetBones(archetype)),
                                     QString::fromUtf8(rawValue(archetype).data())));
        }
        // Picked by hand, so an archetype added to the enum shows up among the small cards but has
        // to be listed here to be shown wide.
        for (WidgetArchetype archetype : {WidgetArchetype::sentence, WidgetArchetype::roster,
                                          WidgetArchetype::almanac, WidgetArchetype::portrait}) {
            // Widget and tone stay the same throughout; the archetype given to WidgetBones is what
            // changes the picture.
            cards.push_back(labelled(card(BentoWidget::space, WidgetSize::wide, lookOf(ground, WidgetTone::violet),
                                          new WidgetBones(archetype)),
                                     QString::fromUtf8(rawValue(archetype).data()) + QStringLiteral(", wide")));
        }
        flow(body, cards);
    }
}

// ---------------------------------------------------------------------------

namespace {

using Make = std::function<QWidget*(WidgetSize)>;

// One instrument in cards of the sizes, on paper then on ink.
void instrumentRow(QVBoxLayout* body, BentoWidget widget, WidgetTone tone, const std::vector<WidgetSize>& sizes,
                   const Make& make) {
    // Both grounds go into one list, so the ink cards follow the paper ones on the same row where
    // there is room. make receives the size so that content can depend on it, and runs once per
    // card because a widget cannot sit in two.
    std::vector<QWidget*> cards;
    for (WidgetGround ground : {WidgetGround::paper, WidgetGround::ink}) {
        for (WidgetSize size : sizes) {
            cards.push_back(card(widget, size, lookOf(ground, tone), make(size)));
        }
    }
    flow(body, cards);
}

std::vector<double> wave(std::size_t count, double phase) {
    std::vector<double> samples;
    for (std::size_t i = 0; i < count; ++i) {
        // Sines with swings of 0.3 and 0.1 around 0.45 keep the samples between 0.05 and 0.85. The
        // phase shifts the slower one alone, which is enough to set two curves in one trace apart.
        samples.push_back(0.45 + 0.3 * std::sin(phase + static_cast<double>(i) * 0.55) +
                          0.1 * std::sin(static_cast<double>(i) * 1.7));
    }
    return samples;
}

// Days 1 to 5 come before the run, 6 to 18 are in it, 19 is today and the rest lie ahead. The 13
// days of the run and today make the 14 in the headline of the month grid sample.
std::vector<MonthDay> month() {
    std::vector<MonthDay> days;
    for (int day = 1; day <= 31; ++day) {
        days.push_back(day < 6 ? MonthDay::beforeRun : day < 19 ? MonthDay::inRun
                                                   : day == 19  ? MonthDay::today
                                                                : MonthDay::ahead);
    }
    return days;
}

// Three device rings sharing a row equally.
class RingRow : public WidgetPart {
public:
    // The rings are children of the row, so Qt deletes them with it. Label and colour both follow
    // from the level: 0.14 gives "14%" and amber, being under 0.2, while 0.82 and 0.55 are green.
    // lround takes the nearest whole number, where a cast would cut 13.99 to 13.
    RingRow() : WidgetPart(true) {
        const char* names[] = {"Mouse", "Keyboard", "Headphones on the desk"};
        const char* symbols[] = {"magicmouse", "keyboard", "headphones"};
        const double levels[] = {0.82, 0.14, 0.55};
        for (int i = 0; i < 3; ++i) {
            rings_.push_back(new WidgetDeviceRing(
                levels[i], symbols[i], QString::fromUtf8(names[i]),
                QStringLiteral("%1%").arg(std::lround(levels[i] * 100)),
                WidgetInk::ofTone(levels[i] < 0.2 ? WidgetTone::amber : WidgetTone::green), 62, this));
        }
    }
    // The first ring's height at a third of the width stands for the whole row. front() needs a
    // ring to be there, which the constructor sees to.
    QSizeF sizeFor(qreal width) const override { return {width, rings_.front()->sizeFor(width / 3).height()}; }

protected:
    // Each ring is centred in its third: in a width of 300 the shares are 100, and rings 80 wide
    // start at 10, 110 and 210. Dividing by 3.0 keeps the fraction when the width is not a
    // multiple of three.
    void resizeEvent(QResizeEvent*) override {
        const qreal share = width() / 3.0;
        for (std::size_t i = 0; i < rings_.size(); ++i) {
            const qreal ring = rings_[i]->sizeFor(share).width();
            rings_[i]->place({static_cast<qreal>(i) * share + (share - ring) / 2, 0}, share);
        }
    }
    // The row has nothing of its own to draw; the rings are child widgets and paint themselves.
    void paintEvent(QPaintEvent*) override {}

private:
    std::vector<WidgetDeviceRing*> rings_;
};

}  // namespace

// The constructor repeats these titles as literals in the same order, so the two have to be
// changed together.
QStringList OverviewInstrumentsGallery::sectionTitles() {
    return {"Dial", "Ring gauge and device rings", "Trace", "Month grid", "Segmented bar", "Gauge and rail",
            "Level and scale", "Edge strip", "List and rank rows"};
}

QVBoxLayout* OverviewInstrumentsGallery::section(const QString& title) {
    return KitGallery::addSection(column_, title);
}

OverviewInstrumentsGallery::OverviewInstrumentsGallery(QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(10);
    setFixedWidth(1440);
    const std::vector<WidgetSize> smallWide{WidgetSize::small, WidgetSize::wide};
    // Makes a new state line at each call, since the sample lambdas run once per card. Those
    // lambdas capture locals by reference, which holds because instrumentRow() calls them before
    // it returns.
    auto title = [](const char* symbol, const char* text) {
        return Stacked{new WidgetStateLine(symbol, QString::fromUtf8(text), false)};
    };

    // The two flags after the gap of 0 are bleeding and centring: the dial stays within the insets
    // and stands in the middle.
    instrumentRow(section("Dial"), BentoWidget::iCloud, WidgetTone::blue, smallWide, [&](WidgetSize) {
        return stack({title("icloud", "Cloud storage")},
                     {{new WidgetDial(0.62, QStringLiteral("62%"), QStringLiteral("used")), 0, false, true}});
    });

    instrumentRow(section("Ring gauge and device rings"), BentoWidget::devices, WidgetTone::standard, smallWide,
                  [&](WidgetSize size) {
                      // A small card gets a single arc; the wide one gets the row of three, which
                      // shares out its width.
                      if (size == WidgetSize::small) {
                          return stack({title("dot.radiowaves.left.and.right", "Devices")},
                                       {{new WidgetArc(0.68, WidgetInk::accent(), 54, 6)}});
                      }
                      return stack({title("dot.radiowaves.left.and.right", "Devices")}, {{new RingRow}});
                  });

    // The trace bleeds, so its curves run to the card's edges while the title and headline keep to
    // the insets. The phases 0 and 2.1 hold the two curves apart.
    instrumentRow(section("Trace"), BentoWidget::network, WidgetTone::teal, smallWide, [&](WidgetSize) {
        return stack({title("arrow.down.circle", "Network"),
                      {new WidgetHeadline(QStringLiteral("Quiet, 120 KB/s down")), 10}},
                     {{new WidgetTrace(wave(24, 0), wave(24, 2.1)), 0, true}});
    });

    instrumentRow(section("Month grid"), BentoWidget::restart, WidgetTone::standard, smallWide,
                  [&](WidgetSize size) {
                      auto* grid = new WidgetMonthGrid(month(), size == WidgetSize::small ? 8 : 14);
                      return stack({title("restart", "Restart"),
                                    {new WidgetHeadline(QStringLiteral("Running for 14 days")), 10}},
                                   {{grid}});
                  });

    // The fractions are written by hand beside the size texts and not worked out from them. The
    // last segment is a sliver: 0.013 of a bar 200 wide is 2.6.
    auto segments = [](bool pointed) {
        auto* bar = new WidgetSegments({{"apps", QStringLiteral("Apps"), QStringLiteral("92 GB"), 0.31, WidgetTone::violet},
                                        {"documents", QStringLiteral("Documents"), QStringLiteral("61 GB"), 0.2,
                                         WidgetTone::blue},
                                        {"photos", QStringLiteral("Photos"), QStringLiteral("44 GB"), 0.15,
                                         WidgetTone::magenta},
                                        {"system", QStringLiteral("System"), QStringLiteral("20 GB"), 0.07,
                                         WidgetTone::slate},
                                        {"downloads", QStringLiteral("Downloads"), QStringLiteral("4 GB"), 0.013,
                                         WidgetTone::teal}},
                                       0.26);
        // The id has to be that of a segment listed above, here the second. The change is made
        // without motion, so the sample stands in its pointed look straight away.
        if (pointed) withoutMotion([bar] {
            bar->setHovered(std::string("documents"));
            return 0;
        });
        return bar;
    };
    // The small card shows the bar at rest, the two larger ones with a segment pointed at.
    instrumentRow(section("Segmented bar"), BentoWidget::space, WidgetTone::violet,
                  {WidgetSize::small, WidgetSize::wide, WidgetSize::large}, [&](WidgetSize size) {
                      return stack({title("internaldrive", "Space")},
                                   {{new WidgetBigNumber("212", QStringLiteral("GB"), 212.0, QStringLiteral("of 500 GB"))},
                                    {segments(size != WidgetSize::small), 12}});
                  });

    // The two gauges show a nearly empty reading, 0.03, and a fuller one, 0.7, under the rail.
    instrumentRow(section("Gauge and rail"), BentoWidget::downloads, WidgetTone::teal, smallWide,
                  [&](WidgetSize) {
                      return stack({title("arrow.down.circle", "Downloads")},
                                   {{new WidgetRail(0.4)}, {new WidgetGauge(0.03), 16}, {new WidgetGauge(0.7), 8}});
                  });

    // The charge is written three times, as the text 64, the number 64.0 and the level 0.64, and
    // has to agree by hand. The level comes last and bleeds, with its scale above it inside the
    // insets.
    instrumentRow(section("Level and scale"), BentoWidget::battery, WidgetTone::green, smallWide, [&](WidgetSize) {
        return stack({{new WidgetBigNumber("64", QStringLiteral("%"), 64.0, std::nullopt)},
                      {new WidgetText(QStringLiteral("On battery"), WidgetFont::tag(), WidgetInk::quiet(),
                                      WidgetText::Lines::one, true, nullptr, true),
                       5}},
                     {{new WidgetScale({QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("100")})},
                      {new WidgetLevel(0.64), 0, true}});
    });

    instrumentRow(section("Edge strip"), BentoWidget::awake, WidgetTone::standard, smallWide, [&](WidgetSize) {
        std::vector<WidgetInk> hours;
        for (int hour = 0; hour < 24; ++hour) {
            // The tests rise by hour, so an upper bound is enough for each: 0 to 6, 7 and 8, 9 to
            // 17, 18 and 19, then 20 to 23 take five inks and make 24 cells.
            hours.push_back(hour < 7    ? WidgetInk::ink(0.21)
                            : hour < 9  ? WidgetInk::fixed(Rgba::hex(0xE8590C))
                            : hour < 18 ? WidgetInk::accent()
                            : hour < 20 ? WidgetInk::fixed(Rgba::hex(0x2B8A3E))
                                        : WidgetInk::ink(0.08));
        }
        return stack({title("moon", "Awake"), {new WidgetHeadline(QStringLiteral("Awake most of the day")), 10}},
                     {{new WidgetEdgeStrip(hours), 16, true}});
    });

    instrumentRow(section("List and rank rows"), BentoWidget::awake, WidgetTone::standard,
                  {WidgetSize::small, WidgetSize::tall, WidgetSize::wide}, [&](WidgetSize) {
                      const auto icons = someIcons(2);
                      // someIcons() can return fewer than asked for, so a missing icon becomes
                      // nullopt here instead of an index past the end.
                      auto icon = [&](std::size_t i) { return i < icons.size() ? std::optional(icons[i]) : std::nullopt; };
                      // The list rows take either an icon or a symbol: the first passes a symbol
                      // and no icon, the second the reverse.
                      return stack({title("moon", "Awake")},
                                   {{new WidgetListRow(std::nullopt, std::string("doc.text"),
                                                       QStringLiteral("Quarterly report.pdf"), QStringLiteral("2.1 MB"))},
                                    {new WidgetListRow(icon(0), std::nullopt, QStringLiteral("A name long enough to be cut"),
                                                       std::nullopt),
                                     9},
                                    {new WidgetRankRow(icon(0), QStringLiteral("Music"), QStringLiteral("3 h"), 0.8,
                                                       WidgetInk::fixed(Rgba::hex(0xE8590C))),
                                     11},
                                    {new WidgetRankRow(icon(1), QStringLiteral("Backup"), QStringLiteral("40 min"),
                                                       0.18, WidgetInk::accent()),
                                     11}});
                  });
    column_->addStretch();
}

}  // namespace vantry
