/*
 * Builds one tall, fixed-width page of titled sections for looking at the view kit by eye. The
 * constructor runs the add methods one after another, and since each appends to the same column,
 * the order of those calls is the order on the page. A section starts as a heading plus an empty
 * body layout, which the add method then fills with real kit widgets or with Sample widgets that
 * carry a paint lambda. Those lambdas run after the add method has returned, so they hold copies
 * of what they need and look up palette colours in the environment handed to them at paint time.
 */
#include "gallery/KitGallery.h"
#include "gallery/ShellScreens.h"

#include "gallery/GallerySample.h"
#include "running/AppAccent.h"
#include "ui/CardFill.h"
#include "ui/DesignTokens.h"
#include "ui/PaletteTable.h"
#include "ui/SymbolTable.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FadedEdges.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/HoverHighlight.h"
#include "ui/views/IconTile.h"
#include "ui/views/InsetPanel.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/LinkButton.h"
#include "ui/views/MonoTile.h"
#include "ui/views/PrimaryPillStyle.h"
#include "ui/views/PrimaryPillSurface.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/Shimmer.h"
#include "ui/views/Spinner.h"
#include "ui/views/StatCard.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/VantryButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <string>

namespace vantry {

namespace {

// Leaves the caption font and muted pen set on the painter, so a caller that draws text afterwards
// has to set its own. Wrapping anywhere matters because captions such as symbol names have no
// spaces to break at.
void paintCaption(QPainter& painter, const QRectF& rect, const QString& caption, const ViewEnvironment& environment,
                  Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignBottom) {
    painter.setFont(kitFont(styleFont(TextStyle::caption)));
    painter.setPen(toQColor(environment.color(tokens::inkMuted)));
    painter.drawText(rect, alignment | Qt::TextWrapAnywhere, caption);
}

}  // namespace

// Kept by hand, apart from the code that makes the headings: each string has to equal a title
// passed to section(), which also becomes the heading's object name. Renaming or moving a section
// means changing both places.
QStringList KitGallery::sectionTitles() {
    return {"Palette", "Type",   "Symbols", "Cards",       "Tiles",  "Pills",
            "Buttons", "Motion", "Shadows", "Faded edges", "Accents",
            "Artwork", "Thumbnails", "Inked text", "Genie flight", "Brand mark", "Mascot",
            "Machine and disk", "Page chrome", "Panes", "Meters", "Sparkline", "Profile",
            "Presentation card"};
}

// Giving the layout this widget as its parent installs it as the widget's layout and hands over
// ownership, so column_ needs no delete. It is ready before the body runs, which the add methods
// depend on.
KitGallery::KitGallery(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(10);
    // The 48 is the left and right margins of 24 added together, so a sample of width kWidth fills
    // the content area exactly.
    setFixedWidth(kWidth + 48);
    addPalette();
    addTypography();
    addSymbols();
    addCards();
    addTiles();
    addPills();
    addButtons();
    addMotion();
    addShadows();
    addFadedEdges();
    addAccents();
    // One call, four sections: Artwork, Thumbnails, Inked text and Genie flight.
    addArtwork();
    addBrandMark();
    addMascot();
    addMachine();
    addPageChrome();
    addPanes();
    addMeters();
    addSparkline();
    addProfile();
    addPresentationCards(section("Presentation card"));
    // Takes up spare height at the bottom so the sections stay packed at the top. It has to come
    // last, because a section appended after it would be pushed away from the rest.
    column_->addStretch();
}

QVBoxLayout* KitGallery::section(const QString& title) {
    return addSection(column_, title);
}

// Static and handed its column, so it also serves a column that belongs to another widget. The
// returned body is owned by that column; callers fill it and must not delete it.
QVBoxLayout* KitGallery::addSection(QVBoxLayout* column, const QString& title) {
    auto* heading = new QLabel(title);
    // Lets a section be looked up by its title with findChild.
    heading->setObjectName(title);
    // Stops QLabel from guessing whether a title is rich text, so it is shown letter for letter.
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(kitFont(tokens::sectionTitle));
    heading->setContentsMargins(0, 14, 0, 2);
    column->addWidget(heading);
    auto* body = new QVBoxLayout;
    body->setSpacing(10);
    // The empty body is attached before it is filled. Widgets added to it later then get the
    // column's widget as their parent through the layout chain.
    column->addLayout(body);
    return body;
}

void KitGallery::addPalette() {
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    int index = 0;
    for (const PaletteEntry& entry : kPaletteEntries) {
        // The lambda below dereferences this result when it paints, so every name in the palette
        // table has to be one that ColorName can find.
        const auto name = ColorName::find(entry.name);
        // Built from pointer and length, so it doesn't depend on the name ending in a null
        // character.
        const QString caption = QString::fromUtf8(entry.name.data(), static_cast<int>(entry.name.size()));
        // Three columns, filled row by row: index 7 goes to row 2, column 1.
        grid->addWidget(
            new Sample({180, 40},
                       [name, caption](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
                           // A 32 square placed 4 down sits centred in the 40 high sample.
                           const QRectF chip(rect.left(), rect.top() + 4, 32, 32);
                           painter.fillPath(ContinuousShape::roundedRect(chip, 8), toQColor(env.color(*name)));
                           // A stroke is centred on its path. Moving the path in by half a pixel
                           // keeps the 1 wide line inside the chip instead of half outside it.
                           painter.strokePath(ContinuousShape::roundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 8),
                                              QPen(toQColor(env.color(tokens::hairline)), 1));
                           // Starts the caption 6 to the right of the 32 wide chip.
                           paintCaption(painter, rect.adjusted(38, 0, 0, 0), caption, env,
                                        Qt::AlignLeft | Qt::AlignVCenter);
                       }),
            index / 3, index % 3);
        ++index;
    }
    section("Palette")->addLayout(grid);
}

