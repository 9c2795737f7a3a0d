/*
 * Checks that a text too wide for its room loses its middle, keeps both ends, and is never cut
 * between a letter and its combining accent.
 */
#include "ui/KitTesting.h"
#include "ui/views/KitFonts.h"
#include "ui/views/MiddleElision.h"

#include <gtest/gtest.h>

namespace vantry {
namespace middleElisionTest {
namespace {

// When an uneven number of letters fits, the front gets the extra one, as in "kal…ms" and "k…".
TEST(MiddleElision, KeepsAsMuchOfBothEndsAsFits) {
    test::ensureApp();
    const QFontMetricsF metrics(kitFont(FontSpec{13}));
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("kallsyms"), QStringLiteral("kal…ms")},
        {QStringLiteral("kallsyms"), QStringLiteral("ka…ms")},
        {QStringLiteral("kallsyms"), QStringLiteral("k…s")},
        {QStringLiteral("kallsyms"), QStringLiteral("k…")},
        {QStringLiteral("kallsyms"), QStringLiteral("…")},
        {QStringLiteral("Documents"), QStringLiteral("Documents")},
    };
    // The room given is exactly the width of the expected result, so each case also proves that an
    // exact fit is accepted.
    for (const auto& c : cases) {
        EXPECT_EQ(elidedInTheMiddle(c.text, metrics, width(c.shown)), c.shown) << c.shown.toStdString();
    }
    // The ellipsis is the least a non-empty text shrinks to, even with no room; an empty text
    // stays empty.
    EXPECT_EQ(elidedInTheMiddle(QStringLiteral("kallsyms"), metrics, 0), QStringLiteral("…"));
    EXPECT_EQ(elidedInTheMiddle(QString(), metrics, 0), QString());

    // A character made of a letter and its accent is never split.
    const QString accented = QStringLiteral("e\u0301t\u00e9e\u0301te\u0301e\u0301");
    // Tries the widths pixel by pixel to reach the possible cuts. A plain "e" in the result must
    // be followed by U+0301, and the result may not begin with a stray accent. The precomposed
    // U+00E9 is a single character and needs no such check.
    for (qreal room = 0; room <= width(accented); room += 1) {
        const QString shown = elidedInTheMiddle(accented, metrics, room);
        for (qsizetype at = 0; at < shown.size(); ++at) {
            if (shown[at] == QLatin1Char('e')) {
                ASSERT_LT(at + 1, shown.size()) << room;
                EXPECT_EQ(shown[at + 1], QChar(0x0301)) << room;
            }
        }
        EXPECT_FALSE(shown.startsWith(QChar(0x0301))) << room;
    }
}

}  // namespace
}  // namespace middleElisionTest
}  // namespace vantry
