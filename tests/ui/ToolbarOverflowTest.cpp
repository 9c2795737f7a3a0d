// A toolbar too narrow for its controls moves the last of them, in order,
// into its "More" menu, whose entries do what the controls do.
#include "KitTesting.h"

#include "ui/views/CollectionOptions.h"
#include "ui/views/IconSegmentBar.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PageChromeBar.h"
#include "ui/views/ToolbarOverflow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vantry {
namespace toolbarOverflowTest {
namespace {

// Wide enough that a few pixels of spacing never decide a case.
constexpr int kControlWidth = 300;

std::string namesOf(const QList<QWidget*>& widgets) {
    QStringList names;
    for (const QWidget* widget : widgets) names << widget->objectName();
    return names.join(", ").toStdString();
}

std::string joined(const QStringList& names) { return names.join(", ").toStdString(); }

// The entries of a menu as their texts, submenus opened as "Menu/entry".
void entriesOf(QMenu* menu, const QString& prefix, std::map<QString, QAction*>& into) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const QString name = prefix + action->text();
        if (QMenu* inner = action->menu()) {
            emit inner->aboutToShow();
            entriesOf(inner, name + '/', into);
        } else {
            into[name] = action;
        }
    }
}

class Overflow : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        bar = new PageChromeBar;
        page = new QWidget;
        column->addWidget(bar);
        column->addWidget(page);
        bar->setPage(page);
        pageChrome(page, "3 items",
                   {{},
                    {},
                    [this] {
                        auto* group = new QWidget;
                        auto* row = new QHBoxLayout(group);
                        row->setContentsMargins(0, 0, 0, 0);
                        row->setSpacing(6);
                        row->addWidget(button("Refresh"));
                        row->addWidget(button("Share"));
                        row->addWidget(button("Info"));
                        return group;
                    },
                    [this] {
                        picker = new CollectionLayoutPicker(Binding<CollectionLayout>::to(layout));
                        picker->setObjectName("Layout");
                        picker->setFixedWidth(kControlWidth);
                        return picker;
                    }});
    }

    QPushButton* button(const char* name) {
        auto* made = new QPushButton(name);
        made->setObjectName(name);
        made->setFixedWidth(kControlWidth);
        QObject::connect(made, &QPushButton::clicked, made, [this, name] { ++pressed[name]; });
        return made;
    }

    // The bar laid out at `width`, as the window would show it.
    void showAt(int width) {
        window->resize(width, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    }

    std::string inBar() const {
        QStringList names;
        for (const char* name : {"Refresh", "Share", "Info", "Layout"}) {
            auto* control = bar->findChild<QWidget*>(name);
            if (control && control->isVisible()) names << name;
        }
        return joined(names);
    }

    std::map<QString, QAction*> menuEntries() const {
        std::map<QString, QAction*> entries;
        entriesOf(bar->moreButton()->rebuiltMenu(), "", entries);
        return entries;
    }

    std::unique_ptr<QWidget> window;
    PageChromeBar* bar = nullptr;
    QWidget* page = nullptr;
    CollectionLayoutPicker* picker = nullptr;
    CollectionLayout layout = CollectionLayout::grid;
    std::map<std::string, int> pressed;
};

TEST_F(Overflow, ControlsThatDoNotFitGoInOrderIntoTheMenu) {
    const struct {
        int width;
        QStringList bar;
        QStringList menu;
    } cases[] = {
        {1600, {"Refresh", "Share", "Info", "Layout"}, {}},
        {1200, {"Refresh", "Share", "Info"}, {"Layout"}},
        {900, {"Refresh", "Share"}, {"Info", "Layout"}},
        {600, {"Refresh"}, {"Share", "Info", "Layout"}},
        {300, {}, {"Refresh", "Share", "Info", "Layout"}},
        // Room again brings every control back, and the button goes.
        {1600, {"Refresh", "Share", "Info", "Layout"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.width) + " px");
        showAt(c.width);
        EXPECT_EQ(inBar(), joined(c.bar));
        EXPECT_EQ(namesOf(bar->overflowed()), joined(c.menu));
        EXPECT_EQ(bar->moreButton()->isVisible(), !c.menu.isEmpty());
        if (c.menu.isEmpty()) continue;
        // The button ends the bar and nothing runs past it.
        const QRect more = bar->moreButton()->geometry();
        EXPECT_LE(more.right(), bar->width());
        for (const QString& name : c.bar)
            EXPECT_LT(bar->findChild<QWidget*>(name)->mapTo(bar, QPoint()).x(), more.left()) << name.toStdString();
    }
}