void KitGallery::addTypography() {
    // The sizes in these labels are typed in, not read from the style, so a change to the type
    // scale has to be repeated here.
    const struct {
        TextStyle style;
        const char* name;
    } styles[] = {{TextStyle::largeTitle, "Large title 26"}, {TextStyle::title, "Title 22"},
                  {TextStyle::title2, "Title 2 17"},         {TextStyle::title3, "Title 3 15"},
                  {TextStyle::headline, "Headline 13"},      {TextStyle::body, "Body 13"},
                  {TextStyle::callout, "Callout 12"},        {TextStyle::subheadline, "Subheadline 11"},
                  {TextStyle::footnote, "Footnote 10"},      {TextStyle::caption, "Caption 10"}};
    QVBoxLayout* body = section("Type");
    for (const auto& style : styles) {
        const QString sample = QString::fromUtf8(style.name) + QStringLiteral(" · 6.2 GB free of 16 GB");
        // The sample grows with its font: a pixel size of 13 gives 19.5, cut to 19, plus 2, so 21
        // high.
        body->addWidget(new Sample(
            {kWidth, static_cast<int>(pixelSize(style.style) * 1.5) + 2},
            [sample, style = style.style](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
                // Unlike the other fonts in this file, this one is resolved with the environment,
                // so it has to be made at paint time.
                painter.setFont(kitFont(style, env));
                painter.setPen(toQColor(env.color(tokens::inkBody)));
                painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, sample);
            }));
    }
    // Two lines of text share this sample. The first is centred in the top 20 and the second in
    // the part from 18 to 40, so their boxes overlap by 2.
    body->addWidget(new Sample({kWidth, 40}, [](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
        painter.setFont(kitFont(tokens::monoBold11));
        painter.setPen(toQColor(env.color(tokens::inkMuted)));
        painter.drawText(rect.adjusted(0, 0, 0, -20), Qt::AlignLeft | Qt::AlignVCenter,
                         "mono 11 bold · ~/Library/Caches");
        // With digits of equal width, the narrow 1s and the wide 8s in the sample text take the
        // same room.
        painter.setFont(kitFont(styleFont(TextStyle::title2, FontWeight::bold).monospacedDigits()));
        painter.setPen(toQColor(env.color(tokens::inkLabel)));
        painter.drawText(rect.adjusted(0, 18, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "1,111.1 GB  8,888.8 GB");
    }));
}

