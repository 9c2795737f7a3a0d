#include "KitTesting.h"

#include "support/TestEnvironment.h"
#include "ui/services/IconCaches.h"

#include "ui/views/ControlPillButton.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/DetailSheetReadouts.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/Hairline.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitText.h"
#include "ui/views/MetricInstrumentView.h"
#include "ui/views/StatusChip.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantry {
namespace detailSheetTest {
namespace {

void clickInWindow(QWidget* target, QPoint at) {
    QTest::mouseClick(target->window()->windowHandle(), Qt::LeftButton, {}, target->mapTo(target->window(), at));
}

// A page with a label (takes no presses) and a button that opens another item.
struct Page {
    std::optional<QString> item;
    QWidget page;
    QLabel* label;
    QPushButton* opener;
    DetailSheetPresenter* presenter;

    Page() {
        page.resize(900, 600);
        label = new QLabel(QStringLiteral("Overview"), &page);
        label->setGeometry(20, 20, 200, 30);
        opener = new QPushButton(QStringLiteral("Memory"), &page);
        opener->setGeometry(20, 80, 120, 30);
        presenter = new DetailSheetPresenter(&page, Binding<std::optional<QString>>::to(item), [](const QString& key) {
            auto* column = new QWidget;
            auto* layout = new QVBoxLayout(column);
            layout->addWidget(new DetailSheetHero(key, QStringLiteral("More about ") + key));
            return column;
        });
        QObject::connect(opener, &QPushButton::clicked, [this] {
            item = QStringLiteral("memory");
            presenter->refresh();
        });
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    void open(const QString& key) {
        item = key;
        presenter->refresh();
    }
};

TEST(DetailSheetPresenter, ClosesOnAPageTapEscapeAndTheCloseButtonButNotOnTapsInside) {
    test::ensureApp();
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    Page page;
    // Nothing open: a tap and Escape change nothing.
    clickInWindow(page.label, {5, 5});
    QTest::keyClick(&page.page, Qt::Key_Escape);
    EXPECT_FALSE(page.item);
    EXPECT_FALSE(page.presenter->panel());

    page.open(QStringLiteral("cpu"));
    DetailSheetPanel* panel = page.presenter->panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->panelRect().translated(panel->pos()), QRect(900 - 10 - 420, 10, 420, 580));
    EXPECT_EQ(panel->accessibleLabel(), QStringLiteral("Details"));
    clickInWindow(panel, panel->panelRect().center());
    EXPECT_EQ(page.item, QStringLiteral("cpu"));

    clickInWindow(page.label, {5, 5});
    EXPECT_FALSE(page.item);
    EXPECT_FALSE(page.presenter->panel());

    page.open(QStringLiteral("cpu"));
    QTest::keyClick(&page.page, Qt::Key_Escape);
    EXPECT_FALSE(page.item);

    page.open(QStringLiteral("cpu"));
    page.presenter->panel()->closeButton()->click();
    EXPECT_FALSE(page.item);
    EXPECT_EQ(DetailSheetCloseButton().toolTip(), QStringLiteral("Close"));
}

// The focus elsewhere in the window (a sidebar's list), a press on an opener
// that takes no focus: Escape pressed at once closes the sheet, and the keys
// come back to the page.
TEST(DetailSheetPresenter, EscapeAtOnceAfterTheOpeningPressClosesIt) {
    test::ensureApp();
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* sidebar = new QLineEdit;
    row->addWidget(sidebar);
    auto* page = new QWidget;
    row->addWidget(page, 1);
    std::optional<QString> item;
    auto* presenter = new DetailSheetPresenter(page, Binding<std::optional<QString>>::to(item),
                                               [](const QString& key) { return new DetailSheetHero(key, key); });
    auto* opener = new QPushButton(QStringLiteral("Review all"), page);
    opener->setFocusPolicy(Qt::NoFocus);
    QObject::connect(opener, &QPushButton::clicked, [&] {
        item = QStringLiteral("review");
        presenter->refresh();
    });
    window.resize(1200, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    sidebar->setFocus();
    for (bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "at once" : "while it slides in");
        const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = reduced});
        clickInWindow(opener, {5, 5});
        ASSERT_TRUE(presenter->panel());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(item);
        EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()) || page->hasFocus());
    }
}