// A control goes into the menu before the page's summary is cut: at every
// width that holds the summary beside the menu, it shows whole.
TEST_F(Overflow, ControlsGoIntoTheMenuBeforeTheSummaryIsCut) {
    PageChrome::of(page)->setSubtitle("12 apps installed \u00B7 3.4 GB");
    auto* subtitle = bar->findChild<KitText*>("subtitle");
    ASSERT_TRUE(subtitle);
    for (const int width : {1600, 1300, 1000, 920, 700, 500}) {
        SCOPED_TRACE("at " + std::to_string(width) + " px");
        showAt(width);
        EXPECT_GE(subtitle->width(), subtitle->sizeHint().width()) << "the summary was cut beside " << inBar();
    }
    // The bar's least width keeps the summary whole with every control in the menu.
    showAt(180);
    EXPECT_EQ(inBar(), "");
    EXPECT_GE(bar->minimumSizeHint().width(), subtitle->sizeHint().width());
}

TEST_F(Overflow, EachEntryDoesWhatItsControlDoes) {
    showAt(300);
    bar->findChild<QPushButton*>("Share")->setEnabled(false);
    QStringList order;
    for (const QAction* action : bar->moreButton()->rebuiltMenu()->actions()) order << action->text();
    EXPECT_EQ(joined(order), "Refresh, Share, Info, Layout");
    std::map<QString, QAction*> entries = menuEntries();
    QStringList names;
    for (const auto& [name, action] : entries) names << name;
    EXPECT_EQ(joined(names), "Info, Layout/Grid, Layout/List, Refresh, Share");

    // A disabled control's entry is disabled; the others press their button.
    EXPECT_FALSE(entries["Share"]->isEnabled());
    for (const char* name : {"Refresh", "Info"}) {
        ASSERT_TRUE(entries[name]->isEnabled()) << name;
        entries[name]->trigger();
        EXPECT_EQ(pressed[name], 1) << name;
    }
    EXPECT_EQ(pressed["Share"], 0);

    // The segments read as the picker shows them and pick as it does.
    EXPECT_TRUE(entries["Layout/Grid"]->isChecked());
    EXPECT_FALSE(entries["Layout/List"]->isChecked());
    entries["Layout/List"]->trigger();
    EXPECT_EQ(layout, CollectionLayout::list);
    entries = menuEntries();
    EXPECT_TRUE(entries["Layout/List"]->isChecked());

    // Back in the bar, the buttons press as before.
    showAt(1600);
    QTest::mouseClick(bar->findChild<QPushButton*>("Refresh"), Qt::LeftButton);
    EXPECT_EQ(pressed["Refresh"], 2);
}

TEST_F(Overflow, AControlItsPageHidStaysHidden) {
    showAt(1600);
    bar->findChild<QWidget*>("Share")->hide();
    showAt(900);
    EXPECT_EQ(namesOf(bar->overflowed()), "Layout");
    showAt(300);
    EXPECT_EQ(namesOf(bar->overflowed()), "Refresh, Info, Layout");
    showAt(1600);
    EXPECT_EQ(inBar(), "Refresh, Info, Layout");
    EXPECT_FALSE(bar->moreButton()->isVisible());
}