void KitGallery::addSymbols() {
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    std::vector<std::string> names;
    for (const SymbolEntry& entry : symbolEntries()) names.emplace_back(entry.symbol);
    // Appended after the table's own names, so the page also shows what is painted for a name
    // outside the table.
    names.emplace_back("not.a.symbol");
    int index = 0;
    for (const std::string& name : names) {
        const QString caption = QString::fromStdString(name);
        // Five columns, filled row by row: index 12 goes to row 2, column 2.
        grid->addWidget(new Sample({108, 52},
                                   [name, caption](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
                                       // The 20 square symbol ends 24 below the top. The caption
                                       // starts at 26, which leaves it the lower half of the 52
                                       // high cell for wrapped lines.
                                       SymbolImage::paint(painter,
                                                          QRectF(rect.center().x() - 10, rect.top() + 4, 20, 20), name,
                                                          toQColor(env.color(tokens::inkBody)));
                                       paintCaption(painter, rect.adjusted(0, 26, 0, 0), caption, env,
                                                    Qt::AlignHCenter | Qt::AlignTop);
                                   }),
                        index / 5, index % 5);
        ++index;
    }
    section("Symbols")->addLayout(grid);
}

void KitGallery::addCards() {
    QVBoxLayout* body = section("Cards");

    auto* panel = new InsetPanel(tokens::amberPanel, tokens::amber.at(0.35));
    panel->contentLayout()->addWidget(
        new Sample({kWidth - 40, 20}, [](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
            painter.setFont(kitFont(styleFont(TextStyle::callout)));
            painter.setPen(toQColor(env.color(tokens::amberText)));
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, "3 items are in use and were left alone.");
        }));
    body->addWidget(panel);

    auto* group = new GroupCard;
    const char* rows[] = {"Homebrew · 14 formulae", "Node · 3 global packages", "Python · 2 versions"};
    for (int i = 0; i < 3; ++i) {
        // A line goes before every row but the first, so three rows get two lines and none at the
        // group's outer edges.
        if (i > 0) group->addRow(new Hairline);
        auto* line = new HoverHighlight(12);
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(8, 10, 8, 10);
        const QString title = rows[i];
        lineLayout->addWidget(
            new Sample({kWidth - 60, 18}, [title](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
                painter.setFont(kitFont(styleFont(TextStyle::body)));
                painter.setPen(toQColor(env.color(tokens::inkBody)));
                // Title and status are drawn into the same rectangle, one aligned left and one
                // right, so no column widths have to be worked out.
                painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, title);
                painter.setPen(toQColor(env.color(tokens::inkMuted)));
                painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, "up to date");
            }));
        group->addRow(line);
    }
    body->addWidget(group);

    body->addWidget(row({new StatCard("Tokens today", "1,284,210", tokens::brand2, tokens::brand2),
                         new StatCard("Cost", "$3.42", tokens::greenChipInk, tokens::greenAccent),
                         new StatCard("Sessions", "17", tokens::amberText2, tokens::amber)},
                        10));

    // The card fill stepping away from its ground.
    body->addWidget(new Sample({kWidth, 70}, [](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
        // These are tokens, not colours. They are resolved in the loop, so the same list gives the
        // right grounds for whichever environment the gallery sits in.
        const ColorToken grounds[] = {tokens::surfaceCard, tokens::surfaceFloor, tokens::surfacePanel, tokens::black,
                                      tokens::white};
        qreal x = rect.left();
        for (ColorToken ground : grounds) {
            const QRectF outer(x, rect.top(), 104, 66);
            // A ground token may be see-through, so it is first laid over the floor colour. Both
            // the painted ground and the fill calculation then start from the colour that is
            // actually seen.
            const Rgba groundColor = env.color(ground).over(env.color(tokens::surfaceFloor));
            painter.fillPath(ContinuousShape::roundedRect(outer, 14), toQColor(groundColor));
            const Rgba fill = CardFill::fill(groundColor, env.color(tokens::surfaceCard));
            painter.fillPath(ContinuousShape::roundedRect(outer.adjusted(12, 12, -12, -12), 10), toQColor(fill));
            // Each ground is 104 wide with a gap of 8, so five of them span 5 * 112 - 8 = 552.
            x += 112;
        }
    }));
}

void KitGallery::addTiles() {
    // Each icon tile names its token twice, once plain and once at 0.12, so recolouring a tile
    // means changing both arguments.
    section("Tiles")->addWidget(
        row({new MonoTile(24), new MonoTile(28), new MonoTile(40),
             new IconTile("cable.connector", tokens::brand2, tokens::brand2.at(0.12), 24),
             new IconTile("wrench.and.screwdriver", tokens::brand2, tokens::brand2.at(0.12), 40),
             new IconTile("network", tokens::teal, tokens::teal.at(0.12), 40),
             new IconTile("person.2", tokens::violet, tokens::violet.at(0.12), 40)}));
}

