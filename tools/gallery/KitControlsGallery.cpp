/*
 * Builds a fixed-width column of titled sections that show the kit's basic controls in their
 * various states. The constructor runs the add methods in page order, and each fills its own
 * section; they share only the column. Many controls are simply made and laid out, but states that
 * normally pass are reached by acting on a control while it is being made: a synthetic press,
 * press() or expand(), often with motion reduced. FrozenTimers, installed for the length of a
 * method or block, then keeps such a state from moving on. Callbacks handed to the controls do
 * nothing, or finish at once with a chosen outcome.
 */
#include "gallery/KitControlsGallery.h"

#include "gallery/GallerySample.h"
#include "gallery/GalleryTimers.h"
#include "gallery/KitGallery.h"
#include "ui/DesignTokens.h"
#include "ui/services/KitTimers.h"
#include "ui/views/AboutView.h"
#include "ui/views/ActionButton.h"
#include "ui/views/AlphaOutline.h"
#include "ui/views/BackPanel.h"
#include "ui/views/BarSparkline.h"
#include "ui/views/CardGround.h"
#include "ui/views/CardSurface.h"
#include "ui/views/DeltaPill.h"
#include "ui/views/ExpandingSearchField.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/FloatingPanelSurface.h"
#include "ui/views/GlassBarSurface.h"
#include "ui/views/GlassFloatSurface.h"
#include "ui/views/GlassPillSurface.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/IconTile.h"
#include "ui/views/InkBadge.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KeyCapLabel.h"
#include "ui/views/KeyCapLegend.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/MonoTile.h"
#include "ui/views/PopoverBackground.h"
#include "ui/views/PopoverGlass.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/StatStrip.h"
#include "ui/views/StatusChip.h"
#include "ui/views/ToastView.h"
#include "ui/views/WrappedText.h"
#include "ui/views/ValueStepper.h"
#include "ui/views/VitalEyebrow.h"
#include "ui/views/WindowGround.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <map>

