// A bar's texts and buttons stand side by side while the texts keep their
// least width beside the buttons; narrower, the buttons go below at the
// trailing edge and the texts have the whole width.
#include "KitTesting.h"

#include "ui/views/BesideOrBelow.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantry {
namespace besideOrBelowTest {
namespace {

TEST(BesideOrBelow, TheButtonsGoBelowWhenTheTextWouldBeCut) {
    test::ensureApp();
    constexpr int kButtonsWidth = 200;
    constexpr int kSpacing = 24;
    const QString summary = QStringLiteral("2 apps and 4 related files \u00B7 761.2 MB");
    const struct {
        const char* what;
        int extra;  // beyond what the summary and the buttons need side by side
        bool beside;
    } cases[] = {{"room to spare", 300, true}, {"just room", 0, true}, {"a pixel short", -1, false},
                 {"half the room", -200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QWidget;
        auto* texts = new KitText(summary, styleFont(TextStyle::callout, FontWeight::semibold), tokens::inkLabel);
        auto* buttons = new QWidget;
        auto* buttonRow = new QHBoxLayout(buttons);
        buttonRow->setContentsMargins(0, 0, 0, 0);
        auto* commit = new QPushButton(QStringLiteral("Move to the Trash"));
        commit->setFixedWidth(kButtonsWidth);
        buttonRow->addWidget(commit);
        auto* layout = new BesideOrBelow(texts, buttons, kSpacing, 12, bar);
        column->addWidget(bar);
        column->addStretch();
        const int width = texts->minimumSizeHint().width() + kSpacing + kButtonsWidth + c.extra;
        window.resize(width, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        EXPECT_EQ(layout->besideAt(bar->width()), c.beside);
        EXPECT_EQ(buttons->geometry().right(), bar->width() - 1) << "the buttons keep to the trailing edge";
        if (c.beside) {
            EXPECT_LT(texts->geometry().right(), buttons->geometry().left());
        } else {
            EXPECT_GT(buttons->geometry().top(), texts->geometry().bottom());
            EXPECT_EQ(texts->width(), bar->width());
        }
        EXPECT_GE(bar->height(), layout->heightForWidth(bar->width()));
        TextFit::clearMisfits();
        bar->grab();
        for (const TextMisfit& misfit : TextFit::misfits()) EXPECT_FALSE(misfit.isFault()) << misfit.shown.toStdString();
    }
}

}  // namespace
}  // namespace besideOrBelowTest
}  // namespace vantry
