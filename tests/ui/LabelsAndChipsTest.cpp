#include "KitTesting.h"
#include "support/GenLocales.h"
#include "support/GenProperty.h"

#include "ui/MotionTransaction.h"
#include "ui/views/DeltaPill.h"
#include "ui/views/InkBadge.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitText.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/StatStrip.h"
#include "ui/views/StatStripCell.h"
#include "ui/views/StatusChip.h"
#include "ui/views/TapAction.h"
#include "ui/views/VitalEyebrow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>

namespace vantry {
namespace labelsAndChipsTest {
namespace {

TEST(Labels, ASectionLabelShowsItsTextInCapitals) {
    test::ensureApp();
    SectionLabel label("Login items");
    EXPECT_EQ(label.text(), "Login items");
    EXPECT_EQ(label.shownText(), "LOGIN ITEMS");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&label)->role(), QAccessible::Heading);
    EXPECT_NEAR(label.drawnFont().letterSpacing(), 0.4, 0.02);
    EXPECT_EQ(label.drawnFont().weight(), QFont::Bold);
}

TEST(Labels, AnEyebrowPrefersItsCustomIconAndHasNoGapWithoutOne) {
    test::ensureApp();
    auto* custom = new QWidget;
    custom->setFixedSize(14, 14);
    VitalEyebrow both("power", custom, "Energy", tokens::amber);
    EXPECT_FALSE(both.drawsSymbol());
    EXPECT_EQ(both.customIcon()->parentWidget(), &both);
    EXPECT_EQ(both.labelX(), 14 + 4);
    EXPECT_EQ(both.shownLabel(), "ENERGY");

    VitalEyebrow symbol("power", nullptr, "Energy", tokens::amber);
    EXPECT_TRUE(symbol.drawsSymbol());
    EXPECT_GT(symbol.labelX(), 4);

    VitalEyebrow bare(std::nullopt, nullptr, "Uptime", tokens::inkMuted);
    EXPECT_FALSE(bare.drawsSymbol());
    EXPECT_EQ(bare.labelX(), 0);
    EXPECT_LT(bare.sizeHint().width(), symbol.sizeHint().width());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&bare)->state().invisible);
}

TEST(Labels, ANoteWithoutDetailIsOneLine) {
    test::ensureApp();
    auto alone = SecondaryNoteText::make("No login items");
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0]->text(), "No login items");
    auto both = SecondaryNoteText::make("No login items", QString("Apps you add appear here."));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]->text(), "Apps you add appear here.");
    EXPECT_LT(both[1]->drawnFont().pixelSize(), both[0]->drawnFont().pixelSize());  // subheadline under callout
    for (auto* text : alone) delete text;
    for (auto* text : both) delete text;
}