namespace vantry {

namespace {

KitText* caption(const QString& text) {
    // Captions take the lines they need beside narrow samples.
    auto* made = new KitText(text, styleFont(TextStyle::caption), tokens::inkMuted);
    growsWithLines(made);
    return made;
}

// Makes an action that ends with the given outcome and never waits. The lambda is a coroutine, and
// its capture lives in the lambda object, not in the coroutine's frame. A QCoro task starts
// running when it is called and there is no co_await before the co_return, so `outcome` is read
// during the call. Adding an await would mean the lambda object has to live until the coroutine
// resumes.
ActionButton::Action finishing(ActionOutcome outcome) {
    return [outcome]() -> QCoro::Task<ActionOutcome> { co_return outcome; };
}

}  // namespace

// Repeats the strings the add methods pass to section(), in the constructor's order, from "Labels"
// to "Outlines". A section added, renamed or moved has to be changed in both places.
QStringList KitControlsGallery::sectionTitles() {
    return {"Labels",   "Stat strip",      "Chips",          "Card surfaces", "Floating surfaces",
            "Capsules", "Hold to confirm", "Action buttons", "Toasts",        "Grounds",
            "About",    "Key caps",        "Search field",   "Sparklines",    "Stepper",
            "Outlines"};
}

KitControlsGallery::KitControlsGallery(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(10);
    // Adds the left and right margins of 24 to the sample width: 560 + 48 = 608, which leaves
    // exactly kWidth for the sections.
    setFixedWidth(kWidth + 48);
    addLabels();
    addStatStrip();
    addChips();
    addCards();
    addFloatingSurfaces();
    addCapsules();
    addHoldToConfirm();
    addActionButtons();
    addToasts();
    addGrounds();
    addAbout();
    addKeyCaps();
    addSearchField();
    addSparklines();
    addStepper();
    addOutlines();
    column_->addStretch();
}

QVBoxLayout* KitControlsGallery::section(const QString& title) {
    return KitGallery::addSection(column_, title);
}

void KitControlsGallery::addLabels() {
    QVBoxLayout* body = section("Labels");
    body->addWidget(new SectionLabel("Startup items"));
    body->addWidget(
        row({new VitalEyebrow("power", nullptr, "Energy", tokens::amber),
              new VitalEyebrow(std::nullopt, new IconTile("network", tokens::teal, tokens::teal.at(0.12), 14),
                               "Network", tokens::teal),
              new VitalEyebrow(std::nullopt, nullptr, "Uptime", tokens::inkMuted)},
             24));
    // make() gives a group of texts, which are added one by one so that they become separate lines
    // of the section. The second call below leaves out the detail sentence.
    for (KitText* text :
         SecondaryNoteText::make("No startup apps", QString("Apps you add to start at login appear here.")))
        body->addWidget(text);
    for (KitText* text : SecondaryNoteText::make("Nothing to update")) body->addWidget(text);
}

void KitControlsGallery::addStatStrip() {
    QVBoxLayout* body = section("Stat strip");
    // Each item adds something to the plain one: monospaced digits, then a caption, then a caption
    // with an action. Fields not named in an initialiser keep their defaults.
    std::vector<StatStrip::Item> items;
    items.push_back({.label = "Size", .value = "1.24 GB", .tint = tokens::inkLabel});
    items.push_back({.label = "Version", .value = "4.2.1 (4210)", .tint = tokens::inkLabel, .mono = true});
    items.push_back(
        {.label = "Installed", .value = "Mar 3", .caption = QString("via Homebrew"), .tint = tokens::inkLabel});
    items.push_back({.label = "Last used",
                     .value = "Yesterday",
                     .caption = QString("show history"),
                     .tint = tokens::accentText,
                     .action = [] {}});
    body->addWidget(new StatStrip(std::move(items)));
}

void KitControlsGallery::addChips() {
    QVBoxLayout* body = section("Chips");
    body->addWidget(
        row({new StatusChip("Verified", ChipTier::confirmed), new StatusChip("41 °C", ChipTier::inRange),
              new StatusChip("212 cycles", ChipTier::neutral), new StatusChip("Worth a look", ChipTier::improvable),
              new StatusChip("Needs attention", ChipTier::wrong)},
             8));
    // The pills take a positive, a negative and a zero change; the last is a rise again, with the
    // third argument false.
    body->addWidget(
        row({new DeltaPill(4.2, true, true), new DeltaPill(-12.34, true, true), new DeltaPill(0, false, true),
              new DeltaPill(5.0, true, false), new InkBadge("PDF", tokens::surfaceFill),
              new InkBadge("2 TAGS", tokens::amber.at(0.2)), new InkBadge("LOCKED", tokens::violet.at(0.12))},
             8));
}

void KitControlsGallery::addCards() {
    QVBoxLayout* body = section("Card surfaces");
    // Returns the card it was given, so a card can be made, filled and placed in one expression.
    // Adding it to a layout then gives it its parent.
    auto padded = [](CardSurface* card, QWidget* content) {
        card->contentLayout()->setContentsMargins(14, 12, 14, 12);
        card->contentLayout()->addWidget(content);
        return card;
    };
    auto* outer = new CardSurface(18);
    outer->contentLayout()->setContentsMargins(14, 12, 14, 12);
    outer->contentLayout()->setSpacing(8);
    outer->contentLayout()->addWidget(caption("A card on the page, a card inside it, and a tinted card"));
    // Both cards go into the outer card's own layout, which shows a surface drawn on top of
    // another.
    outer->contentLayout()->addWidget(padded(new CardSurface(12), caption("inner card")));
    outer->contentLayout()->addWidget(padded(new CardSurface(12, tokens::brand2.at(0.12)), caption("tinted card")));
    body->addWidget(outer);

    auto* contrast = padded(new CardSurface(14), caption("Increase Contrast: a 1-pixel rim inside the edge"));
    // Set on this one card, unlike withoutMotion, which changes the overrides of the whole
    // application for a moment.
    KitEnvironment::setOverrides(contrast, {.increaseContrast = true});
    auto* well = new CardGround(tokens::surfaceWell);
    well->contentLayout()->setContentsMargins(16, 16, 16, 16);
    well->contentLayout()->addWidget(padded(new CardSurface(14), caption("A card on a \"surface-well\" ground")));
    body->addWidget(row({contrast, well}, 10));
}

void KitControlsGallery::addFloatingSurfaces() {
    QVBoxLayout* body = section("Floating surfaces");
    auto* surface = new GlassFloatSurface(18, Material::regular);
    surface->contentLayout()->setContentsMargins(14, 12, 14, 12);
    surface->contentLayout()->addWidget(caption("Floating backdrop"));

    // The stage has no layout, because both panels on it are placed by rectangle. They span 40 to
    // 280 and 310 to 530 of its 560, a gap of 30, with 20 free above and 40 below.
    auto* stage = new QWidget;
    stage->setFixedSize(kWidth, 130);
    auto* panel = new FloatingPanelSurface(20, stage);
    panel->contentLayout()->setContentsMargins(16, 14, 16, 14);
    panel->contentLayout()->addWidget(caption("Floating panel, two shadows"));
    panel->setPanelGeometry(QRect(40, 20, 240, 70));
    auto* back = new BackPanel(
        18, [] {}, stage);
    auto* backContent = caption("Back panel: content at the top left");
    backContent->setContentsMargins(14, 12, 14, 12);
    back->setContent(backContent);
    back->setPanelGeometry(QRect(310, 20, 220, 70));
    body->addWidget(row({surface}));
    body->addWidget(stage);

    // Builds the same bar once for each emphasis; `commit` picks the title, its colour, the
    // button's label and the button's tint.
    for (FloatingBarEmphasis emphasis : {FloatingBarEmphasis::neutral, FloatingBarEmphasis::commit}) {
        auto* bar = new FloatingActionBar(emphasis);
        const bool commit = emphasis == FloatingBarEmphasis::commit;
        auto* title = new KitText(commit ? "2.4 GB selected" : "3 items selected",
                                  styleFont(TextStyle::callout, FontWeight::semibold),
                                  commit ? Color(tokens::white) : Color(tokens::inkBody));
        bar->contentLayout()->addWidget(title);
        // Takes up the free width, so the title stays at the left and the button at the right end.
        bar->contentLayout()->addStretch();
        bar->contentLayout()->addWidget(new HoldToConfirmButton(commit ? "Clean" : "Remove", std::nullopt,
                                                                commit ? tokens::commitBarLit : tokens::redDeep,
                                                                tokens::white, PrimaryPillStyle::Size::bar, [] {}));
        body->addWidget(bar);
    }
}

void KitControlsGallery::addCapsules() {
    section("Capsules")
        ->addWidget(new Sample({kWidth, 40}, [](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
            const QRectF bar(rect.left(), rect.top() + 4, 250, 32);
            GlassBarSurface::paint(painter, bar, env);
            const char* titles[] = {"Grid", "List", "Columns"};
            for (int i = 0; i < 3; ++i) {
                // Each pill is 78 wide and starts 81 after the one before, a gap of 3. The last
                // runs from 166 to 244 within the bar's 250. With 3 above and a height of 26, 3 of
                // the bar's 32 remain below.
                const QRectF pill(bar.left() + 4 + i * 81, bar.top() + 3, 78, 26);
                // Only the middle pill, "List", is drawn selected; the same test picks its white
                // text below.
                GlassPillSurface::paint(painter, pill, i == 1, tokens::brand2, env);
                painter.setFont(kitFont(styleFont(TextStyle::callout, FontWeight::semibold)));
                painter.setPen(toQColor(env.color(i == 1 ? tokens::white : tokens::inkBody)));
                painter.drawText(pill, Qt::AlignCenter, titles[i]);
            }
            // Works on a copy because `env` is const, and so that only the second bar gets the
            // raised contrast.
            ViewEnvironment contrast = env;
            contrast.increaseContrast = true;
            GlassBarSurface::paint(painter, QRectF(rect.left() + 280, rect.top() + 4, 250, 32), contrast);
            painter.setPen(toQColor(env.color(tokens::inkMuted)));
            // No font is set for this text, so it takes the one left on the painter by the pills.
            painter.drawText(QRectF(rect.left() + 280, rect.top() + 4, 250, 32), Qt::AlignCenter,
                             "Increase Contrast rim");
        }));
}

void KitControlsGallery::addHoldToConfirm() {
    QVBoxLayout* body = section("Hold to confirm");
    // Must be installed before a button is pressed and stay until the last press is done. With the
    // default limit of 1, a 1.4 s countdown is not below it and never ends, while a wait of 0.5 s
    // would run its action inside startOnce. The destructor puts the earlier timers back when the
    // method returns.
    const FrozenTimers frozen;
    auto make = [](const char* label, PrimaryPillStyle::Size size, std::optional<std::string> icon = std::nullopt) {
        return new HoldToConfirmButton(label, std::move(icon), tokens::redDeep, tokens::white, size, [] {});
    };
    auto* rest = make("Uninstall", PrimaryPillStyle::Size::hero, "xmark");
    auto* taught = make("Quit", PrimaryPillStyle::Size::bar);
    // A press with its release straight after is a hold cut short, which brings up the teaching
    // caption. The wait that would take the caption away never ends, so it stays.
    sendMouse(taught, QEvent::MouseButtonPress);
    sendMouse(taught, QEvent::MouseButtonRelease);
    // Gets a press but no release, so the button stays held. With motion reduced the fill lands at
    // full length at once, instead of being caught at its start.
    auto* held = withoutMotion([&] {
        auto* button = make("Remove", PrimaryPillStyle::Size::bar);
        sendMouse(button, QEvent::MouseButtonPress);
        return button;
    });
    auto* named = make("Freeze", PrimaryPillStyle::Size::row);
    named->setNamesGesture(true);
    auto* disabled = make("Remove", PrimaryPillStyle::Size::row);
    disabled->setEnabled(false);
    body->addWidget(row({rest, taught, held}, 10));
    body->addWidget(row({named, disabled}, 10));
    body->addWidget(caption("At rest · cut short (teaching) · held to the end · naming the gesture · disabled"));
}

void KitControlsGallery::addActionButtons() {
    QVBoxLayout* body = section("Action buttons");
    const ActionButton::Captions unlock{"Unlock", QString("Checking access…"), "Unlocked", "Still off"};
    ActionButton* busy = nullptr;
    {
        // Its action ends at once, its shortest working time never: it stays working
        // (an action that never ended would be left suspended for good).
        const FrozenTimers stopped(0);
        // Made and pressed while `stopped` is installed. Its limit is 0 and no wait is below 0, so
        // a wait of 0.5 s, which `frozen` would end at once, never ends here. The pointer is
        // declared outside the block because the button outlives these timers.
        busy = new ActionButton(unlock, PillButton::Weight::filled, tokens::brand2, false,
                                finishing(ActionOutcome::succeeded));
        busy->press();
    }
    // Back to the limit of 1 second: the shortest working time passes at once, and the return from
    // an outcome stays pending for good.
    const FrozenTimers frozen;
    auto* idle =
        new ActionButton(unlock, PillButton::Weight::filled, tokens::brand2, true, finishing(ActionOutcome::succeeded));
    auto* outlined = new ActionButton(unlock, PillButton::Weight::outlined, tokens::accentText, false,
                                      finishing(ActionOutcome::succeeded));
    // Gives back a button that already shows its outcome. The action finishes without waiting, the
    // short working time ends within the press and reduced motion skips the transition. It relies
    // on `frozen` being installed by the caller's scope.
    auto pressed = [](PillButton::Weight weight, const Color& accent, ActionOutcome outcome,
                      const ActionButton::Captions& captions) {
        return withoutMotion([&] {
            auto* button = new ActionButton(captions, weight, accent, false, finishing(outcome));
            button->press();
            return button;
        });
    };
    auto* succeeded = pressed(PillButton::Weight::filled, tokens::brand2, ActionOutcome::succeeded, unlock);
    auto* failed = pressed(PillButton::Weight::outlined, tokens::accentText, ActionOutcome::failed, unlock);
    auto* failedFilled = pressed(PillButton::Weight::filled, tokens::brand2, ActionOutcome::failed, unlock);
    body->addWidget(row({idle, outlined, busy}, 10));
    body->addWidget(row({succeeded, failed, failedFilled}, 10));
    body->addWidget(caption("At rest (filled, default; outlined) · working · unlocked · still off"));
}

void KitControlsGallery::addToasts() {
    QVBoxLayout* body = section("Toasts");
    body->addWidget(row({new ToastView({UUID::random(), "Nothing to pause", ToastStyle::info, std::nullopt}),
                          new ToastView({UUID::random(), "Cleaned 2.4 GB", ToastStyle::success, std::nullopt})},
                         4));
    // Names its own symbol, where the two toasts above pass none.
    auto* narrow = new ToastView({UUID::random(), "Finishing an uninstall before quitting, this can take a moment…",
                                  ToastStyle::error, std::string("lock.fill")});
    // Wide enough for the whole sentence; a toast is cut only when the window is narrower.
    narrow->setFixedSize(narrow->sizeFor(640));
    body->addWidget(row({narrow}));
}

void KitControlsGallery::addGrounds() {
    QVBoxLayout* body = section("Grounds");
    // Three grounds of 170 with gaps of 10 take 530, which fits in kWidth.
    auto* window = new WindowGround(tokens::surfaceWell);
    window->setFixedSize(170, 90);
    window->contentLayout()->setContentsMargins(10, 10, 10, 10);
    window->contentLayout()->addWidget(caption("Window ground"), 0, Qt::AlignBottom);
    auto* popover = new PopoverBackground;
    popover->setFixedSize(170, 90);
    popover->contentLayout()->setContentsMargins(10, 10, 10, 10);
    popover->contentLayout()->addWidget(caption("Popover background"), 0, Qt::AlignBottom);
    auto* glass = new PopoverGlass;
    // Given to the glass alone, so the window ground and the popover background beside it keep the
    // normal transparency.
    KitEnvironment::setOverrides(glass, {.reduceTransparency = true});
    glass->setFixedSize(170, 90);
    glass->contentLayout()->setContentsMargins(10, 10, 10, 10);
    glass->contentLayout()->addWidget(caption("Popover glass, Reduce Transparency"), 0, Qt::AlignBottom);
    body->addWidget(row({window, popover, glass}, 10));
}

void KitControlsGallery::addAbout() {
    auto* ground = new CardGround(tokens::surfaceFloor);
    // The wide side margins hold the about view to a narrow column: 380 if the ground is 560 wide.
    ground->contentLayout()->setContentsMargins(90, 20, 90, 20);
    ground->contentLayout()->addWidget(new AboutView([] {}));
    section("About")->addWidget(ground);
}

void KitControlsGallery::addKeyCaps() {
    QVBoxLayout* body = section("Key caps");
    // A cap drawn for a coloured ground needs one behind it, so this label, the only one here made
    // with `true`, sits on a card tinted with the accent.
    auto* tinted = new CardSurface(10, tokens::brand2);
    tinted->contentLayout()->setContentsMargins(8, 6, 8, 6);
    tinted->contentLayout()->addWidget(new KeyCapLabel("Ctrl+O", true));
    body->addWidget(row(
        {new KeyCapLabel("Ctrl+R", false), new KeyCapLabel("Esc", false), new KeyCapLabel("␣", false), tinted}, 8));
    // Has the same label and first key as the enabled "Open" below, so the two can be compared
    // side by side.
    auto* disabled = new KeyCapButton("Open", QString("Ctrl+O"), std::nullopt, true);
    disabled->setEnabled(false);
    // Between them the buttons cover two keys, one key and none.
    body->addWidget(row({new KeyCapButton("Show in Files", QString("Ctrl+R"), std::nullopt, false),
                          new KeyCapButton("Open", QString("Ctrl+O"), QString("Return"), true), disabled,
                          new KeyCapButton("Done", std::nullopt, std::nullopt, false)},
                         8));
    // Each entry pairs a list of keys with one meaning, so the two arrows share "Previous, next".
    body->addWidget(
        new KeyCapLegend({{{"←", "→"}, "Previous, next"}, {{"Space"}, "Close preview"}, {{"Esc"}, "Back"}}));
}

void KitControlsGallery::addSearchField() {
    QVBoxLayout* body = section("Search field");
    auto* closed = new ExpandingSearchField("Search tools", 180);
    // Expanded while motion is reduced, so the field stands at its full width at once. The
    // override is lifted again as soon as the lambda returns, so the expanding has to happen
    // inside it.
    auto* open = withoutMotion([] {
        auto* field = new ExpandingSearchField("Search tools", 180);
        field->expand();
        field->setText("node");
        return field;
    });
    // Open like the one before but without text, which leaves its prompt to be seen.
    auto* empty = withoutMotion([] {
        auto* field = new ExpandingSearchField("Search variables", 180);
        field->expand();
        return field;
    });
    body->addWidget(row({closed, open, empty}, 16));
}

void KitControlsGallery::addSparklines() {
    QVBoxLayout* body = section("Sparklines");
    std::vector<double> traffic;
    // A slow wave with a sawtooth of five steps on top, the same on every run. At i = 0 it gives
    // 40; at i = 4 it gives 40 + 35 × sin(1) + 24, about 93.5. Values stay between 5 and 99, under
    // the 100.0 passed to the wide chart. Dividing by 4.0 and not 4 keeps the wave smooth, since
    // whole-number division would move it only every fourth bar.
    for (int i = 0; i < 36; ++i) traffic.push_back(40 + 35 * std::sin(i / 4.0) + (i % 5) * 6);
    auto* selected = new CardSurface(8, tokens::brand2);
    selected->contentLayout()->setContentsMargins(8, 6, 8, 6);
    selected->contentLayout()->addWidget(new BarSparkline(traffic, tokens::white, std::nullopt, 18));
    auto* wide = new BarSparkline(traffic, tokens::teal, 100.0, 24, 60.0);
    wide->setFixedSize(220, 44);
    // Besides the long series there are a short one of five values and an empty one, to show the
    // chart with little or no data.
    body->addWidget(row({new BarSparkline(traffic, tokens::teal, std::nullopt, 18),
                          new BarSparkline({3, 9, 4, 12, 7}, tokens::violet, std::nullopt, 18),
                          new BarSparkline({}, tokens::inkMuted, std::nullopt, 18), selected, wide},
                         14));
}

void KitControlsGallery::addStepper() {
    QVBoxLayout* body = section("Stepper");
    // Both callbacks are empty, so the steppers stay at 30 and -5 whatever is pressed.
    body->addWidget(new ValueStepper(
        30, "min", QString("Pause idle apps after"), [] {}, [] {}));
    // The plain form: no label, a negative value, and a fixed width in place of the section's.
    auto* bare = new ValueStepper(
        -5, "°C", std::nullopt, [] {}, [] {});
    bare->setFixedWidth(260);
    body->addWidget(bare);
}

void KitControlsGallery::addOutlines() {
    QVBoxLayout* body = section("Outlines");
    auto* stack = new QWidget;
    stack->setFixedSize(200, 56);
    const char* symbols[] = {"gearshape", "network", "person.2", "shippingbox"};
    for (int i = 0; i < 4; ++i) {
        auto* icon = new IconTile(symbols[i], tokens::white, i % 2 ? tokens::teal : tokens::violet, 44);
        icon->setParent(stack);
        // Tiles of 44 placed 30 apart overlap by 14, and each later one lies over the one before,
        // as Qt stacks siblings in the order they are added. The last ends at 140. The offset of 6
        // leaves room for the outline around the first tile.
        icon->setGeometry(6 + i * 30, 6, 44, 44);
        new AlphaOutline(icon, tokens::surfaceCard, 1.5);
    }
    auto* plain = new MonoTile(44);
    // A width of 0, the edge case beside the 1.5 used on the stack.
    new AlphaOutline(plain, tokens::red, 0);
    body->addWidget(row({stack, plain}, 20));
}

}  // namespace vantry