void KitGallery::addPills() {
    QVBoxLayout* body = section("Pills");
    const struct {
        PrimaryPillStyle::Size size;
        const char* title;
    } sizes[] = {{PrimaryPillStyle::Size::hero, "Clean 2.4 GB"},
                 {PrimaryPillStyle::Size::bar, "Scan again"},
                 {PrimaryPillStyle::Size::row, "Remove"}};
    for (const auto& size : sizes) {
        const PrimaryPillStyle::Metrics metrics = PrimaryPillStyle::metrics(size.size);
        const QString title = size.title;
        // The pill is drawn 6 below the top, so of the extra 20 about 14 stays free beneath it for
        // anything the surface paints outside the pill.
        body->addWidget(new Sample(
            {kWidth, static_cast<int>(metrics.height) + 20},
            [metrics, title, which = size.size](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
                const QFont font = kitFont(PrimaryPillStyle::font(which));
                // Measured with the same font the title is drawn in. A title 80 wide with a
                // padding of 16 gives a pill of 80 + 32 = 112.
                const qreal width = QFontMetricsF(font).horizontalAdvance(title) + 2 * metrics.horizontalPadding;
                qreal x = rect.left() + 4;
                // From left to right: at rest, pressed, disabled. Pressed while disabled is not
                // shown.
                const struct {
                    bool enabled;
                    bool pressed;
                } states[] = {{true, false}, {true, true}, {false, false}};
                for (const auto& state : states) {
                    const QRectF pill(x, rect.top() + 6, width, metrics.height);
                    // The surface goes first because the title is painted on top of it.
                    PrimaryPillSurface::paint(painter, pill, toQColor(env.color(tokens::commitBarLit)), state.enabled,
                                              state.pressed, env);
                    painter.setFont(font);
                    painter.setPen(toQColor(env.color(state.enabled ? tokens::white : tokens::inkMuted)));
                    // Only the title moves down by 1 when pressed; the pill's own rectangle stays
                    // put. The shift also requires the enabled state, matching the flags given to
                    // the surface.
                    painter.drawText(pill.translated(0, state.enabled && state.pressed ? 1 : 0), Qt::AlignCenter,
                                     title);
                    x += width + 24;
                }
            }));
    }
}

void KitGallery::addButtons() {
    QVBoxLayout* body = section("Buttons");
    auto* quiet = new VantryButton({12, true, true, 0});
    quiet->setText("Not now");
    auto* framed = new VantryButton({14, true, true, 2});
    // The visible words are painted by a Sample and not set as button text, so the name for
    // assistive tools has to be given separately. Keep the two strings the same.
    framed->setAccessibleName("Open settings");
    framed->setContent(row({new IconTile("gearshape", tokens::inkMuted, tokens::surfaceFill, 24),
                            new Sample({120, 24},
                                       [](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
                                           painter.setFont(
                                               kitFont(styleFont(TextStyle::callout, FontWeight::semibold)));
                                           painter.setPen(toQColor(env.color(tokens::inkBody)));
                                           painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, "Open settings");
                                       })},
                           8));
    body->addWidget(row({quiet, framed, new LinkButton("Show processes ›", 12, FontWeight::regular)}));
}

void KitGallery::addMotion() {
    QVBoxLayout* body = section("Motion");
    auto* working = new QLabel("Scanning your disk…");
    working->setTextFormat(Qt::PlainText);
    working->setFont(kitFont(styleFont(TextStyle::title3, FontWeight::semibold)));
    // Tied to the label through its constructor argument, so only the label itself goes into the
    // row.
    auto* shimmer = new Shimmer(working, QColor(255, 255, 255, 200));
    shimmer->setActive(true);
    body->addWidget(row({new Spinner(Spinner::Size::mini), new Spinner(Spinner::Size::small),
                         new Spinner(Spinner::Size::regular), working}));
}

