#include "KitTesting.h"

#include "support/ViewQueries.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/RebuildGuard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vantry {
namespace childSwapTest {
namespace {

KitText* text(const QString& words) { return new KitText(words, styleFont(TextStyle::body), tokens::inkLabel); }

void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Where a child can sit in its parent: the helper puts the new one there.
TEST(ChildSwapTest, TheNewChildTakesTheOldOnesPlaceWhereverItSits) {
    test::ensureApp();
    struct Case {
        const char* name;
        // Builds the old child into `host` and says where the new one must be found.
        std::function<QWidget*(QWidget& host)> place;
        std::function<bool(QWidget& host, QWidget* next)> inPlace;
    };
    const Case cases[] = {
        {"the middle of a column",
         [](QWidget& host) {
             auto* column = new QVBoxLayout(&host);
             column->addWidget(text("first"));
             QWidget* old = text("old");
             column->addWidget(old);
             column->addWidget(text("last"));
             return old;
         },
         [](QWidget& host, QWidget* next) { return host.layout()->indexOf(next) == 1 && host.layout()->count() == 3; }},
        {"a nested row",
         [](QWidget& host) {
             auto* column = new QVBoxLayout(&host);
             auto* row = new QHBoxLayout;
             column->addLayout(row);
             row->addWidget(text("left"));
             QWidget* old = text("old");
             row->addWidget(old);
             return old;
         },
         [](QWidget& host, QWidget* next) {
             auto* row = host.layout()->itemAt(0)->layout();
             return row->indexOf(next) == 1 && row->count() == 2;
         }},
        {"a scroll area's content",
         [](QWidget& host) {
             auto* area = new QScrollArea(&host);
             area->setWidgetResizable(true);
             QWidget* old = text("old");
             area->setWidget(old);
             return old;
         },
         [](QWidget& host, QWidget* next) { return host.findChild<QScrollArea*>()->widget() == next; }},
        {"a child placed by hand",
         [](QWidget& host) {
             QWidget* old = text("old");
             old->setParent(&host);
             old->setGeometry(10, 20, 100, 30);
             return old;
         },
         [](QWidget& host, QWidget* next) {
             return next->parentWidget() == &host && next->geometry() == QRect(10, 20, 100, 30);
         }},
    };
    for (const Case& c : cases) {
        QWidget host;
        host.resize(300, 200);
        QPointer<QWidget> old = c.place(host);
        host.show();
        QWidget* next = text("new");
        EXPECT_EQ(ChildSwap::replace(old.data(), next), next) << c.name;
        EXPECT_TRUE(c.inPlace(host, next)) << c.name;
        EXPECT_TRUE(next->isVisibleTo(&host)) << c.name;
        // Out of sight and out of the tree at once, gone once the loop runs.
        ASSERT_FALSE(old.isNull()) << c.name;
        EXPECT_TRUE(old->isHidden()) << c.name;
        EXPECT_FALSE(host.isAncestorOf(old)) << c.name;
        EXPECT_EQ(test::findText(&host, "old"), nullptr) << c.name;
        EXPECT_EQ(test::findText(&host, "new"), next) << c.name;
        runDeferredDeletes();
        EXPECT_TRUE(old.isNull()) << c.name;
    }
}

// The cases where deleting at once would reach freed memory or show twice.
TEST(ChildSwapTest, TheOldChildOutlivesItsOwnHandlerAndIsNeverFoundAfterwards) {
    test::ensureApp();
    struct Case {
        const char* name;
        // Swaps the children of `column` (whose first item is `slot`), and may
        // leave a note of what it saw.
        std::function<void(QVBoxLayout& column, QWidget*& slot, QString& note)> act;
        QString shown;  // the one text left in the column
        QString note;
    };
    const Case cases[] = {
        {"swapped from the old child's own click, which goes on using it",
         [](QVBoxLayout& column, QWidget*& slot, QString& note) {
             auto* button = new QPushButton("old");
             ChildSwap::replace(slot, button);
             QObject::connect(button, &QPushButton::clicked, button, [button, &slot, &note] {
                 ChildSwap::replace(slot, text("after"));
                 button->setText("pressed");  // still its own: deleted only later
                 note = button->text();
             });
             runDeferredDeletes();
             test::click(button);
             (void)column;
         },
         "after", "pressed"},
        {"the same child handed twice",
         [](QVBoxLayout&, QWidget*& slot, QString&) {
             QWidget* again = text("again");
             ChildSwap::replace(slot, again);
             ChildSwap::replace(slot, again);
         },
         "again", ""},
        {"two swaps in one turn",
         [](QVBoxLayout&, QWidget*& slot, QString&) {
             ChildSwap::replace(slot, text("between"));
             ChildSwap::replace(slot, text("last"));
         },
         "last", ""},
        {"retired twice",
         [](QVBoxLayout& column, QWidget*& slot, QString&) {
             QWidget* old = slot;
             ChildSwap::retire(slot);
             ChildSwap::retire(old);
             slot = text("fresh");
             column.addWidget(slot);
             slot->show();
         },
         "fresh", ""},
        {"a cleared column filled again",
         [](QVBoxLayout& column, QWidget*& slot, QString&) {
             auto* nested = new QHBoxLayout;
             nested->addWidget(text("inside"));
             column.addLayout(nested);
             ChildSwap::clear(&column);
             slot = text("refilled");
             column.addWidget(slot);
             slot->show();
         },
         "refilled", ""},
    };
    for (const Case& c : cases) {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        QWidget* slot = text("first");
        column->addWidget(slot);
        host.show();
        QString note;
        c.act(*column, slot, note);
        EXPECT_EQ(test::shownTexts(&host), QStringList{c.shown}) << c.name;
        EXPECT_EQ(note, c.note) << c.name;
        EXPECT_EQ(column->count(), 1) << c.name;
        EXPECT_EQ(column->itemAt(0)->widget(), slot) << c.name;
        runDeferredDeletes();
        EXPECT_EQ(host.findChildren<QWidget*>().size(), 1) << c.name;
        EXPECT_EQ(test::shownTexts(&host), QStringList{c.shown}) << c.name;
    }
}

// A retired child whose parent goes before the deferred delete runs goes with
// it: out of every window, it would still take the events posted to it and
// read the state its window's owner has freed.
TEST(ChildSwapTest, ARetiredChildGoesWithItsParentWhenThatGoesFirst) {
    test::ensureApp();
    for (const bool inScrollArea : {false, true}) {
        auto* host = new QWidget;
        auto* column = new QVBoxLayout(host);
        auto* area = new QScrollArea;
        column->addWidget(area);
        QWidget* slot = text("old");
        if (inScrollArea) area->setWidget(slot);
        else column->addWidget(slot);
        host->show();
        QPointer<QWidget> old = slot;
        ChildSwap::replace(slot, text("new"));
        ASSERT_FALSE(old.isNull()) << inScrollArea;
        QCoreApplication::postEvent(old, new QEvent(QEvent::LayoutRequest));
        delete host;
        EXPECT_TRUE(old.isNull()) << inScrollArea;
        // Nothing is left for the deferred delete or the posted event to reach.
        QCoreApplication::processEvents();
        runDeferredDeletes();
    }
    // Its parent living on, it goes later as before.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    QWidget* slot = text("old");
    column->addWidget(slot);
    QPointer<QWidget> old = slot;
    ChildSwap::retire(slot);
    EXPECT_FALSE(old.isNull());
    runDeferredDeletes();
    EXPECT_TRUE(old.isNull());
}

// A view that holds its child through a QPointer names the new one too, so
// the next swap finds it in place.
TEST(ChildSwapTest, ASlotHeldAsAGuardedPointerFollowsEverySwap) {
    test::ensureApp();
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    QPointer<QWidget> slot = text("0");
    column->addWidget(slot);
    host.show();
    for (const QString& next : {QStringLiteral("1"), QStringLiteral("2")}) {
        QWidget* made = text(next);
        ChildSwap::replace(slot, made);
        EXPECT_EQ(slot.data(), made) << next.toStdString();
        EXPECT_EQ(column->indexOf(made), 0) << next.toStdString();
        EXPECT_EQ(test::shownTexts(&host), QStringList{next}) << next.toStdString();
    }
    ChildSwap::retire(slot);
    EXPECT_TRUE(slot.isNull());
    EXPECT_EQ(column->count(), 0);
}

TEST(RebuildGuardTest, ARebuildAskedForDuringOneRunsOnceRightAfterIt) {
    struct Case {
        const char* name;
        int asksInside;  // how often the first run asks again
        int runs;
    };
    const Case cases[] = {
        {"asked for nothing", 0, 1},
        {"asked once", 1, 2},
        {"asked three times", 3, 2},
    };
    for (const Case& c : cases) {
        RebuildGuard guard;
        int runs = 0;
        int depth = 0;
        int deepest = 0;
        std::function<void()> rebuild = [&] {
            ++runs;
            deepest = std::max(deepest, ++depth);
            if (runs == 1)
                for (int ask = 0; ask < c.asksInside; ++ask) guard.run(rebuild);
            EXPECT_TRUE(guard.running()) << c.name;
            --depth;
        };
        guard.run(rebuild);
        EXPECT_EQ(runs, c.runs) << c.name;
        EXPECT_EQ(deepest, 1) << c.name;
        EXPECT_FALSE(guard.running()) << c.name;
    }
}

}  // namespace
}  // namespace childSwapTest
}  // namespace vantry
