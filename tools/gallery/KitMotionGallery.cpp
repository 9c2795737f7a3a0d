/*
 * Builds a column of moving pieces and pill buttons under section titles, so that their states can
 * be compared side by side. The constructor sets up the column and calls the add functions one
 * after another; each asks section for a titled body and puts a row or a stack of widgets in it.
 * Small helpers in the unnamed namespace supply captions, painted icons and a figure that repaints
 * as its roll moves. The gallery itself keeps only the column, since the widgets pass to their Qt
 * parents as they are laid out.
 */
#include "gallery/KitMotionGallery.h"

#include "gallery/GallerySample.h"
#include "gallery/KitGallery.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/ControlPillButton.h"
#include "ui/views/IconOverlayButton.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/MeteredCommitButton.h"
#include "ui/views/MorphActionButton.h"
#include "ui/views/NumericRoll.h"
#include "ui/views/OrbitingFilesArtwork.h"
#include "ui/views/PauseIconButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/PrimaryPillSurface.h"
#include "ui/views/ProgressPlate.h"
#include "ui/views/ShimmerText.h"
#include "ui/views/SymbolImage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

KitText* caption(const QString& text) {
    return new KitText(text, styleFont(TextStyle::caption), tokens::inkMuted);
}

// A sample with its caption beneath.
QWidget* captioned(QWidget* sample, const QString& text) {
    // The layout is installed on the holder, so adding the sample makes it the holder's child. A
    // caller passes on a widget without a parent and doesn't delete it.
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(6, 0, 6, 6);  // room for what a sample draws past its edge (a badge)
    stack->setSpacing(4);
    stack->addWidget(sample, 0, Qt::AlignHCenter);
    stack->addWidget(caption(text), 0, Qt::AlignHCenter);
    return holder;
}

// A made-up app icon: a rounded tile of a colour with a white symbol.
QWidget* appIcon(const Color& colour, const char* symbol, int side) {
    // The lambda copies the colour but only the pointer to the symbol's name, so the name must
    // outlive the widget. The string literals used in this file do; the data of a temporary string
    // would not.
    return new Sample(
        {side, side}, [colour, symbol](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
            // The corner and the symbol scale with the tile: a side of 48 gives a corner of about
            // 10.6 and a symbol of 24, which leaves 12 on each side. The colour is resolved at
            // each paint, from the environment passed in then.
            painter.fillPath(ContinuousShape::roundedRect(rect, rect.width() * 0.22), qcolor(colour, env));
            const qreal inner = rect.width() * 0.5;
            SymbolImage::paint(painter, QRectF(rect.center() - QPointF(inner / 2, inner / 2), QSizeF(inner, inner)),
                               symbol, Qt::white);
        });
}

// A figure drawn through a numeric roll.
class RollingFigure : public QWidget {
public:
    // The roll is constructed with this widget as its parent, so it needs no delete here.
    explicit RollingFigure(const QString& text) : roll_(new NumericRoll(this)) {
        setFixedSize(120, 40);
        roll_->setFigure(text, 1, false);
        // The roll doesn't draw by itself: it signals a change, the widget asks for a repaint, and
        // paintEvent has the roll draw its current state. Without this link the moving digits
        // would not reach the screen. The empty qOverload picks the update that takes no
        // arguments.
        connect(roll_, &RollingDigits::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The environment is read again at each paint, so the ink follows a change in it from the
        // next repaint on.
        const ViewEnvironment environment = KitEnvironment::of(this);
        QFont font = kitFont(FontSpec{30, FontWeight::bold}.monospacedDigits());
        roll_->paint(painter, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, font,
                     toQColor(environment.color(tokens::inkLabel)));
    }

private:
    NumericRoll* roll_;
};

}  // namespace

// This list is kept by hand and nothing ties it to the titles passed to section. A section that is
// added, renamed or moved has to be changed here as well as in the constructor's calls.
QStringList KitMotionGallery::sectionTitles() {
    return {"Alive loops",   "Shimmer text",  "Numeric roll",  "Progress plate", "Orbiting files",
            "Morph buttons", "Primary pills", "Control pills", "Metered commit", "Icon overlays"};
}