TEST(Labels, AWrappingTextGetsTheHeightOfItsLinesInAColumn) {
    test::ensureApp();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* text = new KitText(QStringLiteral("Scratch copies and old installer files your apps left behind. "
                                            "Nothing you made or downloaded is touched, and each can come back."),
                             styleFont(TextStyle::callout), tokens::inkSecondary);
    text->setWraps(true);
    column->addWidget(text);
    column->addStretch(1);
    window.resize(180, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int oneLine = static_cast<int>(std::ceil(QFontMetricsF(text->drawnFont()).height()));
    ASSERT_GT(text->heightForWidth(text->width()), 2 * oneLine);
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    // Wider, it takes fewer lines and gives the height back.
    window.resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(text->height(), text->heightForWidth(text->width()));
}

// -- Stat strip ---------------------------------------------------------------------

class Strip : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        row = new QHBoxLayout(window.get());
        row->setContentsMargins(0, 0, 0, 0);
    }
    void show(int width) {
        window->resize(width, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    std::unique_ptr<QWidget> window;
    QHBoxLayout* row = nullptr;
};

TEST_F(Strip, CellsShareTheWidthWithRulesBetween) {
    std::vector<StatStrip::Item> items(4);
    const char* labels[] = {"Size", "Version", "Installed", "Last used"};
    for (int i = 0; i < 4; ++i) items[i].label = labels[i], items[i].value = "1";
    auto* strip = new StatStrip(items);
    row->addWidget(strip);
    show(600);
    ASSERT_EQ(strip->cells().size(), 4u);
    for (StatStripCell* cell : strip->cells()) EXPECT_NEAR(cell->width(), 149, 2);
    EXPECT_EQ(strip->separatorPositions().size(), 3u);
    EXPECT_EQ(strip->cells()[0]->y(), StatStrip::kPaddingY);

    strip->setItems({items[0]});
    EXPECT_EQ(strip->cells().size(), 1u);
    EXPECT_TRUE(strip->separatorPositions().empty());
    strip->setItems({});
    EXPECT_EQ(strip->sizeHint().height(), 2 * StatStrip::kPaddingY);
}

TEST_F(Strip, AKeptItemChangesInPlaceAndRollsOnlyInATransaction) {
    StatStrip::Item size{.label = "Size", .value = "1.2 GB"};
    auto* strip = new StatStrip({size});
    row->addWidget(strip);
    show(300);
    StatStripCell* cell = strip->cells()[0];
    size.value = "1.3 GB";
    strip->setItems({size});
    EXPECT_EQ(strip->cells()[0], cell);
    EXPECT_EQ(cell->value(), "1.3 GB");
    EXPECT_FALSE(cell->isRolling());
    {
        const MotionTransaction::Scope animated(tokens::standardEase);
        size.value = "1.4 GB";
        strip->setItems({size});
    }
    EXPECT_EQ(cell->value(), "1.4 GB");
    EXPECT_TRUE(cell->isRolling());
    StatStrip::Item other{.label = "Version", .value = "4"};
    strip->setItems({other});
    EXPECT_NE(strip->cells()[0], cell);  // a new id is a new cell
}

TEST_F(Strip, OnlyACellWithAnActionIsAButtonAndItsWholeRectangleClicks) {
    int taps = 0;
    auto* strip = new StatStrip(
        {{.label = "Size", .value = "1 GB"}, {.label = "Last used", .value = "Today", .action = [&taps] { ++taps; }}});
    row->addWidget(strip);
    show(400);
    StatStripCell* plain = strip->cells()[0];
    StatStripCell* button = strip->cells()[1];
    EXPECT_FALSE(plain->isButton());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plain)->role(), QAccessible::StaticText);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(plain)->actionInterface() == nullptr ||
                QAccessible::queryAccessibleInterface(plain)->actionInterface()->actionNames().isEmpty());
    EXPECT_TRUE(button->isButton());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::Button);
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(taps, 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));  // in the padding
    EXPECT_EQ(taps, 1);
    // Pressed inside, released outside: no tap.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(taps, 1);
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 2);
}

TEST_F(Strip, TheSpokenLabelHasACaptionPartOnlyWithACaption) {
    EXPECT_EQ(StatStripCell::spokenLabel("Size", "1 GB", std::nullopt), "Size: 1 GB");
    EXPECT_EQ(StatStripCell::spokenLabel("Installed", "Mar 3", QString("via Homebrew")),
              "Installed: Mar 3, via Homebrew");
    auto* strip = new StatStrip({{.label = "Installed", .value = "Mar 3", .caption = QString("via Homebrew")}});
    row->addWidget(strip);
    show(300);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(strip->cells()[0]);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Installed: Mar 3, via Homebrew");
    EXPECT_EQ(accessible->childCount(), 0);
}

TEST_F(Strip, LongTextsShrinkToTheirFloorsBeforeTheyAreCut) {
    auto* strip = new StatStrip({{.label = "A rather long label for a figure",
                                  .value = "123,456,789,012 bytes",
                                  .caption = QString("a caption that runs on and on")}});
    row->addWidget(strip);
    show(110);
    StatStripCell* cell = strip->cells()[0];
    const double value =
        KitText::fontFor(styleFont(TextStyle::title3, FontWeight::semibold), KitEnvironment::of(cell)).pixelSize();
    const double label = KitText::fontFor({10, FontWeight::semibold}, KitEnvironment::of(cell)).pixelSize();
    EXPECT_NEAR(cell->drawnValueFont().pixelSize(), std::floor(value * 0.6), 1);
    EXPECT_NEAR(cell->drawnLabelFont().pixelSize(), std::floor(label * 0.8), 1);
    EXPECT_GE(cell->drawnCaptionFont().pixelSize(), std::floor(label * 0.8));
}

