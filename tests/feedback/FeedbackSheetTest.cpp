#include "feedback/services/FeedbackServicing.h"
#include "feedback/services/FeedbackState.h"
#include "feedback/views/FeedbackComposeFields.h"
#include "feedback/views/FeedbackDetailsPage.h"
#include "feedback/views/FeedbackNotice.h"
#include "feedback/views/FeedbackOverlay.h"
#include "feedback/views/FeedbackSheet.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KitText.h"
#include "ui/views/Spinner.h"
#include "ui/views/ToggleSwitch.h"

#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace feedbackSheetTest {
namespace {

// Records what the sheet asks and moves the pages the way the service does.
class RecordingFeedback final : public FeedbackServicing {
public:
    explicit RecordingFeedback(FeedbackState& state) : state_(state) {}
    void open() override {}
    void send() override { ++sends; }
    void openMailDraft() override { ++mailDrafts; }
    void copyMessage() override { ++copies; }
    bool saveReport(const std::string& path) override {
        savedTo = path;
        return true;
    }
    std::vector<FeedbackFact> facts() override { return {{"Vantry", "1.4 (77)"}, {"System", "Debian"}}; }
    std::optional<std::string> crashTranscript() override {
        if (!state_.draft().includeCrashReport) return std::nullopt;
        return std::string("Crash: 2026-12-18 10:12");
    }
    void setIncludeDiagnostics(bool on) override { state_.setDiagnostics(on ? std::optional(FeedbackDiagnostics{}) : std::nullopt); }
    void setIncludeCrashReport(bool on) override { state_.setIncludeCrashReportFlag(on && state_.crashReport()); }
    void showDetails() override { state_.setPage(FeedbackState::Page::details); }
    void showCompose() override { state_.setPage(FeedbackState::Page::compose); }
    void close() override { ++closes; }
    bool sendingConfigured() const override { return configured; }
    std::optional<std::string> supportAddress() const override { return address; }

    int sends = 0, mailDrafts = 0, copies = 0, closes = 0;
    std::string savedTo;
    bool configured = true;
    std::optional<std::string> address = std::string("help@example.org");

private:
    FeedbackState& state_;
};

class FeedbackSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        service_ = std::make_unique<RecordingFeedback>(state_);
        FeedbackSheet::Context context;
        context.state = &state_;
        context.service = [this]() -> FeedbackServicing* { return service_.get(); };
        context.dismiss = [this] { ++dismissed_; };
        context.chooseReportPath = [](QWidget*) { return std::optional<std::string>("/tmp/report.txt"); };
        sheet_ = std::make_unique<FeedbackSheet>(std::move(context));
        sheet_->resize(sheet_->sizeHint());
        sheet_->show();
        QApplication::setActiveWindow(sheet_.get());
        QApplication::processEvents();
    }

    void typeMessage(const QString& text) {
        QPlainTextEdit* editor = sheet_->messageField()->editor();
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QApplication::processEvents();
    }

    FeedbackState state_;
    std::unique_ptr<RecordingFeedback> service_;
    std::unique_ptr<FeedbackSheet> sheet_;
    int dismissed_ = 0;
};