TEST(DetailSheetPresenter, APressAControlTookOpensTheNextSheetWithoutClosing) {
    test::ensureApp();
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    Page page;
    page.open(QStringLiteral("cpu"));
    DetailSheetPanel* panel = page.presenter->panel();
    clickInWindow(page.opener, {10, 10});
    EXPECT_EQ(page.item, QStringLiteral("memory"));
    // The same panel, its content swapped in place.
    EXPECT_EQ(page.presenter->panel(), panel);
    EXPECT_EQ(page.presenter->shownItem(), QStringLiteral("memory"));
    ASSERT_TRUE(panel->content());
    EXPECT_EQ(panel->content()->findChild<DetailSheetHero*>()->accessibleLabel(),
              QStringLiteral("memory, More about memory"));
}

TEST(DetailSheetPanel, TallContentScrollsInsideTheFixedWidth) {
    test::ensureApp();
    auto* tall = new QWidget;
    tall->setMinimumHeight(2000);
    DetailSheetPanel panel({}, tall);
    panel.setPanelGeometry(QRect(0, 0, 420, 500));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.panelRect().width(), 420);
    EXPECT_GT(panel.scrollArea()->verticalScrollBar()->maximum(), 0);
    // The close button sits 20 in from the top-trailing corner.
    const QRect close = panel.closeButton()->geometry();
    EXPECT_EQ(close.top(), 20);
    EXPECT_EQ(close.size(), QSize(24, 24));
}

TEST(DetailSheetPanel, WrappedTextsGetTheHeightTheyNeed) {
    test::ensureApp();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* hero = new DetailSheetHero(QStringLiteral("Memory is under light pressure and more words"),
                                     QStringLiteral("Apps have room to grow; nothing is being swapped at all."));
    layout->addWidget(hero);
    DetailSheetPanel panel({}, column);
    panel.setPanelGeometry(QRect(0, 0, 420, 500));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QApplication::processEvents();
    EXPECT_GE(hero->height(), hero->heightForWidth(hero->width()));
    EXPECT_EQ(hero->width(), 420 - 40);
}

TEST(DetailSheetOpener, RingFollowsIsOpenAndAClickOpens) {
    test::ensureApp();
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    int opened = 0;
    DetailSheetOpener opener(new QLabel(QStringLiteral("Memory card")), true, 12, QStringLiteral("Memory"),
                             [&] { ++opened; });
    opener.resize(200, 100);
    opener.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opener));
    EXPECT_EQ(opener.ringOpacity(), 1);
    opener.setOpen(false);
    EXPECT_EQ(opener.ringOpacity(), 0);
    EXPECT_EQ(opener.accessibleDescription(), QStringLiteral("Opens Memory"));
    clickInWindow(&opener, {100, 50});
    EXPECT_EQ(opened, 1);
    // The rounded corner is outside the hit shape.
    clickInWindow(&opener, {1, 1});
    EXPECT_EQ(opened, 1);
}

TEST(DetailSheetSlots, FactsSubjectsAndProvenanceAreLaidOutAndReadAsTold) {
    test::ensureApp();
    DetailSheetFact fact(QStringLiteral("A label long enough to wrap inside its narrow column"), QStringLiteral("4 GB"),
                         nullptr);
    fact.resize(400, fact.sizeHint().height());
    fact.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fact));
    const auto texts = fact.findChildren<KitText*>();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0]->width(), 118);
    EXPECT_EQ(texts[1]->x(), 118 + 16);
    EXPECT_GT(texts[0]->height(), texts[1]->height());  // the label wraps, the row grows
    auto* rule = fact.findChild<Hairline*>();
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->geometry(), QRect(0, 0, 400, 1));
    EXPECT_TRUE(rule->testAttribute(Qt::WA_TransparentForMouseEvents));

    int acted = 0;
    DetailSheetSubject plain(QStringLiteral("Safari"), std::nullopt, std::nullopt, QStringLiteral("Open"), nullptr);
    EXPECT_FALSE(plain.findChild<ControlPillButton*>());
    DetailSheetSubject acting(QStringLiteral("Safari"), QStringLiteral("Browser"), QStringLiteral("/nowhere/Safari.app"),
                              QStringLiteral("Open"), [&] { ++acted; });
    auto* pill = acting.findChild<ControlPillButton*>();
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->accessibleName(), QStringLiteral("Open, Safari"));
    pill->click();
    EXPECT_EQ(acted, 1);

    DetailSheetProvenance provenance(QStringLiteral("2 minutes ago"));
    EXPECT_EQ(provenance.text()->text(), QStringLiteral("2 minutes ago"));
    EXPECT_EQ(provenance.text()->accessibleName(), QStringLiteral("Readings taken: 2 minutes ago"));

    DetailSheetHero hero(QStringLiteral("Memory"), std::nullopt);
    EXPECT_EQ(hero.accessibleLabel(), QStringLiteral("Memory"));
    DetailSheetHeader header(std::nullopt, new QLabel(QStringLiteral("icon")), new QLabel(QStringLiteral("body")));
    EXPECT_FALSE(header.eyebrow());
    DetailSheetHeader withEyebrow(QStringLiteral("RUNNING APP"), nullptr, nullptr);
    ASSERT_TRUE(withEyebrow.eyebrow());
    EXPECT_EQ(withEyebrow.eyebrow()->contentsMargins().right(), 32);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(withEyebrow.eyebrow())->role(), QAccessible::Heading);
}