// -- Chips ------------------------------------------------------------------------------

TEST(Chips, TheTierTableAndAChipThatNeverCutsItsValue) {
    test::ensureApp();
    EXPECT_EQ(StatusChip::style(ChipTier::confirmed).font, tokens::semibold11);
    EXPECT_EQ(StatusChip::style(ChipTier::inRange).font, tokens::mono11);
    EXPECT_EQ(StatusChip::style(ChipTier::inRange).fill, tokens::greenChipFill);
    EXPECT_EQ(StatusChip::style(ChipTier::neutral).ink, tokens::inkPrimary.at(0.7));
    EXPECT_EQ(StatusChip::style(ChipTier::neutral).fill, tokens::inkPrimary.at(0.06));
    EXPECT_EQ(StatusChip::style(ChipTier::improvable).ink, tokens::violetText);
    EXPECT_EQ(StatusChip::style(ChipTier::improvable).fill, tokens::violet.at(0.12));
    EXPECT_EQ(StatusChip::style(ChipTier::wrong).ink, tokens::amberText2);
    EXPECT_EQ(StatusChip::style(ChipTier::wrong).fill, tokens::amber.at(0.2));

    QWidget narrow;
    auto* line = new QHBoxLayout(&narrow);
    auto* chip = new StatusChip("A long reading that keeps its width", ChipTier::wrong);
    line->addWidget(chip);
    narrow.resize(40, 40);
    narrow.show();
    EXPECT_EQ(chip->width(), chip->sizeHint().width());
    EXPECT_GE(narrow.minimumSizeHint().width(), chip->sizeHint().width());  // it pushes instead
    EXPECT_EQ(QAccessible::queryAccessibleInterface(chip)->text(QAccessible::Description), "needs attention");
}

// Its digits are every figure's (decision 37): LC_NUMERIC's (or LC_ALL's)
// when the environment sets it, else the translation's, English, whatever
// LANG says; under LANG=de_DE alone it writes 12.3 as the rest of the page does.
TEST(Chips, TheDeltaPillWritesItsDigitsAsEveryFigureDoes) {
    test::ensureApp();
    if (auto compiled = test::compiledLocales(); !compiled) GTEST_SKIP() << compiled.error();
    auto run = test::runProperty("the delta pill under generated locales", [] {
        const auto setting = *test::genLocaleSetting();
        test::ScopedLocale scoped(setting);
        RC_ASSERT(scoped.problem() == std::string());
        // The C library's decimal mark of the LC_NUMERIC in force.
        const QString mark = setting.numeric ? QString::fromUtf8(std::localeconv()->decimal_point) : QStringLiteral(".");
        const DeltaPill down(-12.34, true, true);
        RC_ASSERT(down.text() == "12" + mark + "3%");
        RC_ASSERT(down.spokenLabel() == "down 12" + mark + "3 percent");
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(Chips, TheDeltaPillSpeaksInTheAppsLanguage) {
    test::ensureApp();
    DeltaPill down(-12.34, true, true);
    EXPECT_EQ(down.delta().tone(), tokens::redText);
    DeltaPill zero(0, false, false);
    EXPECT_EQ(zero.spokenLabel(), "up 0 percent");
    EXPECT_EQ(zero.delta().tone(), tokens::redText);
    DeltaPill five(5.0, true, true);
    EXPECT_EQ(five.text(), "5%");
    EXPECT_GT(five.sizeHint().width(), DeltaPill(5.0, true, false).sizeHint().width());  // the arrow takes room
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&five);
    EXPECT_EQ(accessible->text(QAccessible::Name), "up 5 percent");
    EXPECT_EQ(accessible->childCount(), 0);
}

TEST(Chips, TheInkBadgeIsStaticText) {
    test::ensureApp();
    InkBadge badge("PDF", tokens::surfaceFill);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&badge);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), "PDF");
    badge.resize(badge.sizeHint());
    const QImage image = test::snapshot(&badge, "ink-badge");
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, 1)),
              toQColor(KitEnvironment::of(&badge).color(tokens::surfaceFill)));
}

}  // namespace
}  // namespace labelsAndChipsTest
}  // namespace vantry