TEST_F(FeedbackSheetTest, SendIsEnabledOnlyForADraftThatMayGoAndSoIsCtrlReturn) {
    const std::pair<std::string, std::string> refused[] = {
        {"", ""}, {"   ", ""}, {std::string(4001, 'a'), ""}, {"Hello", "not an address"}};
    for (const auto& [message, address] : refused) {
        state_.setDraft({message, address, true, false});
        QApplication::processEvents();
        EXPECT_FALSE(sheet_->sendButton()->isEnabled());
        QTest::keyClick(sheet_->messageField()->editor(), Qt::Key_Return, Qt::ControlModifier);
    }
    EXPECT_EQ(service_->sends, 0);
    state_.setDraft({"Hello", "me@example.org", true, false});
    QApplication::processEvents();
    EXPECT_TRUE(sheet_->sendButton()->isEnabled());
    QTest::keyClick(sheet_->messageField()->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(service_->sends, 1);
    state_.setPhase(FeedbackState::Phase::sending);
    QApplication::processEvents();
    EXPECT_FALSE(sheet_->sendButton()->isEnabled());
    EXPECT_EQ(sheet_->sendButton()->text(), "Sending…");
    EXPECT_TRUE(sheet_->spinner()->isVisibleTo(sheet_.get()));
}

TEST_F(FeedbackSheetTest, TabGoesToTheAddressWithoutTypingAndShiftTabComesBack) {
    typeMessage("Hi");
    QTest::keyClick(sheet_->messageField()->editor(), Qt::Key_Tab);
    EXPECT_TRUE(sheet_->replyField()->editor()->hasFocus());
    EXPECT_EQ(sheet_->messageField()->editor()->toPlainText(), "Hi");
    EXPECT_EQ(state_.draft().message, "Hi");
    QTest::keyClick(sheet_->replyField()->editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(sheet_->messageField()->editor()->hasFocus());
}

TEST_F(FeedbackSheetTest, TypingClearsANoticeAndTheUndeliveredNoticeOffersItsFallbacks) {
    state_.setRefused(true);
    QApplication::processEvents();
    ASSERT_NE(sheet_->notice(), nullptr);
    typeMessage("x");
    EXPECT_FALSE(state_.refused());
    EXPECT_EQ(sheet_->notice(), nullptr);

    state_.setUndelivered(true);
    QApplication::processEvents();
    auto* undelivered = qobject_cast<FeedbackUndeliveredNotice*>(sheet_->notice());
    ASSERT_NE(undelivered, nullptr);
    ASSERT_NE(undelivered->emailButton(), nullptr);
    EXPECT_EQ(undelivered->saveButton(), nullptr);
    undelivered->emailButton()->click();
    undelivered->copyButton()->click();
    EXPECT_EQ(service_->mailDrafts, 1);
    EXPECT_EQ(service_->copies, 1);

    // A build that cannot send says so and offers the saved report; no address, no mail draft.
    service_->configured = false;
    service_->address.reset();
    state_.clearNotices();
    state_.setUndelivered(true);
    QApplication::processEvents();
    undelivered = qobject_cast<FeedbackUndeliveredNotice*>(sheet_->notice());
    ASSERT_NE(undelivered, nullptr);
    EXPECT_EQ(undelivered->notice()->text(), FeedbackUndeliveredNotice::notSetUpText());
    EXPECT_EQ(undelivered->emailButton(), nullptr);
    ASSERT_NE(undelivered->saveButton(), nullptr);
    undelivered->saveButton()->click();
    EXPECT_EQ(service_->savedTo, "/tmp/report.txt");
}

TEST_F(FeedbackSheetTest, EscapeLeavesTheDetailsFirstThenCloses) {
    sheet_->detailsLink()->click();
    QApplication::processEvents();
    ASSERT_TRUE(sheet_->showsDetails());
    QTest::keyClick(sheet_.get(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(sheet_->showsDetails());
    EXPECT_TRUE(sheet_->messageField()->editor()->hasFocus());
    EXPECT_EQ(dismissed_, 0);
    QTest::keyClick(sheet_->messageField()->editor(), Qt::Key_Escape);
    EXPECT_EQ(dismissed_, 1);
}

TEST_F(FeedbackSheetTest, TheDetailsFollowTheSwitchesAndTheSummaryLineSaysWhatGoes) {
    EXPECT_EQ(sheet_->summary()->text(), FeedbackSheet::summaryLine(true, false));
    EXPECT_FALSE(sheet_->crashLine()->isVisibleTo(sheet_.get()));
    state_.setCrashReport(FeedbackCrashReport{"vantry", "2026-12-18 10:12", "", "", "SIGABRT (6)", "", {}});
    QApplication::processEvents();
    EXPECT_TRUE(sheet_->crashLine()->isVisibleTo(sheet_.get()));
    service_->showDetails();
    QApplication::processEvents();
    FeedbackDetailsPage* details = sheet_->detailsPage();
    ASSERT_NE(details->crashRow(), nullptr);
    EXPECT_EQ(details->transcript(), nullptr);
    details->crashRow()->toggle()->click();
    QApplication::processEvents();
    EXPECT_TRUE(state_.draft().includeCrashReport);
    ASSERT_NE(sheet_->detailsPage()->transcript(), nullptr);
    EXPECT_EQ(sheet_->summary()->text(), FeedbackSheet::summaryLine(true, true));
    EXPECT_FALSE(sheet_->crashLine()->isVisibleTo(sheet_.get()));
    sheet_->detailsPage()->diagnosticsRow()->toggle()->click();
    QApplication::processEvents();
    EXPECT_EQ(sheet_->summary()->text(), "Your message and the crash report.");
    EXPECT_EQ(sheet_->detailsPage()->factList()->facts().size(), 2u);
}

TEST_F(FeedbackSheetTest, TheThanksStayUntilDoneOrReturn) {
    state_.setPhase(FeedbackState::Phase::sent);
    QApplication::processEvents();
    ASSERT_NE(sheet_->thanks(), nullptr);
    EXPECT_EQ(dismissed_, 0);
    QTest::keyClick(sheet_->thanks()->doneButton(), Qt::Key_Return);
    EXPECT_EQ(dismissed_, 1);
    QTest::keyClick(sheet_.get(), Qt::Key_Escape);
    EXPECT_EQ(dismissed_, 2);
}

TEST(FeedbackOverlayTest, TheBackdropClosesTheSheetButAClickOnTheSheetDoesNot) {
    test::ensureApp();
    FeedbackState state;
    RecordingFeedback service(state);
    bool shown = true;
    QWidget window;
    window.resize(900, 700);
    FeedbackOverlay::Context context;
    context.state = &state;
    context.isShown = [&] { return shown; };
    context.service = [&]() -> FeedbackServicing* { return &service; };
    auto* overlay = new FeedbackOverlay(std::move(context), &window);
    overlay->place(window.rect());
    window.show();
    overlay->refresh();
    QApplication::processEvents();
    ASSERT_TRUE(overlay->isOpen());
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->sheet()->geometry().center());
    EXPECT_EQ(service.closes, 0);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(service.closes, 1);

    // Without a service the backdrop does nothing.
    FeedbackOverlay::Context bare;
    bare.state = &state;
    bare.isShown = [] { return true; };
    auto* alone = new FeedbackOverlay(std::move(bare), &window);
    alone->place(window.rect());
    alone->refresh();
    QTest::mouseClick(alone, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(service.closes, 1);
}

}  // namespace
}  // namespace feedbackSheetTest
}  // namespace vantry