// The subject's icon is the app's own: a desktop entry shows its Icon=, and
// an app whose path is gone shows the icon remembered for it, or else the
// generic application icon, never an empty square.
TEST(DetailSheetSlots, ASubjectShowsItsAppsOwnIconOrTheOneRememberedForIt) {
    test::ensureApp();
    test::TempFolder folder;
    QImage cyan(64, 64, QImage::Format_ARGB32);
    cyan.fill(Qt::cyan);
    const std::string picture = folder / "tool.png";
    ASSERT_TRUE(cyan.save(QString::fromStdString(picture)));
    const std::string entry = folder.write(
        "applications/org.example.Subject.desktop",
        "[Desktop Entry]\nType=Application\nName=Subject\nExec=subject\nIcon=" + picture + "\n");
    QImage magenta(64, 64, QImage::Format_ARGB32);
    magenta.fill(Qt::magenta);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && magenta.save(&buffer, "PNG"));
    const std::string removed = folder / "Removed.app";
    rememberedIconDataCache().insert(png, removed);

    // The colour at the middle of the subject's 34-point icon.
    auto iconCentre = [](const std::string& path) -> std::optional<QColor> {
        DetailSheetSubject subject(QStringLiteral("Subject"), std::nullopt, QString::fromStdString(path), std::nullopt,
                                   nullptr);
        subject.resize(300, 60);
        subject.show();
        if (!QTest::qWaitForWindowExposed(&subject)) return std::nullopt;
        for (QWidget* child : subject.findChildren<QWidget*>()) {
            if (child->size() != QSize(DetailSheetSubject::kIconSide, DetailSheetSubject::kIconSide)) continue;
            const QImage drawn = child->grab().toImage();
            return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
        }
        return std::nullopt;
    };
    EXPECT_EQ(iconCentre(entry), QColor(Qt::cyan)) << "a desktop application shows its entry's icon";
    EXPECT_EQ(iconCentre(removed), QColor(Qt::magenta)) << "a removed app shows the icon remembered for it";
    const auto gone = iconCentre(folder / "Forgotten.app");
    ASSERT_TRUE(gone) << "an app neither here nor remembered still has an icon";
    EXPECT_NE(gone->alpha(), 0) << "an app neither here nor remembered still shows an icon";
}

TEST(DetailSheetSlots, NestedGroupCardsEachStandOffWhatTheyLieOn) {
    test::ensureApp();
    auto* innermost = new DetailSheetGroupCard(new QLabel(QStringLiteral("deep")));
    auto* inner = new DetailSheetGroupCard(innermost);
    DetailSheetSection section(QStringLiteral("Memory"), inner);
    section.resize(400, 300);
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    EXPECT_EQ(section.card()->contentsMargins(), QMargins());
    EXPECT_NE(section.card()->fill(), inner->fill());
    EXPECT_NE(inner->fill(), innermost->fill());
    EXPECT_EQ(section.heading()->text(), QStringLiteral("Memory"));
    EXPECT_EQ(section.card()->y() - (section.heading()->y() + section.heading()->height()), 7);

    DetailSheetNote note(QStringLiteral("Why"), QStringLiteral("Because."));
    EXPECT_EQ(note.heading()->text(), QStringLiteral("Why"));
    EXPECT_TRUE(note.card()->findChild<KitText*>());
}