KitMotionGallery::KitMotionGallery(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(10);
    // The extra 48 is the left and right margin of 24 each, so a sample made kWidth wide fits the
    // column exactly.
    setFixedWidth(kWidth + 48);
    addLoops();
    addShimmerText();
    addNumericRoll();
    addProgressPlate();
    addOrbitingFiles();
    addMorphButtons();
    addPrimaryPills();
    addControlPills();
    addMeteredCommit();
    addIconOverlays();
    // The stretch comes last, so spare height gathers below the sections and doesn't spread them
    // apart.
    column_->addStretch();
}

QVBoxLayout* KitMotionGallery::section(const QString& title) {
    return KitGallery::addSection(column_, title);
}

void KitMotionGallery::addLoops() {
    auto* breathing = new IconTile("bolt.heart", tokens::brand2, tokens::brand2.at(0.14), 40);
    // The effect is given the tile it acts on, and no pointer to it is kept here. The bounce,
    // pulse and glow below are attached in the same way.
    new Breathe(breathing, 1.6, 1.05);
    auto* bouncing = new IconTile("arrow.down", tokens::teal, tokens::teal.at(0.14), 40);
    new PlungeBounce(bouncing);
    auto* pulsing = new IconTile("network", tokens::greenSolid, tokens::greenSolid.at(0.14), 40);
    new LivePulse(pulsing, 0.55, 1.08);
    auto* glowing = new Sample({40, 40}, [](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
        // The light fades out at the radius, 20 for this sample, so filling the whole square still
        // shows a round glow: the corners lie about 28 from the centre, where the gradient is
        // already transparent.
        QRadialGradient light(rect.center(), rect.width() / 2);
        light.setColorAt(0, toQColor(env.color(tokens::cyan1)));
        light.setColorAt(1, Qt::transparent);
        painter.fillRect(rect, light);
    });
    new Glow(glowing, 1.8);
    section("Alive loops")
        ->addWidget(row({captioned(breathing, "Breathe"), captioned(bouncing, "Bounce"), captioned(pulsing, "Pulse"),
                         captioned(glowing, "Glow")},
                        28));
}

void KitMotionGallery::addShimmerText() {
    QVBoxLayout* body = section("Shimmer text");
    body->addWidget(new ShimmerText("Looking through your caches…", tokens::inkBody, tokens::white));
    body->addWidget(
        new ShimmerText("Preparing a proposal", tokens::brand2, tokens::brand3, styleFont(TextStyle::headline)));
}

void KitMotionGallery::addNumericRoll() {
    section("Numeric roll")->addWidget(row({new RollingFigure("42 %"), new RollingFigure("3.8 GB")}));
}

void KitMotionGallery::addProgressPlate() {
    QVBoxLayout* body = section("Progress plate");
    // The three states are empty and idle, part full and working, and full and idle, so the
    // working look is seen only on the middle plate.
    const struct {
        double fraction;
        bool working;
    } plates[] = {{0, false}, {0.45, true}, {1, false}};
    for (const auto& p : plates) {
        auto* plate = new ProgressPlate(8);
        plate->setFixedSize(kWidth, 44);
        plate->setFraction(p.fraction);
        plate->setWorking(p.working);
        body->addWidget(plate);
    }
}

void KitMotionGallery::addOrbitingFiles() {
    // Each artwork gets a tile of its own, because a widget can have only one parent and the same
    // tile could not sit in both.
    auto* still =
        new OrbitingFilesArtwork(70, false, new IconTile("externaldrive", tokens::brand2, tokens::brand2.at(0.14), 70));
    auto* active =
        new OrbitingFilesArtwork(70, true, new IconTile("externaldrive", tokens::brand2, tokens::brand2.at(0.14), 70));
    section("Orbiting files")->addWidget(row({captioned(active, "Active"), captioned(still, "Inactive")}, 28));
}

void KitMotionGallery::addMorphButtons() {
    auto* quiet =
        new MorphActionButton("Rescan", QString("Scanning…"), "arrow.clockwise", tokens::accentText, false, {});
    // Each kind of button is made twice with the same arguments, so the pair differs only in the
    // running state set below.
    auto* quietRunning =
        new MorphActionButton("Rescan", QString("Scanning…"), "arrow.clockwise", tokens::accentText, false, {});
    // This kind passes no running title, where the quiet one passes "Scanning…", so the row shows
    // the button both with and without that text.
    auto* loud = new MorphActionButton("Clean up", std::nullopt, "sparkles", tokens::greenSolid, true, {});
    auto* loudRunning = new MorphActionButton("Clean up", std::nullopt, "sparkles", tokens::greenSolid, true, {});
    for (MorphActionButton* running : {quietRunning, loudRunning}) {
        KitEnvironment::setOverrides(running, {.reduceMotion = true});  // running at once, without the spring
        running->setRunning(true);
        // The empty overrides go in only after setRunning, so reduced motion covers that one call
        // and the button doesn't keep the setting afterwards.
        KitEnvironment::setOverrides(running, {});
    }
    section("Morph buttons")->addWidget(row({quiet, quietRunning, loud, loudRunning}));
}

