/*
 * Shows small kit widgets in a test window and checks their measured sizes, their painted pixels
 * and what they tell assistive technology. Each test adds its widgets to the fixture's box, calls
 * show() and only then reads geometry or grabs an image, since layout has to have run first.
 * Expected widths come from font metrics taken at run time, so they follow the fonts of the
 * machine. Where an environment setting matters, the test overrides it on the window and grabs
 * again.
 */
#include "KitWindowTest.h"

#include "ui/views/Bone.h"
#include "ui/views/BrowseCard.h"
#include "ui/views/ChevronLink.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/MetaRow.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PinnedSectionBand.h"
#include "ui/views/TopScrollFade.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantry {
namespace chipsAndSurfacesTest {
namespace {

using test::near;

// Shared fixture whose box puts no gap between the widgets a test adds.
class KitPieces : public test::KitWindowTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because box belongs to it and is used on the next
        // line.
        KitWindowTest::SetUp();
        box->setSpacing(0);
    }
};

TEST_F(KitPieces, MiniChipPadsItsTextAndReadsOnlyTheText) {
    auto* plain = new MiniChip("Beta", std::nullopt, tokens::violetText, tokens::violet.at(0.12));
    auto* marked = new MiniChip("Signed", std::string("checkmark"), tokens::greenChipInk, tokens::greenChipFill);
    box->addWidget(plain, 0, Qt::AlignLeft);
    box->addWidget(marked, 0, Qt::AlignLeft);
    show();
    const QFontMetrics metrics(KitText::fontFor(styleFont(TextStyle::caption, FontWeight::medium), ViewEnvironment{}));
    // The padding adds 16 to the width and 4 to the height of the text. The tolerance of 1 absorbs
    // rounding between the metrics here and those of the widget.
    EXPECT_NEAR(plain->sizeHint().width(), metrics.horizontalAdvance("Beta") + 16, 1);
    EXPECT_NEAR(plain->sizeHint().height(), metrics.height() + 4, 1);
    EXPECT_NEAR(marked->sizeHint().width(),
                metrics.horizontalAdvance("Signed") + 16 + marked->symbolSide() + MiniChip::kSpacing, 1);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(marked);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Signed");
    // No children means the symbol is not announced as an element of its own; a reader meets just
    // the name.
    EXPECT_EQ(accessible->childCount(), 0);
    // The capsule is the chip's fill.
    EXPECT_TRUE(near(plain->grab().toImage().pixelColor(4, plain->height() / 2), over(tokens::violet.at(0.12))));
}

TEST_F(KitPieces, MetaRowKeepsOneLineAndCutsTheMiddleOfALongValue) {
    const QString path = "/Users/ada/Library/Application Support/Some Long Vendor Name/Extensions/abc.extension";
    auto* row = new MetaRow("Location", path, false, tokens::inkBody);
    auto* mono = new MetaRow("Identifier", "com.example.tool", true, tokens::inkBody);
    box->addWidget(row);
    box->addWidget(mono);
    // 260 is too narrow for the whole path beside its label, which forces the cut that the checks
    // below look for.
    window->resize(260, 80);
    show();
    const QString shown = row->shownValue();
    EXPECT_NE(shown, path);
    EXPECT_TRUE(shown.startsWith("/Users")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("extension")) << shown.toStdString();
    // U+2026 is the ellipsis character, which stands where the middle was taken out.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    const QFontMetrics label(kitFont(TextStyle::callout, ViewEnvironment{}));
    const QFontMetrics value(row->valueFont());
    // The label, the gap and the shortened value together must fit in the row, so the cut depends
    // on the width the label leaves.
    EXPECT_LE(label.horizontalAdvance("Location") + MetaRow::kSpacing + value.horizontalAdvance(shown), row->width());
    EXPECT_EQ(mono->shownValue(), "com.example.tool");
    EXPECT_EQ(mono->valueFont().pixelSize(), row->valueFont().pixelSize());
    EXPECT_EQ(mono->valueFont().weight(), row->valueFont().weight());
    // QFontInfo describes the font that was actually matched, whereas QFont holds just the
    // request, so this fails if the system falls back to a proportional face.
    EXPECT_TRUE(QFontInfo(mono->valueFont()).fixedPitch());
    // The taller of the two fonts sets the height, with 16 of padding added in total.
    EXPECT_EQ(row->height(), std::max(label.height(), value.height()) + 16);
}

TEST_F(KitPieces, ChevronLinkClicksAnywhereOnceAndReadsAsALink) {
    int clicks = 0;
    auto* link = new ChevronLink("What this means", 13, FontWeight::semibold, [&clicks] { ++clicks; });
    box->addWidget(link, 0, Qt::AlignLeft);
    show();
    // 9.36 is 13 * 0.72, a product that binary floating point does not hold exactly, hence the
    // tiny tolerance.
    EXPECT_NEAR(link->chevronSide(), 9.36, 1e-9);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    const int textWidth =
        QFontMetrics(kitFont(FontSpec{13, FontWeight::semibold})).horizontalAdvance("What this means");
    // The clicks go to the link itself at three places along its width, and each has to run the
    // callback, giving 3 in total.
    for (int x : {2, textWidth + 2, link->width() - 2}) {  // the text, the gap, the chevron
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(x, link->height() / 2));
    }
    EXPECT_EQ(clicks, 3);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Link);
    EXPECT_EQ(accessible->text(QAccessible::Name), "What this means");
}