TEST(DetailSheetAction, HeldActionsNeedAHoldAndClickActionsRunOnOneClickButNeverOnReturn) {
    test::ensureApp();
    struct Case {
        std::optional<ButtonRole> role;
        bool holds;
        bool destructive;
    };
    for (const Case& c : {Case{ButtonRole::destructive, false, true}, Case{ButtonRole::destructive, true, true},
                          Case{std::nullopt, true, false}, Case{ButtonRole::cancel, false, false}}) {
        int runs = 0;
        DetailSheetAction action(QStringLiteral("Quit"), QStringLiteral("Quits the app and its windows."), c.role,
                                 c.holds, [&] { ++runs; });
        action.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&action));
        EXPECT_EQ(action.isDestructive(), c.destructive);
        EXPECT_EQ(action.accessibleDescription(), QStringLiteral("Quits the app and its windows."));
        if (c.holds) {
            ASSERT_TRUE(action.holdButton());
            EXPECT_EQ(action.holdButton()->displayedLabel(), QStringLiteral("Hold to Quit"));
            QTest::mouseClick(action.holdButton(), Qt::LeftButton);
            EXPECT_EQ(runs, 0);
        } else {
            ASSERT_TRUE(action.button());
            action.button()->setFocus();
            QTest::keyClick(action.button(), Qt::Key_Return);
            EXPECT_EQ(runs, 0);
            QTest::mouseClick(action.button(), Qt::LeftButton);
            EXPECT_EQ(runs, 1);
        }
    }
    DetailSheetStatus status(QStringLiteral("98 %"), ChipTier::wrong, QStringLiteral("The disk is nearly full."));
    EXPECT_EQ(status.chip()->tier(), ChipTier::wrong);
    EXPECT_EQ(status.accessibleLabel(), QStringLiteral("98 %, The disk is nearly full."));
}

TEST(DetailSheetReadouts, GaugesDrawOnlyForTheirRangeAndChartsReadTheirParts) {
    test::ensureApp();
    using G = DetailSheetGauge;
    for (std::int64_t count : {0, 13}) {
        DetailSheetRow row(QStringLiteral("Threads"), QStringLiteral("13"), std::nullopt, G{G::Count{count}},
                           tokens::teal, DetailSheetRow::Emphasis::plain, false);
        EXPECT_FALSE(row.gauge()) << count;
    }
    DetailSheetRow wrong(QStringLiteral("Threads"), QStringLiteral("12"), QStringLiteral("High"), G{G::Count{12}},
                         tokens::teal, DetailSheetRow::Emphasis::wrong, true);
    ASSERT_TRUE(wrong.gauge());
    EXPECT_EQ(wrong.gauge()->hue(), Color(tokens::amber));
    EXPECT_EQ(wrong.gauge()->width(), 72);
    EXPECT_EQ(wrong.gauge()->canvasHeight(), 6);
    EXPECT_EQ(wrong.accessibleLabel(), QStringLiteral("Threads, 12, High"));
    DetailSheetRow bare(QStringLiteral("Uptime"), std::nullopt, std::nullopt, std::nullopt, tokens::teal,
                        DetailSheetRow::Emphasis::plain, false);
    EXPECT_FALSE(bare.valueText());
    EXPECT_EQ(bare.layout()->contentsMargins().top(), 10);

    DetailSheetChart empty(QStringLiteral("CPU"), MetricInstrument{MetricInstrument::Rate{{1, 2, 3}, 4}}, tokens::teal,
                           std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt);
    EXPECT_TRUE(empty.axisLabels().isEmpty());
    EXPECT_EQ(empty.accessibleLabel(), QStringLiteral("CPU"));
    EXPECT_EQ(empty.instrument()->canvasHeight(), 88);
    EXPECT_TRUE(empty.instrument()->references());
    DetailSheetChart full(QStringLiteral("CPU"), MetricInstrument{MetricInstrument::Rate{{1, 2, 3}, 4}}, tokens::teal,
                          QStringLiteral("38 %"), QStringLiteral("100 %"),
                          {QStringLiteral("1h"), QStringLiteral("30m"), QStringLiteral("now")}, 7,
                          QStringLiteral("Last hour"));
    EXPECT_EQ(full.axisLabels().size(), 3);
    EXPECT_EQ(full.accessibleLabel(), QStringLiteral("CPU, 38 %, 100 %, Last hour"));
    full.resize(380, full.sizeHint().height());
    full.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&full));
    // The axis spreads from the leading edge to the trailing edge.
    EXPECT_EQ(full.axisLabels().first()->x(), 0);
    EXPECT_EQ(full.axisLabels().last()->geometry().right(), 379);
}

// What an instrument paints on a transparent canvas.
QImage drawn(const MetricInstrument& instrument, QSize size, bool references = false) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    MetricInstrumentView::paint(painter, QSizeF(size), instrument, Color(Rgba::hex(0xFF0000)), references,
                                ViewEnvironment{});
    return image;
}

bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0) return false;
        }
    }
    return true;
}