void KitGallery::addShadows() {
    const struct {
        const char* name;
        ShadowToken token;
    } shadows[] = {
        {"cardShadow", tokens::cardShadow}, {"floatShadow", tokens::floatShadow}, {"tightShadow", tokens::tightShadow}};
    // The lambda copies the whole array, which would otherwise be gone by the time it paints. The
    // name pointers inside stay valid because they point to string literals.
    auto* strip =
        new Sample({kWidth, 130}, [shadows](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
            qreal x = rect.left() + 20;
            for (const auto& shadow : shadows) {
                const QRectF card(x, rect.top() + 20, 100, 70);
                // Shadow first, then the card over it; the other way round the shadow would be
                // painted across the card's face.
                ShadowPainter::paint(painter, card, 14, Shadow::of(shadow.token, env));
                painter.fillPath(ContinuousShape::roundedRect(card, 14), toQColor(env.color(tokens::surfaceCard)));
                paintCaption(painter, card, shadow.name, env, Qt::AlignCenter);
                // Cards start at 20, 150 and 280 from the left, which puts the two-layer panel at
                // 410.
                x += 130;
            }
            // A floating panel's two layers.
            const QRectF panel(x, rect.top() + 20, 100, 70);
            // These two colours are fixed black at low opacity, so unlike the three token shadows
            // they don't follow the environment.
            ShadowPainter::paint(painter, panel, 18,
                                 {Shadow{QColor::fromRgbF(0, 0, 0, 0.16f), 26, {0, 10}},
                                  Shadow{QColor::fromRgbF(0, 0, 0, 0.07f), 3, {0, 1}}});
            painter.fillPath(ContinuousShape::roundedRect(panel, 18), toQColor(env.color(tokens::surfacePanel)));
            paintCaption(painter, panel, "two layers", env, Qt::AlignCenter);
        });
    section("Shadows")->addWidget(strip);
}

void KitGallery::addFadedEdges() {
    auto* strip = new Sample({kWidth, 34}, [](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
        // Set before the loop because the chip widths are measured with the painter's current
        // font.
        painter.setFont(kitFont(styleFont(TextStyle::callout, FontWeight::semibold)));
        qreal x = rect.left();
        for (const char* chip :
             {"Caches", "Logs", "Downloads", "Installers", "Build folders", "Trash", "Mail", "Leftovers"}) {
            // The extra 20 gives 10 of room at each side: a word 40 wide makes a capsule of 60,
            // and the next one starts 66 further on.
            const qreal width = QFontMetricsF(painter.font()).horizontalAdvance(chip) + 20;
            const QRectF capsule(x, rect.top() + 5, width, 24);
            painter.fillPath(ContinuousShape::capsule(capsule), toQColor(env.color(tokens::surfaceFill)));
            painter.setPen(toQColor(env.color(tokens::inkBody)));
            painter.drawText(capsule, Qt::AlignCenter, chip);
            x += width + 6;
        }
    });
    // The pointer isn't kept; the strip handed to the constructor is what links the effect to the
    // sample.
    new FadedEdges(strip, 40, Qt::Horizontal);
    section("Faded edges")->addWidget(strip);
}

void KitGallery::addAccents() {
    // The environment is left unnamed because nothing here uses it: the chips are made from hue
    // values and the lettering is plain white.
    section("Accents")->addWidget(
        new Sample({kWidth, 44}, [](QPainter& painter, const QRectF& rect, const ViewEnvironment&) {
            qreal x = rect.left();
            for (int step = 0; step < 12; ++step) {
                // Twelve even steps round the hue circle, so step 3 asks for 0.25. The loop stops
                // at 11/12, since a hue of 1 is the same as 0.
                const auto accent = AppAccent::fitted(step / 12.0, 0.85, 0.5);
                // Skipping happens before x moves on, so a hue without a fitted accent leaves no
                // gap in the row.
                if (!accent) continue;
                const QRectF chip(x, rect.top() + 2, 40, 40);
                // Painted from the values that came back, which need not equal the ones asked for.
                painter.fillPath(ContinuousShape::roundedRect(chip, 10),
                                 toQColor(fromHSB({accent->hue, accent->saturation, accent->brightness}, 1)));
                painter.setPen(Qt::white);
                painter.setFont(kitFont(styleFont(TextStyle::callout, FontWeight::bold)));
                painter.drawText(chip, Qt::AlignCenter, "Aa");
                x += 46;
            }
        }));
}

}  // namespace vantry
