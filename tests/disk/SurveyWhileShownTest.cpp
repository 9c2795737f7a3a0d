#include "disk/views/SurveyWhileShown.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace surveyWhileShownTest {

struct Move {
    const char* what;
    std::function<void(QWidget& window, QWidget& page)> apply;
    std::vector<std::string> calls;  // what the survey hears, all told, after the move
};

TEST(SurveyWhileShown, RunsWhileThePageIsOnScreen) {
    test::ensureApp();
    const std::vector<Move> moves = {
        {"shown with its window", [](QWidget& window, QWidget&) { window.show(); }, {"survey"}},
        {"taken off screen", [](QWidget&, QWidget& page) { page.hide(); }, {"survey", "stop"}},
        {"hidden again: nothing more to stop", [](QWidget&, QWidget& page) { page.hide(); }, {"survey", "stop"}},
        {"back on screen", [](QWidget&, QWidget& page) { page.show(); }, {"survey", "stop", "survey"}},
        {"its window closed", [](QWidget& window, QWidget&) { window.hide(); },
         {"survey", "stop", "survey", "stop"}},
    };
    QWidget window;
    auto* page = new QWidget(&window);
    std::vector<std::string> calls;
    new SurveyWhileShown(page, [&] { calls.push_back("survey"); }, [&] { calls.push_back("stop"); });
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        move.apply(window, *page);
        EXPECT_EQ(calls, move.calls);
    }
}

TEST(SurveyWhileShown, HearsOnlyItsPage) {
    test::ensureApp();
    QWidget window;
    auto* page = new QWidget(&window);
    auto* child = new QWidget(page);
    int surveys = 0;
    int stops = 0;
    new SurveyWhileShown(page, [&] { ++surveys; }, [&] { ++stops; });
    window.show();
    child->hide();
    child->show();
    EXPECT_EQ(surveys, 1);
    EXPECT_EQ(stops, 0);
}

}  // namespace surveyWhileShownTest
}  // namespace vantry