// The row's least width follows what is shown: a hidden widget takes no
// room and no spacing; a fixed gap counts without spacing.
// A search field never goes into "More" (a field in a menu offered only its
// clear button): the other controls go first, then the titles give way to
// their floor, and at every width Ctrl+F puts the caret in the field.
TEST(ToolbarSearchField, StaysInTheBarAtEveryWidthAndTakesCtrlF) {
    test::ensureApp();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new PageChromeBar;
    auto* page = new QWidget;
    auto* list = new QPushButton("rows");
    (new QVBoxLayout(page))->addWidget(list);
    column->addWidget(bar);
    column->addWidget(page);
    bar->setPage(page);
    QLineEdit* field = nullptr;
    pageChrome(page, "1,204 items \u00B7 61.37 GB \u00B7 3.2 GB not listed",
               {{},
                {},
                [] {
                    auto* group = new QWidget;
                    auto* row = new QHBoxLayout(group);
                    row->setContentsMargins(0, 0, 0, 0);
                    for (const char* name : {"Save", "Share"}) {
                        auto* button = new QPushButton(name);
                        button->setObjectName(name);
                        button->setFixedWidth(160);
                        row->addWidget(button);
                    }
                    return group;
                },
                [&field] {
                    // A field with tokens before it, as All Files has: one control.
                    auto* holder = new QFrame;
                    auto* row = new QHBoxLayout(holder);
                    row->setContentsMargins(0, 0, 0, 0);
                    row->addWidget(new QLabel("Big files"));
                    field = new QLineEdit;
                    field->setObjectName("find");
                    row->addWidget(field);
                    holder->setFixedWidth(280);
                    return holder;
                }});
    ASSERT_TRUE(field);
    bool squeezedOnce = false;
    for (const int width : {1600, 1000, 800, 640, 560, 500}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        window.resize(width, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
        ASSERT_EQ(bar->width(), width);
        EXPECT_TRUE(field->isVisibleTo(bar));
        const QRect inBar(field->parentWidget()->mapTo(bar, QPoint(0, 0)), field->parentWidget()->size());
        EXPECT_TRUE(bar->rect().contains(inBar)) << "the field runs past the bar";
        for (QWidget* control : bar->overflowed()) EXPECT_FALSE(control->findChild<QLineEdit*>()) << "a field in More";
        // The titles give way only once nothing else can.
        if (bar->titlesSqueezed()) {
            EXPECT_EQ(bar->overflowed().size(), 2);
        }
        squeezedOnce = squeezedOnce || bar->titlesSqueezed();
        list->setFocus();
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(bar->findTarget(), field);
    }
    EXPECT_TRUE(squeezedOnce) << "the narrowest bar should squeeze its titles";
    EXPECT_LE(bar->minimumSizeHint().width(), 500);
}

TEST(ToolbarOverflowWidth, CountsShownWidgetsTheirSpacingAndGaps) {
    test::ensureApp();
    QWidget row;
    auto* line = new QHBoxLayout(&row);
    line->setContentsMargins(5, 0, 7, 0);
    line->setSpacing(10);
    QList<QWidget*> parts;
    for (int width : {40, 60, 80}) {
        auto* part = new QWidget;
        part->setFixedWidth(width);
        line->addWidget(part);
        parts << part;
    }
    line->addSpacing(3);
    const auto width = [&](const QSet<const QWidget*>& hidden) {
        return toolbar_overflow::leastWidth(
            &row, [&](const QWidget* widget) { return widget == &row; },
            [&](const QWidget* widget) { return !hidden.contains(widget); });
    };
    const struct {
        QSet<const QWidget*> hidden;
        int want;
    } cases[] = {
        {{}, 5 + 40 + 10 + 60 + 10 + 80 + 3 + 7},
        {{parts[1]}, 5 + 40 + 10 + 80 + 3 + 7},
        {{parts[0], parts[1], parts[2]}, 5 + 3 + 7},
    };
    for (const auto& c : cases) EXPECT_EQ(width(c.hidden), c.want);
}

TEST(ToolbarOverflowWidth, KeepsTheMostControlsThatFit) {
    // A row of a 50 px base and 100 px controls, 30 px more with the menu.
    const auto width = [](int count) { return 50 + 100 * count + (count < 3 ? 30 : 0); };
    const struct {
        int available;
        int kept;
    } cases[] = {{350, 3}, {349, 2}, {280, 2}, {279, 1}, {179, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(toolbar_overflow::keptCount(c.available, 3, width), c.kept) << c.available;
}

}  // namespace
}  // namespace toolbarOverflowTest
}  // namespace vantry
