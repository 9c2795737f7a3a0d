#include "KitTesting.h"

#include "ui/views/FloatingActionBar.h"
#include "ui/views/KitColor.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/ToastHost.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace toastTest {
namespace {

ToastMessage toast(std::string text, ToastStyle style = ToastStyle::info, std::optional<std::string> icon = {}) {
    return {UUID::random(), std::move(text), style, std::move(icon)};
}

class Toasts : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        host = new ToastHost(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<QWidget> window;
    ToastHost* host = nullptr;
};

TEST_F(Toasts, AToastIsKnownByItsId) {
    const ToastMessage first = toast("Nothing to pause");
    host->setToast(first);
    ToastView* shown = host->current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message().text, "Nothing to pause");
    // The same toast again changes nothing.
    host->setToast(first);
    EXPECT_EQ(host->current(), shown);

    // Another toast, even with the same words, is a new pill; the old one leaves.
    QPointer<ToastView> old = shown;
    host->setToast(toast("Nothing to pause"));
    ASSERT_TRUE(host->current());
    EXPECT_NE(host->current(), shown);
    EXPECT_TRUE(QTest::qWaitFor([&old] { return !old; }, 5000));

    // No toast: the pill leaves and nothing replaces it.
    QPointer<ToastView> last = host->current();
    host->setToast(std::nullopt);
    EXPECT_FALSE(host->current());
    EXPECT_TRUE(QTest::qWaitFor([&last] { return !last; }, 5000));
    host->setToast(std::nullopt);
    EXPECT_FALSE(host->current());
}

TEST_F(Toasts, ThePillSitsCentred16AboveTheBottomAndTakesNoClicks) {
    host->setToast(toast("Cleaned 2.4 GB", ToastStyle::success));
    ToastView* pill = host->current();
    ASSERT_TRUE(pill);
    EXPECT_EQ(host->geometry(), window->rect());
    const QRectF capsule = pill->pillRect().translated(pill->pos());
    EXPECT_NEAR(capsule.bottom(), window->height() - 16, 1);
    EXPECT_NEAR(capsule.center().x(), window->width() / 2.0, 1);
    EXPECT_TRUE(host->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(pill->testAttribute(Qt::WA_TransparentForMouseEvents));
    // It follows the window.
    window->resize(800, 500);
    QCoreApplication::processEvents();
    const QRectF moved = pill->pillRect().translated(pill->pos());
    EXPECT_NEAR(moved.bottom(), 500 - 16, 1);
    EXPECT_NEAR(moved.center().x(), 400, 1);
}

// After a removal run the result bar stands at the window's bottom edge and
// its toast arrives with it: the toast rises above the bar's plate instead of
// lying over its text; a bar elsewhere or hidden leaves the toast at the edge.
TEST_F(Toasts, AToastStandsAboveABarAtTheBottomEdge) {
    enum class Where { bottom, middle, deeperAtBottom };
    const struct {
        const char* name;
        Where where;
        bool shown;
        bool afterTheToast;  // the bar comes once the toast is up
        bool lifted;
    } cases[] = {
        {"the run's result bar at the bottom", Where::bottom, true, false, true},
        {"the result bar arriving after the toast", Where::bottom, true, true, true},
        {"a bar inside a page inside the window", Where::deeperAtBottom, true, false, true},
        {"a hidden bar", Where::bottom, false, false, false},
        {"a bar in the middle of the page", Where::middle, true, false, false},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(600, 400);
        auto* toasts = new ToastHost(&window);
        auto* page = new QWidget(&window);
        page->setGeometry(window.rect());
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        auto* bar = new FloatingActionBar;
        bar->contentLayout()->addWidget(new QLabel(QStringLiteral("Uninstall Complete")));
        QWidget* holder = page;
        if (c.where == Where::deeperAtBottom) {
            holder = new QWidget;
            auto* inner = new QVBoxLayout(holder);
            inner->setContentsMargins(0, 0, 0, 0);
            column->addWidget(holder);
            inner->addWidget(bar);
        } else {
            column->addWidget(bar);
        }
        if (c.where == Where::middle) column->addStretch(1);
        bar->setVisible(c.shown && !c.afterTheToast);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        toasts->setToast(toast("Removed 1 app \u00B7 Moved 127 kB to the Trash", ToastStyle::success));
        if (c.afterTheToast) bar->show();
        QCoreApplication::processEvents();
        ToastView* pill = toasts->current();
        ASSERT_TRUE(pill) << c.name;
        const QRectF capsule = pill->pillRect().translated(pill->pos());
        const QRect plate(bar->plate()->mapTo(&window, QPoint(0, 0)), bar->plate()->size());
        if (bar->isVisible()) {
            EXPECT_FALSE(capsule.intersects(plate)) << c.name;
        }
        const int expected = c.lifted ? plate.top() - ToastHost::kBottomInset : 400 - ToastHost::kBottomInset;
        EXPECT_NEAR(capsule.bottom(), expected, 1) << c.name;
    }
}

// Counts the paint events a widget receives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The layer lies over the whole window: while it holds no pill it must not
// be painted with every repaint beneath it (the Network page's live dot
// beats under it for as long as the page shows).
TEST_F(Toasts, TheEmptyLayerLeavesTheWindowAndComesBackForAPill) {
    auto* beneath = new QWidget(window.get());
    beneath->setGeometry(20, 20, 7, 7);
    beneath->show();
    auto* layer = new PaintCount(host);
    QTest::qWait(50);
    const auto repaintBeneath = [&] {
        layer->paints = 0;
        beneath->update();
        QTest::qWait(50);
    };
    EXPECT_EQ(host->geometry(), window->rect());
    EXPECT_FALSE(host->isVisible()) << "an empty layer stands over the window";
    repaintBeneath();
    EXPECT_EQ(layer->paints, 0) << "a repaint beneath painted the empty layer";

    const struct {
        const char* name;
        std::optional<ToastMessage> next;
    } leavings[] = {{"no toast after it", std::nullopt}, {"another toast after it", toast("Cleaned 2.4 GB")}};
    for (const auto& leaving : leavings) {
        host->setToast(toast("Nothing to pause"));
        QPointer<ToastView> pill = host->current();
        ASSERT_TRUE(pill) << leaving.name;
        EXPECT_TRUE(host->isVisible()) << leaving.name;
        EXPECT_TRUE(pill->isVisible()) << leaving.name;
        host->setToast(leaving.next);
        EXPECT_TRUE(host->isVisible()) << leaving.name << ": hidden while the pill leaves";
        ASSERT_TRUE(QTest::qWaitFor([&pill] { return !pill; }, 5000)) << leaving.name;
        EXPECT_EQ(host->isVisible(), leaving.next.has_value()) << leaving.name;
        if (host->current()) {
            EXPECT_TRUE(host->current()->isVisible()) << leaving.name;
        }
        host->setToast(std::nullopt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host->isVisible(); }, 5000)) << leaving.name;
        repaintBeneath();
        EXPECT_EQ(layer->paints, 0) << leaving.name << ": a repaint beneath painted the emptied layer";
    }
}

