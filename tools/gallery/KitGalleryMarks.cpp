// The samples of the brand mark and mascot, the page chrome, panes,
// meters, the live sparkline and the profile sheet in the kit gallery.
#include "gallery/KitGallery.h"

#include "gallery/GallerySample.h"

#include "model/EnergyMode.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/DiskArtwork.h"
#include "ui/views/IconTile.h"
#include "ui/views/MacArtwork.h"
#include "ui/views/InsetPanel.h"
#include "ui/views/MeterBar.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/NavigationHistoryKey.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PageChromeBar.h"
#include "ui/views/PaneSplitter.h"
#include "ui/views/PausedAppIcon.h"
#include "ui/views/ProfileSheet.h"
#include "ui/views/SegmentedMeter.h"
#include "ui/views/SmoothSparkline.h"
#include "ui/views/StatusGlyph.h"
#include "ui/views/VantryButton.h"
#include "ui/views/VantryMark.h"
#include "ui/views/VantryMascot.h"
#include "ui/views/VersionBump.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

// One mark is made for each expression that allCases returns, so the row follows that list and
// there is none to keep up to date here.
void KitGallery::addBrandMark() {
    QVBoxLayout* body = section("Brand mark");
    QList<QWidget*> marks;
    for (VantryExpression expression : allCases<VantryExpression>()) {
        auto* mark = new VantryMark(tokens::greenAccent, expression);
        mark->setFixedSize(56, 56);
        marks << mark;
    }
    body->addWidget(row(marks));

    // The status glyph in both inks: flowing at every tray size, the other states at 24.
    body->addWidget(new Sample({kWidth, 92}, [](QPainter& painter, const QRectF& rect, const ViewEnvironment&) {
        // Both tables live inside the lambda, which therefore captures nothing and stays valid
        // whenever the sample is painted, long after this function has returned.
        const struct {
            GlyphInk ink;
            QColor panel;
        } panels[] = {{GlyphInk::dark, QColor(0xEC, 0xEE, 0xF1)}, {GlyphInk::light, QColor(0x22, 0x25, 0x2B)}};
        const struct {
            MenuState state;
            int side;
        } glyphs[] = {{MenuState::flowing, 16},  {MenuState::flowing, 22},   {MenuState::flowing, 24},
                      {MenuState::flowing, 32},  {MenuState::backingUp, 24}, {MenuState::clogged, 24},
                      {MenuState::plunging, 24}, {MenuState::paused, 24}};
        // Each strip is 42 high and the next starts 46 further down, so the two cover 0 to 42 and
        // 46 to 88 of the sample's 92. A third panel would need the sample made taller.
        qreal y = rect.top();
        for (const auto& panel : panels) {
            const QRectF strip(rect.left(), y, 360, 42);
            painter.fillPath(ContinuousShape::roundedRect(strip, 8), panel.panel);
            // The eight glyphs add up to 190 and the seven gaps between them to 98, so after the
            // first 12 the last glyph ends at 300 of the strip's 360. A longer table has 60 to
            // spare before it runs off the panel.
            qreal x = strip.left() + 12;
            for (const auto& glyph : glyphs) {
                // The pixel ratio comes from the device being painted, so the glyph is asked for
                // at the density of the screen it will appear on.
                const QImage image =
                    statusGlyphImage(glyph.state, 0, glyph.side, panel.ink, painter.device()->devicePixelRatioF());
                // Half the side is taken off the strip's centre line to line up glyphs of
                // different sizes: in the first strip the centre is 21 down, so a 16 glyph starts
                // at 13 and a 32 glyph at 5.
                painter.drawImage(QPointF(x, strip.center().y() - glyph.side / 2.0), image);
                x += glyph.side + 14;
            }
            y += 46;
        }
    }));
}

void KitGallery::addMascot() {
    QVBoxLayout* body = section("Mascot");
    QList<QWidget*> figures;
    for (MenuState state :
         {MenuState::flowing, MenuState::backingUp, MenuState::clogged, MenuState::plunging, MenuState::paused}) {
        auto* holder = new QWidget;
        // Only the paused mascot gets a backdrop. The Window colour set below shows only because
        // the holder fills its own background; without this flag the dark palette would change
        // nothing behind the figure.
        holder->setAutoFillBackground(state == MenuState::paused);
        if (state == MenuState::paused) {
            QPalette dark = holder->palette();
            dark.setColor(QPalette::Window, QColor(0x2C, 0x31, 0x39));
            holder->setPalette(dark);
        }
        auto* inside = new QHBoxLayout(holder);
        inside->setContentsMargins(6, 6, 6, 6);
        inside->addWidget(new VantryMascot(state, 72));
        figures << holder;
    }
    // These two go into the row without a holder, so they have no margin of 6 around them. The
    // second is also given a colour of its own.
    figures << new VantryMascot(MenuState::flowing, 21) << new VantryMascot(MenuState::clogged, 28, Color(tokens::violet));
    body->addWidget(row(figures));
}

void KitGallery::addMachine() {
    section("Machine and disk")
        ->addWidget(row({new MacArtwork(32), new MacArtwork(64), new DiskArtwork(32), new DiskArtwork(64)}, 16));
}

