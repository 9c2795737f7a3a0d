#include "ui/views/CollectionPage.h"

#include "support/TestEnvironment.h"
#include "ui/views/CollectionBrowser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <optional>
#include <vector>

namespace vantry {
namespace collectionPageTest {

// The page as a list page drives it.
class Page : public CollectionPage {
public:
    Page() : CollectionPage(nullptr) {}

    void browse() { showBrowser(); }
    void say(const QString& key) {
        showMessage(key, [this, key] {
            ++made;
            return new QLabel(key);
        });
    }
    QString key() const { return messageKey(); }

    int made = 0;
};

struct Step {
    const char* what;
    std::optional<QString> message;  // none: the browser
    int made;                        // message pages made so far
    bool sameAsBefore;               // the page shown is the one shown the step before
};

TEST(CollectionPage, MakesItsMessageAnewOnlyWhenTheKeyChanges) {
    test::ensureApp();
    const std::vector<Step> steps = {
        {"the first message", QStringLiteral("Scanning"), 1, false},
        {"the same again", QStringLiteral("Scanning"), 1, true},
        {"another message", QStringLiteral("No apps found."), 2, false},
        {"the browser", std::nullopt, 2, false},
        {"the last message after the browser", QStringLiteral("No apps found."), 3, false},
    };
    Page page;
    EXPECT_EQ(page.message(), nullptr);
    QPointer<QWidget> before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.message) page.say(*step.message);
        else page.browse();
        EXPECT_EQ(page.made, step.made);
        EXPECT_EQ(page.key(), step.message.value_or(QString()));
        QWidget* shown = page.message();
        if (step.message) {
            auto* label = qobject_cast<QLabel*>(shown);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), *step.message);
        } else {
            EXPECT_EQ(shown, nullptr);
            EXPECT_TRUE(page.browser()->isVisibleTo(&page));
        }
        EXPECT_EQ(shown != nullptr && shown == before, step.sameAsBefore);
        if (shown) before = shown;
    }
}

TEST(CollectionPage, RetiresTheMessageItReplaces) {
    test::ensureApp();
    Page page;
    page.say(QStringLiteral("Scanning"));
    QPointer<QWidget> old = page.message();
    page.say(QStringLiteral("No apps found."));
    ASSERT_FALSE(old.isNull());  // deleted only once control is back in the event loop
    EXPECT_EQ(old->parent(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

}  // namespace collectionPageTest
}  // namespace vantry
