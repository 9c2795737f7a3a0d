#include "AIPagesFixture.h"

#include "ui/views/TextFit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>

namespace vantry {
namespace aiTranscriptsTest {
namespace {

using namespace aipagestest;

// MARK: - Transcripts

class TranscriptsTest : public AIPagesTest {
protected:
    std::string log(const std::string& project, const std::string& name, const std::string& prompt, int answers,
                    std::chrono::seconds age) {
        std::string text = R"({"type":"user","message":{"role":"user","content":")" + prompt + R"("}})" "\n";
        for (int i = 0; i < answers; ++i)
            text += R"({"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":"answer )" +
                    std::to_string(i) + R"("}]}})" "\n";
        const std::string path = home.write(".claude/projects/" + project + "/" + name, text);
        const auto when = std::filesystem::file_time_type::clock::now() - age;
        std::filesystem::last_write_time(path, when);
        return path;
    }
    TranscriptsContext context() {
        TranscriptsContext c;
        c.projectRoots = {home / ".claude/projects"};
        c.showError = [this](const std::string& text) { errors.push_back(text); };
        c.chooseExportPath = [this](QWidget*, const QString& proposed) -> std::optional<std::string> {
            proposedNames << proposed;
            return exportTo;
        };
        c.reveal = [this](const std::string& path) { revealed.push_back(path); };
        c.dismiss = [this] { ++dismissed; };
        return c;
    }
    static bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) QTest::qWait(10);
        return done();
    }
    test::TempFolder home;
    std::vector<std::string> errors;
    QStringList proposedNames;
    std::optional<std::string> exportTo;
    std::vector<std::string> revealed;
    int dismissed = 0;
};