void KitMotionGallery::addPrimaryPills() {
    QVBoxLayout* body = section("Primary pills");
    // Each row leaves the glow its room: a parent cuts what falls outside it.
    auto roomy = [](QWidget* line) {
        const QMarginsF room = PrimaryPillSurface::outset();
        line->layout()->setContentsMargins(static_cast<int>(room.left()), static_cast<int>(room.top()),
                                           static_cast<int>(room.right()), static_cast<int>(room.bottom()));
        return line;
    };
    auto* disabled = new PrimaryPillButton("Remove", PrimaryPillStyle::Size::bar, tokens::redDeep, tokens::white,
                                           std::nullopt, false, {});
    disabled->setEnabled(false);
    body->addWidget(roomy(row({new PrimaryPillButton("Scan", PrimaryPillStyle::Size::hero, tokens::brand2,
                                                     tokens::white, std::string("magnifyingglass"), false, {}),
                               new PrimaryPillButton("Review", PrimaryPillStyle::Size::bar, tokens::greenSolid,
                                                     tokens::white, std::nullopt, false, {}),
                               new PrimaryPillButton("Open", PrimaryPillStyle::Size::row, tokens::brand2, tokens::white,
                                                     std::string("arrow.up.right"), false, {}),
                               disabled},
                              18)));
    // This button sits alone in a plain widget, so it has the full line to itself. The layout has
    // to be in place before roomy is called, which sets its margins.
    auto* wide = new QWidget;
    (new QHBoxLayout(wide))
        ->addWidget(new PrimaryPillButton("Continue", PrimaryPillStyle::Size::hero, tokens::brand2, tokens::white,
                                          std::nullopt, true, {}));
    body->addWidget(roomy(wide));
}

void KitMotionGallery::addControlPills() {
    section("Control pills")
        ->addWidget(row({new ControlPillButton("Reveal in Files", {}), new ControlPillButton("Copy path", {}),
                         new ControlPillButton("Open", {})},
                        8));
}

void KitMotionGallery::addMeteredCommit() {
    auto* commit = new MeteredCommitButton("Clean", std::nullopt, tokens::brand2, tokens::white, true, true, {});
    // The tooltip goes through tr, so it can be translated, while the titles in this gallery are
    // plain literals.
    commit->setToolTip(tr("Removes only what's ticked, exactly as each row says."));
    auto* off = new MeteredCommitButton("Uninstall", std::string("archivebox"), tokens::redDeep, tokens::white, false,
                                        false, {});
    section("Metered commit")->addWidget(row({commit, off}, 18));
}

void KitMotionGallery::addIconOverlays() {
    // The icon is painted at 48 and the button is told 48 as well; the four samples here repeat
    // the figure in both places, and the two must change together.
    auto* revealed =
        new IconOverlayButton(appIcon(tokens::brand2, "tv.fill", 48), 48, "pause.fill", IconOverlayCommit::hold, true,
                              true, "Hold to pause Mail", "Pause Mail", QString("Press and hold to pause"), {}, {}, {});
    auto* plain = new IconOverlayButton(appIcon(tokens::teal, "mic.fill", 48), 48, "xmark", IconOverlayCommit::click,
                                        true, false, "Quit Music", "Quit Music", std::nullopt, {}, {}, {});
    // The two pause buttons differ in their pair of flags, both true for the first and both false
    // for the second, which the captions name as "Paused" and "Not pausable".
    auto* paused = new PauseIconButton(appIcon(tokens::amber, "moon.fill", 48), 48, true, true, "Photos", false, {});
    auto* bare = new PauseIconButton(appIcon(tokens::violet, "gearshape", 48), 48, false, false, "Settings", false, {});
    section("Icon overlays")
        ->addWidget(row({captioned(revealed, "Revealed"), captioned(plain, "At rest"), captioned(paused, "Paused"),
                         captioned(bare, "Not pausable")},
                        28));
}

}  // namespace vantry
