#include "KitTesting.h"

#include "ui/NavigationHistory.h"
#include "ui/views/Checkbox.h"
#include "ui/views/CollectionTile.h"
#include "ui/views/NavigationHistoryControl.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vantry {
namespace plainToolTipTest {
namespace {

// Controls whose tooltip carries a name from data: each is built around a
// name that looks like markup, and its tooltip must show the name as written.
TEST(PlainToolTips, NamesFromDataShowAsWrittenNotAsMarkup) {
    test::ensureApp();
    const QString name = QStringLiteral("<b>Notes</b> & <i>Co</i>");
    struct Case {
        const char* control;
        std::function<std::unique_ptr<QWidget>(const QString&)> build;
        std::function<QWidget*(QWidget*)> hovered;
        QString shown;
    };
    const Case cases[] = {
        {"collection tile",
         [](const QString& title) {
             QPixmap icon(56, 56);
             icon.fill(Qt::red);
             return std::make_unique<CollectionTile>(QIcon(icon), title, false, true, std::nullopt, nullptr, nullptr);
         },
         [](QWidget* control) { return control; }, name},
        {"back button",
         [](const QString& title) {
             return std::make_unique<NavigationHistoryControl>(
                 NavigationHistory{title.toStdString(), "Apps", [] {}, [] {}});
         },
         [](QWidget* control) -> QWidget* { return static_cast<NavigationHistoryControl*>(control)->backButton(); },
         QStringLiteral("Back to ") + name},
        {"forward button",
         [](const QString& title) {
             return std::make_unique<NavigationHistoryControl>(
                 NavigationHistory{"Disk", title.toStdString(), [] {}, [] {}});
         },
         [](QWidget* control) -> QWidget* { return static_cast<NavigationHistoryControl*>(control)->forwardButton(); },
         QStringLiteral("Forward to ") + name},
        {"locked check box",
         [](const QString& help) {
             auto box = std::make_unique<Checkbox>(CheckState::on, [] {});
             box->setLocked(true);
             box->setLockedHelp(help);
             return box;
         },
         [](QWidget* control) { return control; }, name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const std::unique_ptr<QWidget> control = c.build(name);
        control->resize(control->sizeHint().expandedTo(QSize(150, 40)));
        control->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
        EXPECT_EQ(test::shownToolTip(c.hovered(control.get())).toStdString(), c.shown.toStdString());
    }
}

}  // namespace
}  // namespace plainToolTipTest
}  // namespace vantry
