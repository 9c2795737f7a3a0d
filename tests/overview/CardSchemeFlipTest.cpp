#include "../docket/DocketFixtures.h"
#include "../ui/KitTesting.h"
#include "support/TestEnvironment.h"

#include "docket/views/DocketCard.h"
#include "gallery/OverviewBoardGallery.h"
#include "overview/BentoBoard.h"
#include "overview/views/BentoWidgetView.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "ui/DesignTokens.h"
#include "ui/Palette.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/Shimmer.h"
#include "ui/views/ShimmerText.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <unicode/calendar.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace vantry {
namespace cardSchemeFlipTest {
namespace {

using W = BentoWidget;

// The cards the overview shows, made while the desktop is light and then
// carried through a flip of the scheme the way the app flips it: the app's
// overrides of the shared environment. A card must then look exactly like
// one made in the new scheme, its ground the palette's value for that
// scheme: nothing drawn from a look taken when the card was made.
class CardSchemeFlip : public ::testing::Test {
protected:
    CardSchemeFlip() {
        test::ensureApp();
        UErrorCode status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(status));
        const Date now = std::chrono::system_clock::now();
        const auto boardSlots = BentoAssembly::widgetSlots(OverviewBoardGallery::sampleInputs(now), now, *calendar, {});
        filled = BentoAssembly::cards(boardSlots, std::nullopt);
    }
    ~CardSchemeFlip() override { KitEnvironment::shared().setAppOverrides(saved); }

    static void flip(ColorScheme scheme) {
        KitEnvironment::shared().setAppOverrides({.colorScheme = scheme, .reduceMotion = true});
        QApplication::processEvents();
    }
    BentoCard filledCard(W widget) const {
        auto found = std::ranges::find_if(filled, [widget](const BentoCard& card) { return card.widget == widget; });
        EXPECT_NE(found, filled.end()) << rawValue(widget);
        return found == filled.end() ? BentoCard{widget, {}, std::nullopt} : *found;
    }

    std::unique_ptr<icu::Calendar> calendar;
    std::vector<BentoCard> filled;
    EnvironmentOverrides saved = KitEnvironment::shared().appOverrides();
};

// What a card is made of, and the point of its ground to read: inside the
// rounded corners, clear of its texts and of its glow's brightest spot.
struct CardKind {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> make;
    ColorName ground;
};

QImage shown(QWidget* widget) {
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
    QApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QPoint groundPoint(const QImage& image) { return QPoint(image.width() - 4, image.height() / 2); }

// Within a step of rounding and the glow's faint wash.
::testing::AssertionResult near(QColor seen, QColor want) {
    const int apart = std::max({std::abs(seen.red() - want.red()), std::abs(seen.green() - want.green()),
                                std::abs(seen.blue() - want.blue())});
    if (apart <= 10) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << seen.name().toStdString() << " where " << want.name().toStdString()
                                         << " was due";
}

TEST_F(CardSchemeFlip, EveryCardKindRepaintsInTheSchemeItIsFlippedTo) {
    auto widgetCard = [](BentoCard card, bool arranging, WidgetGround ground = WidgetGround::paper) {
        return [card, arranging, ground]() -> std::unique_ptr<QWidget> {
            auto view = std::make_unique<BentoWidgetView>(BentoWidgetView::Front{card, ground, {2, 2}, arranging},
                                                          [] {}, [](FanMode) {});
            view->resize(420, 300);
            return view;
        };
    };
    auto digestCard = [] {
        auto card = std::make_unique<DocketCard>(
            DocketCardContent{DocketCardContent::Job{test::bareTask(DocketTaskKind::almostOutOfSpace, "space"),
                                                     false}},
            DocketCardArrangement::lane, DocketTextReservation{}, std::nullopt, [] {}, [] {});
        card->resize(240, card->heightForWidth(240));
        return std::unique_ptr<QWidget>(std::move(card));
    };
    const BentoCard space = filledCard(W::space);
    const BentoCard restart = filledCard(W::restart);
    const BentoCard waiting{W::updates, space.reading, std::nullopt};
    const CardKind kinds[] = {
        {"digest card", digestCard, "widget-paper"},
        {"filled space card", widgetCard(space, false), "widget-paper"},
        {"filled space card while arranging", widgetCard(space, true), "widget-paper"},
        {"filled restart card", widgetCard(restart, false), "widget-paper"},
        {"filled restart card while arranging", widgetCard(restart, true), "widget-paper"},
        {"skeleton card", widgetCard(waiting, false), "widget-paper"},
        {"skeleton card while arranging", widgetCard(waiting, true), "widget-paper"},
        {"skeleton card on ink", widgetCard(waiting, false, WidgetGround::ink), "widget-ink-deep"},
        {"filled restart card on ink", widgetCard(restart, false, WidgetGround::ink), "widget-ink-deep"},
    };
    for (const CardKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        flip(ColorScheme::dark);
        const QImage madeDark = shown(kind.make().get());
        flip(ColorScheme::light);
        std::unique_ptr<QWidget> card = kind.make();
        const QImage light = shown(card.get());
        EXPECT_TRUE(near(light.pixelColor(groundPoint(light)),
                         toQColor(paletteColor(kind.ground, ColorScheme::light))));

        flip(ColorScheme::dark);
        const QImage dark = card->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(near(dark.pixelColor(groundPoint(dark)), toQColor(paletteColor(kind.ground, ColorScheme::dark))));
        EXPECT_EQ(dark, madeDark) << "the flipped card differs from one made in dark";

        flip(ColorScheme::light);
        EXPECT_EQ(card->grab().toImage().convertToFormat(QImage::Format_RGB32), light)
            << "the card flipped back differs from how it was first drawn";
    }
}

// A card that shows its skeleton while the desktop is light and gets its
// reading only after the flip draws like a card filled in dark.
TEST_F(CardSchemeFlip, ACardFilledAfterTheFlipDrawsInTheNewScheme) {
    const BentoCard space = filledCard(W::space);
    for (const bool arranging : {false, true}) {
        SCOPED_TRACE(arranging ? "while arranging" : "at rest");
        const BentoWidgetView::Front full{space, WidgetGround::paper, {2, 2}, arranging};
        flip(ColorScheme::dark);
        BentoWidgetView madeDark(full, [] {}, [](FanMode) {});
        madeDark.resize(420, 300);
        const QImage want = shown(&madeDark);

        flip(ColorScheme::light);
        BentoWidgetView::Front waiting = full;
        waiting.card.content.reset();
        BentoWidgetView view(waiting, [] {}, [](FanMode) {});
        view.resize(420, 300);
        shown(&view);
        ASSERT_EQ(view.findChildren<WidgetBones*>().size(), 1u);
        flip(ColorScheme::dark);
        view.setFront(full);
        QApplication::processEvents();
        EXPECT_TRUE(view.findChildren<WidgetBones*>().isEmpty());
        EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), want);
    }
}

