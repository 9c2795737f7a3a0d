#include "ui/KitTesting.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace vantry {
namespace textFitTest {
namespace {

// A name with nowhere to break it, as a download or a hash is named.
const QString kUnbroken = QStringLiteral("Screenshot_2024-05-01_10-00-00_from_the_meeting_about_q3_v2.png");

TEST(TextFit, ALineIsCutOnlyWhereItWasDeclaredAndEveryCutIsRecorded) {
    test::ensureApp();
    const QFont font = kitFont(FontSpec{13});
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("See what is taking the space");
    const qreal whole = metrics.horizontalAdvance(text);
    const struct {
        const char* name;
        qreal width;
        TextCut cut;
        bool cutExpected;
        bool fault;
    } cases[] = {
        {"fits whole", whole, TextCut::none, false, false},
        {"fits with rounding", whole - 0.4, TextCut::none, false, false},
        {"tail declared", whole / 2, TextCut::tail, true, false},
        {"middle declared", whole / 2, TextCut::middle, true, false},
        {"head declared", whole / 2, TextCut::head, true, false},
        {"nothing declared", whole / 2, TextCut::none, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFit::clearMisfits();
        const QString shown = TextFit::line(text, metrics, c.width, c.cut, nullptr);
        EXPECT_EQ(shown != text, c.cutExpected);
        if (c.cutExpected) {
            EXPECT_LE(metrics.horizontalAdvance(shown), c.width + 0.5);
        }
        const auto misfits = TextFit::misfits();
        ASSERT_EQ(misfits.size(), c.cutExpected ? 1u : 0u);
        EXPECT_EQ(TextFit::faultCount(), c.fault ? 1u : 0u);
        if (!c.cutExpected) continue;
        EXPECT_EQ(misfits.front().text, text);
        EXPECT_EQ(misfits.front().shown, shown);
        EXPECT_EQ(misfits.front().isFault(), c.fault);
        // Where the characters went.
        switch (c.cut) {
            case TextCut::head: EXPECT_TRUE(shown.startsWith(QStringLiteral("…"))); break;
            case TextCut::middle:
                EXPECT_TRUE(shown.startsWith(QStringLiteral("See")));
                EXPECT_TRUE(shown.endsWith(QStringLiteral("ace")));
                break;
            case TextCut::tail:
            case TextCut::none: EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))); break;
        }
    }
}

// A line the ellipsis cannot shorten (one glyph, narrower than the
// ellipsis) is still cut by the painter in a box narrower than it: a cut
// nobody declared, recorded as any other.
TEST(TextFit, AGlyphNarrowerThanTheEllipsisIsRecordedWhenItsBoxIsNarrower) {
    test::ensureApp();
    const QFontMetricsF metrics(kitFont(FontSpec{13}));
    for (const QString& text : {QStringLiteral("/"), QStringLiteral("i")}) {
        SCOPED_TRACE(text.toStdString());
        const qreal whole = metrics.horizontalAdvance(text);
        TextFit::clearMisfits();
        TextFit::line(text, metrics, whole / 2, TextCut::none, nullptr);
        const auto misfits = TextFit::misfits();
        ASSERT_EQ(misfits.size(), 1u);
        EXPECT_TRUE(misfits.front().isFault());
        TextFit::clearMisfits();
        EXPECT_EQ(TextFit::line(text, metrics, whole, TextCut::none, nullptr), text);
        EXPECT_TRUE(TextFit::misfits().empty());
    }
}

TEST(TextFit, ACutAtTheTailNeverSplitsAFigure) {
    test::ensureApp();
    const QFontMetricsF metrics(kitFont(FontSpec{13}));
    const auto width = [&](const char* text) { return metrics.horizontalAdvance(QString::fromUtf8(text)); };
    const struct {
        const char* text;
        const char* room;  // as much room as this text takes
        const char* shown;
    } cases[] = {
        {"free, of 271 GB", "free, of 27…", "free, of…"},
        {"free, of 1,271.5 GB", "free, of 1,27…", "free, of…"},
        {"271 GB free", "27…", "…"},
        {"717 MB", "717 …", "…"},
        {"Firefox 128.1 is ready", "Firefox 128.1 is r…", "Firefox 128.1 is r…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextFit::line(QString::fromUtf8(c.text), metrics, width(c.room), TextCut::tail, nullptr),
                  QString::fromUtf8(c.shown));
    }
}

TEST(TextFit, TheSameCutInTheSamePlaceCountsOnce) {
    test::ensureApp();
    const QFontMetricsF metrics(kitFont(FontSpec{13}));
    TextFit::clearMisfits();
    for (int paint = 0; paint < 5; ++paint) TextFit::line(kUnbroken, metrics, 40, TextCut::none, nullptr);
    TextFit::line(kUnbroken, metrics, 40, TextCut::middle, nullptr);
    EXPECT_EQ(TextFit::misfits().size(), 2u);
    EXPECT_EQ(TextFit::faultCount(), 1u);
    TextFit::clearMisfits();
    EXPECT_TRUE(TextFit::misfits().empty());
    EXPECT_EQ(TextFit::faultCount(), 0u);
}