TEST(MetricInstrumentView, KindsWithNothingToDrawLeaveTheCanvasEmpty) {
    test::ensureApp();
    using MI = MetricInstrument;
    const MI nothing[] = {{MI::Level{{0.5}, 1}},       {MI::Rate{{}, 1}},         {MI::Composition{{0, 0}}},
                          {MI::Range{0.5, 0}},         {MI::Timeline{}},          {MI::Matrix{0, 0}},
                          {MI::Standing{1, 1}},        {MI::Unread{}}};
    for (const MI& instrument : nothing) EXPECT_TRUE(blank(drawn(instrument, {100, 26}))) << instrument.kind.index();
    const MI something[] = {{MI::Level{{0.2, 0.8}, 1}},  {MI::Rate{{0}, 1}},          {MI::Duplex{{1}, {}, 1}},
                            {MI::Composition{{1, 2}}},   {MI::Gauge{0, 4}},           {MI::Timeline{{MetricSlot::on}}},
                            {MI::Progress{0}},           {MI::Matrix{3, 1}},          {MI::Standing{2, 5}}};
    for (const MI& instrument : something) EXPECT_FALSE(blank(drawn(instrument, {100, 26}))) << instrument.kind.index();
}

// A composition reads as its parts: each share one band, its columns under
// 2 points folded together, never a barcode of thin stripes. Along the
// middle the ink dips only where one share meets the next; the shares keep
// their widths (100 points hold 36 columns) and their shades in order.
TEST(MetricInstrumentView, ACompositionsSharesAreBandsNeverABarcode) {
    test::ensureApp();
    const struct {
        std::vector<double> shares;
        int width;
        int bands;  // shares that take a column
    } cases[] = {
        {{1, 1, 1}, 100, 3},
        {{0.45, 0.45, 0.05, 0.05}, 28, 2},          // 10 columns: the last two draw nothing
        {{700, 120, 40, 3, 0.01, 137}, 380, 4},     // a disk's parts: the slivers take no column
        {{1}, 380, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QImage image = drawn(MetricInstrument{MetricInstrument::Composition{c.shares}}, {c.width, 88});
        const int y = image.height() / 2;
        const auto alpha = [&](int x) { return image.pixelColor(x, y).alpha(); };
        int dips = 0;
        for (int x = 1; x + 1 < image.width(); ++x)
            if (alpha(x) < std::min(alpha(x - 1), alpha(x + 1)) - 30) ++dips;
        EXPECT_LE(dips, c.bands - 1);
        EXPECT_GT(alpha(1), 0);
        EXPECT_GT(alpha(image.width() - 2), 0) << "the last share runs to the end";
    }
    // 100 points: 36 columns, 12 to each of three equal shares.
    const QImage thirds = drawn(MetricInstrument{MetricInstrument::Composition{{1, 1, 1}}}, {100, 88});
    const auto at = [&](double x) { return thirds.pixelColor(static_cast<int>(x), 44).alpha(); };
    EXPECT_EQ(at(2.75 * 11 + 1), 255);
    EXPECT_LT(at(2.75 * 12 + 1), 255);
    EXPECT_GT(at(2.75 * 12 + 1), at(2.75 * 24 + 1));
    EXPECT_GT(at(2.75 * 24 + 1), 0);
}

TEST(MetricInstrumentView, RangeLightsItsFirstBarsAndALevelMarksItsEvent) {
    test::ensureApp();
    // Four bars of 22 with gaps of 4: the first two lit, the last two not.
    const QImage range = drawn(MetricInstrument{MetricInstrument::Range{0.26, 4}}, {100, 30});
    EXPECT_EQ(range.pixelColor(10, 29), QColor(Qt::red));
    EXPECT_EQ(range.pixelColor(36, 29), QColor(Qt::red));
    EXPECT_NE(range.pixelColor(62, 29), QColor(Qt::red));
    EXPECT_GT(range.pixelColor(62, 29).alpha(), 0);
    EXPECT_EQ(range.pixelColor(24, 29).alpha(), 0);  // a gap

    // An event beyond the end sits on the last point: its dot at the right edge, at the top.
    const MetricInstrument level{MetricInstrument::Level{{0, 1}, 1, std::nullopt, 1.7}};
    const QImage marked = drawn(level, {100, 40}, true);
    EXPECT_GT(marked.pixelColor(98, 2).alpha(), 200);
    const QImage plain = drawn(level, {100, 40}, false);
    EXPECT_LT(plain.pixelColor(99, 20).alpha(), marked.pixelColor(99, 20).alpha());  // no event line
}

}  // namespace
}  // namespace detailSheetTest
}  // namespace vantry