void KitGallery::addPageChrome() {
    QVBoxLayout* body = section("Page chrome");
    auto* frame = new QWidget;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new PageChromeBar;
    // The page is a child of the frame but is never put in its column, and it is hidden below, so
    // the bar alone takes up room. It exists to be handed to the bar and to pageChrome.
    auto* page = new QWidget(frame);
    column->addWidget(bar);
    page->hide();
    // The history is written on the frame, which by now is the parent of both bar and page, the
    // bar having been adopted when it was added to the column.
    NavigationHistoryKey::write(frame, NavigationHistory{"Disk", std::nullopt, {}, {}});
    bar->setTitle("Apps");
    bar->setPage(page);
    // The binding made below refers to this string after the function has returned, so it can't be
    // an ordinary local. Being static, it also keeps its text for another gallery built in the
    // same run.
    static QString search;
    pageChrome(page, "214 apps", Binding<QString>::to(search), "Search apps",
               {[] { return new ModeStrip("View", {"All", "Unused"}, 0, false, {}); },
                {},
                [] {
                    auto* refresh = new VantryButton({8, true, true, 0});
                    refresh->setText("Rescan");
                    return refresh;
                },
                {}});
    body->addWidget(frame);
}

void KitGallery::addPanes() {
    QVBoxLayout* body = section("Panes");
    auto* holder = new QWidget;
    holder->setFixedSize(kWidth, 90);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* content = new InsetPanel(tokens::surfacePanel, tokens::hairline);
    auto* pane = new InsetPanel(tokens::surfaceCard, tokens::hairline);
    // Static, so that the two callbacks below can use it without capturing it and after this
    // function has returned. Its start is the same 220 as in the column below; change the two
    // together.
    static double width = 220;
    pane->setFixedWidth(static_cast<int>(width));
    const ColumnWidth column{"galleryPaneWidth", 160, 220, 320};
    // The setter holds a bare pointer to the pane. That works because splitter and pane are both
    // laid out in the holder and so share one parent. The width is stored whole but applied cut to
    // an integer: 250.7 is kept, and the pane becomes 250 wide.
    auto* splitter = new PaneSplitter(column, {[] { return width; }, [pane](double value) {
                                                   width = value;
                                                   pane->setFixedWidth(static_cast<int>(value));
                                               }},
                                      PaneSplitter::Sizes::trailing);
    // Only the content stretches, so it gives up what the pane gains: dragging the pane from 220
    // to 300 takes 80 from the content.
    line->addWidget(content, 1);
    line->addWidget(splitter);
    line->addWidget(pane);
    body->addWidget(holder);
}

void KitGallery::addMeters() {
    QVBoxLayout* body = section("Meters");
    auto* bars = new QWidget;
    bars->setFixedWidth(kWidth);
    auto* stack = new QVBoxLayout(bars);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(new MeterBar(0.72, tokens::greenAccent, tokens::surfaceFill, 5));
    stack->addWidget(new MeterBar(0.35, tokens::amber, tokens::surfaceFill, 8, "Battery health"));
    // The values add up to 8.22, of which the last is about a quarter of one percent, so this also
    // shows what the meter does with a sliver.
    stack->addWidget(new SegmentedMeter({{5.2, tokens::brand2, "Sonnet"},
                                         {2.1, tokens::violet, "Opus"},
                                         {0.9, tokens::teal, "Haiku"},
                                         {0.02, tokens::amber, "Other"}},
                                        10, 5, 3, "Spending by model"));
    body->addWidget(bars);
    const std::vector<EnergyMode> modes{EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower};
    body->addWidget(row({ModeStrip::of<EnergyMode>("Energy mode", modes, EnergyMode::lowPower, false, {}),
                         ModeStrip::of<EnergyMode>("Energy mode", modes, EnergyMode::automatic, true, {})}));
}

void KitGallery::addSparkline() {
    std::vector<double> down;
    std::vector<double> up;
    for (int i = 0; i < 40; ++i) {
        // The remainder term drops from 18 to 0 after every seventh sample, which puts sharp steps
        // on the sine: sample 6 is about 87.9 and sample 7 about 69.5. No random numbers are used,
        // so the chart gets the same data on every run.
        down.push_back(40 + 30 * std::sin(i / 4.0) + (i % 7) * 3);
        up.push_back(12 + 8 * std::cos(i / 3.0));
    }
    auto* chart = new SmoothSparkline(down, up, {tokens::brand2, tokens::teal, true, true}, {std::nullopt, std::nullopt, 0.3, 30, 1});
    chart->setFixedSize(kWidth, 80);
    section("Sparkline")->addWidget(chart);
}

void KitGallery::addProfile() {
    QVBoxLayout* body = section("Profile");
    auto* icon = new IconTile("gearshape", tokens::brand2, tokens::brand2.at(0.12), 48);
    // The tile is made at 48, the size also given to the paused icon that takes it; keep the two
    // figures equal.
    body->addWidget(row({new PausedAppIcon(48, icon), new VersionBump("1.4.2", "1.6.0")}, 24));
    ProfileData data;
    data.title = "node";
    data.subtitle = "JavaScript runtime";
    data.symbolTint = tokens::greenSolid;
    data.rows = {{"Version", "22.3.0", true}, {"Path", "/usr/local/bin/node", true}, {"Installed by", "Homebrew", false}};
    data.actions = {{"Update", false, {}}, {"Remove", true, {}}};
    // The data is moved into the sheet, so every field has to be filled in before this line.
    auto* sheet = new ProfileSheet(std::move(data), {});
    body->addWidget(sheet);
}

}  // namespace vantry