TEST_F(TranscriptsTest, WithoutLogsTheSheetSaysSoOnBothSides) {
    TranscriptsView view(context());
    host(view);
    ASSERT_TRUE(waitFor([&] { return view.loaded(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.countText()->text(), "0 sessions");
    EXPECT_TRUE(findText(&view, "No transcripts found"));
    EXPECT_EQ(view.placeholderText(), "Select a session to read it");
}

TEST_F(TranscriptsTest, TheNewestIsReadFirstAndALaterChoiceWins) {
    log("-home-me-app", "old.jsonl", "first question", 2, 3600s);
    log("-home-me-app", "new.jsonl", "newest question", 3, 60s);
    TranscriptsView view(context());
    host(view);
    ASSERT_TRUE(waitFor([&] { return view.loaded() && !view.loadingTurns(); }));
    ASSERT_EQ(view.sessions().size(), 2u);
    EXPECT_EQ(view.selected()->title, "newest question");
    EXPECT_EQ(view.shownTurnTexts(), (QStringList{"newest question", "answer 0", "answer 1", "answer 2"}));

    // Two clicks in a row: the second log's turns, and no spinner left.
    view.select(view.sessions()[0]);
    view.select(view.sessions()[1]);
    ASSERT_TRUE(waitFor([&] { return !view.loadingTurns(); }));
    QTest::qWait(50);
    EXPECT_EQ(view.selected()->title, "first question");
    EXPECT_EQ(view.shownTurnTexts().front(), "first question");
    EXPECT_EQ(view.turns().size(), 3u);
}

TEST_F(TranscriptsTest, ExportWritesMarkdownUnderTheProposedNameAndShowsIt) {
    log("p", "a.jsonl", "a/b notes", 1, 60s);
    TranscriptsView view(context());
    host(view);
    ASSERT_TRUE(waitFor([&] { return view.loaded() && !view.loadingTurns(); }));

    exportTo.reset();
    view.exportButton()->click();
    EXPECT_EQ(proposedNames, QStringList{"a-b notes.md"});
    EXPECT_TRUE(revealed.empty());

    exportTo = home / "out.md";
    view.exportButton()->click();
    ASSERT_TRUE(waitFor([&] { return !revealed.empty(); }));
    EXPECT_EQ(revealed.back(), *exportTo);
    std::ifstream in(*exportTo);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("a/b notes"), std::string::npos);

    exportTo = home / "missing-folder/out.md";
    view.exportButton()->click();
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    EXPECT_EQ(errors.back(), "Couldn't export the transcript.");
}

TEST_F(TranscriptsTest, DeleteAsksFirstThenTakesTheRowAndSelectsTheNewestLeft) {
    const std::string older = log("p", "old.jsonl", "older", 1, 3600s);
    const std::string newer = log("p", "new.jsonl", "newer", 1, 60s);
    TranscriptsView view(context());
    host(view);
    ASSERT_TRUE(waitFor([&] { return view.loaded() && !view.loadingTurns(); }));

    view.deleteButton()->click();
    ASSERT_TRUE(view.deleteDialog());
    view.deleteDialog()->cancel();
    EXPECT_TRUE(ai.calls.empty());
    EXPECT_EQ(view.sessions().size(), 2u);

    view.deleteButton()->click();
    ASSERT_TRUE(view.deleteDialog());
    view.deleteDialog()->confirm();
    EXPECT_EQ(ai.calls, (std::vector<std::string>{"remove " + newer}));
    ASSERT_EQ(view.sessions().size(), 1u);
    ASSERT_TRUE(waitFor([&] { return !view.loadingTurns(); }));
    EXPECT_EQ(view.selected()->path, older);

    QTest::qWait(20);
    view.deleteButton()->click();
    ASSERT_TRUE(view.deleteDialog());
    view.deleteDialog()->confirm();
    EXPECT_TRUE(view.sessions().empty());
    EXPECT_FALSE(view.selected());
    EXPECT_EQ(view.placeholderText(), "Select a session to read it");
    QCoreApplication::processEvents();
    EXPECT_TRUE(findText(&view, "No transcripts found"));
}

// The conversation's header holds its title whole beside its three buttons:
// the logs column gives way for it, down to its least width; a title too
// long even then (a 60-character name without spaces) wraps, never cut.
TEST_F(TranscriptsTest, TheListGivesWayForTheConversationsHeader) {
    const std::string unbroken(60, 'x');
    const struct {
        double textScale;
        int width;
        std::string title;
        int least, most;  // the logs column's width
        bool oneLine;
    } cases[] = {
        {1, 960, "Summarise my notes folder", 320, 320, true},
        {1.25, 1440, "Summarise my notes folder", 400, 400, true},
        {1.25, 840, "Summarise my notes folder", 250, 399, true},
        {1.25, 840, unbroken, 250, 250, false},
    };
    for (const auto& c : cases) {
        home.write(".claude/projects/-home-me-notes/b.jsonl",
                   R"({"type":"user","message":{"role":"user","content":")" + c.title + R"("}})" "\n");
        TranscriptsView view(context());
        KitEnvironment::setOverrides(&view, {.textScale = c.textScale, .services = &services});
        view.resize(c.width, 640);
        view.show();
        ASSERT_TRUE(waitFor([&] { return view.loaded() && !view.loadingTurns(); }));
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
        TextFit::clearMisfits();
        view.grab();
        KitText* title = view.conversationTitle();
        ASSERT_TRUE(title) << c.title;
        const int list = view.listColumn()->width();
        EXPECT_GE(list, c.least) << c.title << " at " << c.width;
        EXPECT_LE(list, c.most) << c.title << " at " << c.width;
        const int line = static_cast<int>(std::ceil(QFontMetricsF(title->drawnFont()).height()));
        EXPECT_EQ(title->heightForWidth(title->width()) <= line, c.oneLine) << c.title << " at " << c.width;
        EXPECT_GE(title->height(), title->heightForWidth(title->width())) << c.title;
        for (const TextMisfit& misfit : TextFit::misfits())
            EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString() << " drawn as " << misfit.shown.toStdString();
        std::filesystem::remove_all(home / ".claude");
    }
}

// A turn's text is set across its card and wraps there, inside an unbroken
// run too (a path, a hash): a line of 1,000 characters without a space once
// ran off the card and out of the sheet. Its words stay selectable.
TEST_F(TranscriptsTest, ATurnsUnbrokenLineWrapsInsideItsCard) {
    const std::string unbroken(1000, 'q');
    home.write(".claude/projects/-home-me-app/long.jsonl",
               R"({"type":"user","message":{"role":"user","content":"a question"}})" "\n"
               R"({"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":")" + unbroken +
                   R"("}]}})" "\n");
    for (const int width : {840, 1000, 1440}) {
        SCOPED_TRACE(width);
        TranscriptsView view(context());
        KitEnvironment::setOverrides(&view, {.services = &services});
        view.resize(width, 640);
        view.show();
        ASSERT_TRUE(waitFor([&] { return view.loaded() && !view.loadingTurns(); }));
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
        ASSERT_EQ(view.shownTurnTexts(), (QStringList{"a question", QString::fromStdString(unbroken)}));
        QWidget* card = view.turnCards().back();
        auto* text = card->findChild<QTextEdit*>("turnText");
        ASSERT_TRUE(text);
        QWidget* viewport = card->parentWidget()->parentWidget();
        const QRect cardInViewport(card->mapTo(viewport, QPoint(0, 0)), card->size());
        EXPECT_GE(cardInViewport.left(), 0);
        EXPECT_LE(cardInViewport.right(), viewport->width() - 1) << "the card runs past the conversation";
        const QRect textInCard(text->mapTo(card, QPoint(0, 0)), text->size());
        EXPECT_TRUE(card->rect().contains(textInCard)) << "the text runs past its card";
        EXPECT_LE(text->document()->idealWidth(), text->viewport()->width()) << "a line is wider than the card";
        ASSERT_TRUE(text->document()->firstBlock().layout());
        EXPECT_GT(text->document()->firstBlock().layout()->lineCount(), 1) << "the run did not wrap";
        EXPECT_GE(text->height(), static_cast<int>(text->document()->size().height())) << "lines cut at the foot";
        EXPECT_TRUE(text->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    }
}