// The band over a working digest card, as over any shimmering text, takes
// the label ink of the scheme it is shown in, not of the scheme it was made in.
TEST_F(CardSchemeFlip, TheShimmerFollowsTheFlip) {
    struct Host {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<Shimmer*(QWidget*)> shimmer;
    };
    const Host hosts[] = {
        {"working digest card",
         [] {
             auto card = std::make_unique<DocketCard>(
                 DocketCardContent{
                     DocketCardContent::Job{test::bareTask(DocketTaskKind::almostOutOfSpace, "space"), true}},
                 DocketCardArrangement::lane, DocketTextReservation{}, std::nullopt, [] {}, [] {});
             card->resize(240, card->heightForWidth(240));
             return std::unique_ptr<QWidget>(std::move(card));
         },
         [](QWidget* widget) { return static_cast<DocketCard*>(widget)->shimmer(); }},
        {"shimmering text",
         [] {
             auto text = std::make_unique<ShimmerText>(QStringLiteral("Looking\u2026"), tokens::inkMuted,
                                                       tokens::inkLabel);
             text->resize(text->sizeHint());
             return std::unique_ptr<QWidget>(std::move(text));
         },
         [](QWidget* widget) { return &static_cast<ShimmerText*>(widget)->shimmer(); }},
    };
    const QString lightInk = toQColor(paletteColor("ink-label", ColorScheme::light)).name();
    const QString darkInk = toQColor(paletteColor("ink-label", ColorScheme::dark)).name();
    ASSERT_NE(lightInk, darkInk);
    for (const Host& host : hosts) {
        SCOPED_TRACE(host.what);
        flip(ColorScheme::light);
        std::unique_ptr<QWidget> widget = host.make();
        shown(widget.get());
        Shimmer* shimmer = host.shimmer(widget.get());
        ASSERT_NE(shimmer, nullptr);
        EXPECT_EQ(shimmer->highlight().name(), lightInk);
        flip(ColorScheme::dark);
        EXPECT_EQ(shimmer->highlight().name(), darkInk);
        flip(ColorScheme::light);
        EXPECT_EQ(shimmer->highlight().name(), lightInk);
    }
}

}  // namespace
}  // namespace cardSchemeFlipTest
}  // namespace vantry