TEST_F(Toasts, ALongSentenceIsCutToOneLine) {
    window->resize(260, 300);
    host->setToast(toast("Finishing an uninstall before quitting, which can take a little while"));
    ToastView* pill = host->current();
    ASSERT_TRUE(pill);
    EXPECT_LE(pill->width(), 260);
    EXPECT_TRUE(pill->shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(pill->height(), pill->sizeFor(10000).height());  // still one line high
}

TEST_F(Toasts, StyleGivesSymbolAndColourAndAnOwnSymbolKeepsTheColour) {
    EXPECT_EQ(ToastView::style(ToastStyle::info).color, tokens::inkBody);
    EXPECT_EQ(ToastView::style(ToastStyle::success).color, tokens::greenChipInk);
    EXPECT_EQ(ToastView::style(ToastStyle::error).color, tokens::amberText2);
    EXPECT_STREQ(ToastView::style(ToastStyle::error).symbol, "exclamationmark.triangle.fill");
    host->setToast(toast("Locked", ToastStyle::error, "lock.fill"));
    EXPECT_EQ(host->current()->symbol(), "lock.fill");
    host->setToast(toast("Done", ToastStyle::success));
    EXPECT_EQ(host->current()->symbol(), "checkmark.circle.fill");
    // Glass is never drawn here: the backdrop is the material's stand-in, or
    // solid under Reduce Transparency.
    EXPECT_EQ(host->current()->look(), GlassLooks::Look::material);
    KitEnvironment::setOverrides(window.get(), {.reduceTransparency = true});
    EXPECT_EQ(host->current()->look(), GlassLooks::Look::solid);
}

TEST_F(Toasts, EachToastIsAnnouncedOnceAndReadAsItsSentence) {
    host->setToast(toast("Nothing to pause"));
    ToastView* pill = host->current();
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->announcements(), 1);
    pill->hide();
    pill->show();
    EXPECT_EQ(pill->announcements(), 1);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pill);
    EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Nothing to pause");
}

TEST_F(Toasts, UnderReduceMotionThePillOnlyFades) {
    KitEnvironment::setOverrides(window.get(), {.reduceMotion = true});
    host->setToast(toast("Nothing to pause"));
    ToastView* pill = host->current();
    ASSERT_TRUE(pill);
    MotionEffect* effect = MotionEffect::on(pill);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->look().offset, QPointF());  // no move from the edge
    EXPECT_LT(effect->look().opacity, 1);
    EXPECT_TRUE(QTest::qWaitFor([effect] { return effect->look().opacity == 1; }, 5000));
}

TEST_F(Toasts, WithMotionThePillRisesFromTheBottomEdge) {
    host->setToast(toast("Nothing to pause"));
    MotionEffect* effect = MotionEffect::on(host->current());
    ASSERT_TRUE(effect);
    EXPECT_GT(effect->look().offset.y(), 0);
    EXPECT_TRUE(QTest::qWaitFor([effect] { return effect->look() == MotionEffect::Look{}; }, 5000));
}

}  // namespace
}  // namespace toastTest
}  // namespace vantry