TEST_F(TranscriptsTest, DoneAndEscapeClose) {
    TranscriptsView view(context());
    host(view);
    view.doneButton()->click();
    EXPECT_EQ(dismissed, 1);
    view.activateWindow();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 2);
}

// The sheet sits in a window beside other controls, as it does in the app.
// Once a delete is confirmed or cancelled the confirmation is gone, and the
// keyboard is back in the sheet: Escape closes it without a click first.
TEST_F(TranscriptsTest, AfterTheConfirmationEscapeClosesTheSheet) {
    log("p", "old.jsonl", "older", 1, 3600s);
    log("p", "new.jsonl", "newer", 1, 60s);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* beside = new QPushButton(QStringLiteral("Beside"));
    layout->addWidget(beside);
    auto* view = new TranscriptsView(context());
    KitEnvironment::setOverrides(view, {.services = &services});
    layout->addWidget(view, 1);
    window.resize(1200, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(waitFor([&] { return view->loaded() && !view->loadingTurns(); }));

    auto escapeWhereTheFocusIs = [&] {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == view || view->isAncestorOf(focus)))
            << "the focus is on " << (focus ? focus->metaObject()->className() : "nothing");
        QTest::keyClick(focus ? focus : &window, Qt::Key_Escape);
    };
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        dismissed = 0;
        QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
        ASSERT_TRUE(view->deleteDialog());
        QAbstractButton* answer = confirmed ? view->deleteDialog()->confirmButton() : view->deleteDialog()->cancelButton();
        QTest::mouseClick(answer, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_FALSE(view->deleteDialog());
        ASSERT_TRUE(waitFor([&] { return !view->loadingTurns(); }));
        escapeWhereTheFocusIs();
        EXPECT_EQ(dismissed, 1);
    }
    EXPECT_EQ(view->sessions().size(), 1u);
}

}  // namespace
}  // namespace aiTranscriptsTest
}  // namespace vantry