TEST_F(KitPieces, BoneSpansOrKeepsItsSizeAndStrengthensUnderReduceTransparency) {
    auto* spanning = new Bone(std::nullopt, 10, 3);
    auto* fixed = new Bone(80, 10, 3);
    box->addWidget(spanning);
    box->addWidget(fixed, 0, Qt::AlignLeft);
    window->resize(300, 40);
    show();
    // Without a width of its own the bone takes all 300 of the window, so the layout may add no
    // side margins.
    EXPECT_EQ(spanning->width(), 300);
    EXPECT_EQ(fixed->size(), QSize(80, 10));
    EXPECT_EQ(Bone::fill(false), tokens::inkPrimary.at(0.09));
    EXPECT_EQ(Bone::fill(true), tokens::inkPrimary.at(0.16));
    // The soft colour is grabbed before the override below, since an image is a copy and keeps the
    // earlier state.
    const QColor soft = fixed->grab().toImage().pixelColor(40, 5);
    KitEnvironment::setOverrides(window.get(), {.colorScheme = ColorScheme::light, .reduceTransparency = true});
    const QColor strong = fixed->grab().toImage().pixelColor(40, 5);
    // The opacity goes from 0.09 to 0.16, and more ink over a light ground gives a darker pixel.
    EXPECT_LT(strong.lightness(), soft.lightness());
    EXPECT_TRUE(near(strong, over(Bone::fill(true))));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(fixed);
    ASSERT_TRUE(accessible);
    // A bone is only a placeholder shape, so it is reported as invisible to assistive technology.
    EXPECT_TRUE(accessible->state().invisible);
}

TEST_F(KitPieces, PinnedBandRuleFollowsIncreasedContrast) {
    auto* band = new PinnedSectionBand;
    band->contentLayout()->addWidget(new KitText("Applications", styleFont(TextStyle::headline), tokens::inkLabel));
    box->addWidget(band);
    window->resize(300, 40);
    show();
    EXPECT_EQ(band->width(), 300);
    QImage image = band->grab().toImage();
    // The rule is the last pixel row of the band. x = 250 keeps the sample away from the title,
    // which starts at the left.
    EXPECT_TRUE(near(image.pixelColor(250, band->height() - 1), over(tokens::hairline)));
    EXPECT_TRUE(near(image.pixelColor(250, 1), over(tokens::surfaceCard)));
    KitEnvironment::setOverrides(window.get(), {.colorScheme = ColorScheme::light, .increaseContrast = true});
    // The first image does not change with the widget, so the band has to be grabbed again after
    // the override.
    image = band->grab().toImage();
    EXPECT_TRUE(near(image.pixelColor(250, band->height() - 1), over(tokens::inkSecondary)));
}

TEST_F(KitPieces, BrowseCardStandsInAndCutsContentAtItsCorners) {
    auto* card = new BrowseCard;
    auto* content = new QWidget;
    // The content paints its whole rectangle red, so a corner that was not cut would show up as
    // red.
    content->setAutoFillBackground(true);
    content->setPalette(QPalette(Qt::red));
    card->contentLayout()->addWidget(content);
    box->addWidget(card);
    window->resize(200, 120);
    show();
    // A margin of 12 on each side leaves 200 - 24 = 176 by 120 - 24 = 96.
    EXPECT_EQ(card->cardRect(), QRect(12, 12, 176, 96));
    EXPECT_EQ(content->geometry().size(), QSize(176, 96));
    const QImage image = window->grab().toImage();
    EXPECT_EQ(image.pixelColor(6, 60), QColor(Qt::white));  // the margin
    EXPECT_EQ(image.pixelColor(100, 60), QColor(Qt::red));  // the content
    // (13, 13) is one pixel inside the card's square corner at (12, 12), in the part that the
    // rounding removes.
    EXPECT_NE(image.pixelColor(13, 13), QColor(Qt::red));   // cut at the rounded corner
}

TEST_F(KitPieces, TopScrollFadeLiesOverTheViewportAndLetsClicksThrough) {
    auto* list = new QListWidget;
    // Forty rows are far more than 200 pixels can show, so the list really scrolls.
    for (int i = 0; i < 40; ++i) list->addItem(QStringLiteral("Row %1").arg(i));
    box->addWidget(list);
    KitEnvironment::setOverrides(list, {.cardGround = Rgba::hex(0xFF0000)});
    auto* fade = new TopScrollFade(list);
    window->resize(240, 200);
    show();
    EXPECT_EQ(fade->geometry(), QRect(list->viewport()->geometry().topLeft(), QSize(list->viewport()->width(), 28)));
    EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A click at the top of the list reaches the first row beneath the fade.
    const QPoint top = list->viewport()->mapTo(window.get(), QPoint(20, 4));
    // childAt passes over widgets that are transparent for mouse events, so it finds what lies
    // beneath the fade and the click goes there.
    QTest::mouseClick(window->childAt(top), Qt::LeftButton, {}, window->childAt(top)->mapFrom(window.get(), top));
    EXPECT_EQ(list->currentRow(), 0);
    // The fade starts as the ground the list stands on and is clear at its bottom.
    const QImage image = window->grab().toImage();
    const QPoint corner = list->viewport()->mapTo(window.get(), QPoint(200, 0));
    // x = 200 lies to the right of the short row texts, so no letter disturbs the sample.
    EXPECT_TRUE(near(image.pixelColor(corner), QColor(Qt::red), 12));
    // The fade is 28 high, so offset 27 is its last row. Full red would give a difference of 255
    // between red and green, a neutral grey 0; less than 30 means hardly any red is left.
    const QColor below = image.pixelColor(corner + QPoint(0, 27));
    EXPECT_LT(below.red() - below.green(), 30);
    list->resize(list->width(), list->height() - 20);
    // Runs the event loop briefly, so that a fade which follows the list by events has caught up
    // before it is measured.
    QTest::qWait(1);
    EXPECT_EQ(fade->width(), list->viewport()->width());
}

}  // namespace
}  // namespace chipsAndSurfacesTest
}  // namespace vantry