TEST(TextFit, AWordLongerThanItsLineBreaksAnywhereAndTheBoxMustHoldItsLines) {
    test::ensureApp();
    const QFont font = kitFont(FontSpec{13});
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(kUnbroken) / 3;
    const int lines = TextFit::wrappedLineCount(kUnbroken, font, width);
    EXPECT_GE(lines, 3);
    EXPECT_LE(lines, 4);
    EXPECT_DOUBLE_EQ(TextFit::wrappedHeight(kUnbroken, font, width), lines * metrics.height());
    // Words break between words first.
    EXPECT_EQ(TextFit::wrappedLineCount(QStringLiteral("one two"), font, metrics.horizontalAdvance("one two") - 1), 2);
    EXPECT_EQ(TextFit::wrappedLines(QStringLiteral("one two"), font, metrics.horizontalAdvance("one two") - 1, 0,
                                    TextCut::none, nullptr),
              (QStringList{"one", "two"}));

    QImage image(400, 200, QImage::Format_ARGB32);
    const struct {
        const char* name;
        qreal height;
        bool taller;
    } boxes[] = {{"room for every line", lines * metrics.height(), false}, {"one line short", (lines - 1) * metrics.height(), true}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        TextFit::clearMisfits();
        QPainter painter(&image);
        painter.setFont(font);
        TextFit::drawWrapped(painter, QRectF(0, 0, width, box.height), Qt::AlignLeft, kUnbroken, nullptr);
        EXPECT_EQ(TextFit::faultCount(), box.taller ? 1u : 0u);
        if (box.taller) {
            EXPECT_EQ(TextFit::misfits().front().kind, TextMisfit::Kind::tallerThanBox);
        }
    }
}

TEST(TextFit, AtMostSomeLinesCutTheLastAsDeclared) {
    test::ensureApp();
    const QFont font = kitFont(FontSpec{11});
    const qreal width = QFontMetricsF(font).horizontalAdvance(kUnbroken) / 4;
    TextFit::clearMisfits();
    const QStringList two = TextFit::wrappedLines(kUnbroken, font, width, 2, TextCut::middle, nullptr);
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(kUnbroken.startsWith(two[0]));
    EXPECT_TRUE(two[1].contains(QStringLiteral("…")));
    // The tail of the name stays on the last line.
    EXPECT_TRUE(two[1].endsWith(QStringLiteral(".png")));
    EXPECT_EQ(TextFit::faultCount(), 0u);
}

TEST(TextFit, KitTextAsksForItsWholeLineUnlessACutIsDeclared) {
    test::ensureApp();
    const struct {
        const char* name;
        TextCut cut;
        bool wraps;
    } cases[] = {{"undeclared", TextCut::none, false}, {"middle cut", TextCut::middle, false}, {"wrapped", TextCut::none, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KitText text(kUnbroken, FontSpec{13}, tokens::inkLabel);
        text.setCut(c.cut);
        text.setWraps(c.wraps);
        const int whole = text.sizeHint().width();
        if (c.wraps) {
            EXPECT_EQ(text.minimumSizeHint().width(), 0);
            EXPECT_GT(text.heightForWidth(whole / 3), 2 * text.minimumSizeHint().height());
        } else if (c.cut == TextCut::none) {
            EXPECT_GE(text.minimumSizeHint().width(), whole);
        } else {
            EXPECT_LT(text.minimumSizeHint().width(), whole / 4);
        }
    }
}

TEST(TextFit, ACutKitTextOffersItsWholeTextAsItsTipAndName) {
    test::ensureApp();
    KitText text(kUnbroken, FontSpec{13}, tokens::inkLabel);
    text.setCut(TextCut::middle);
    TextFit::clearMisfits();
    text.resize(text.sizeHint().width() / 3, text.sizeHint().height());
    text.grab();
    EXPECT_EQ(text.toolTip(), kUnbroken);
    EXPECT_EQ(text.accessibleLabel(), kUnbroken);
    ASSERT_EQ(TextFit::misfits().size(), 1u);
    EXPECT_FALSE(TextFit::misfits().front().isFault());
    EXPECT_TRUE(TextFit::misfits().front().where.endsWith(QStringLiteral("vantry::KitText")));
    // Given its room again, the line is whole and the tip goes.
    text.resize(text.sizeHint());
    text.grab();
    EXPECT_TRUE(text.toolTip().isEmpty());
    // A tip its owner set stays.
    text.setToolTip(QStringLiteral("Opens the file"));
    text.resize(text.sizeHint().width() / 3, text.sizeHint().height());
    text.grab();
    EXPECT_EQ(text.toolTip(), QStringLiteral("Opens the file"));
}

}  // namespace
}  // namespace textFitTest
}  // namespace vantry
