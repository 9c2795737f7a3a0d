/*
 * Tests the feedback flow in two halves, from opening the window to the answer of the relay. In
 * the first half FeedbackService runs on a scripted client and on hooks that count or store their
 * calls, so a test sets the state, calls the service and reads back the state, the counters or the
 * saved settings. In the second half a real FeedbackClient talks to a small server on the loopback
 * address. Results arrive through the event loop, so tests wait with settle() before they check
 * them.
 */
#include "feedback/FeedbackRelayEndpoint.h"
#include "feedback/services/FeedbackClient.h"
#include "feedback/services/FeedbackService.h"
#include "feedback/services/FeedbackState.h"
#include "model/AppDefaults.h"
#include "ui/MotionAnimating.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <deque>
#include <fstream>

namespace vantry {
namespace feedbackServiceTest {
namespace {

using Outcome = FeedbackClient::Outcome;

// Answers each send with the next scripted outcome once it is released.
class ScriptedClient final : public FeedbackClient {
public:
    // The address is only handed to the base class; the send() below never contacts it.
    ScriptedClient() : FeedbackClient(std::string("https://relay.example.org/feedback")) {}
    // Outcomes are taken from the front, so a test lists them in the order of its sends. A send
    // beyond the end of the list gets a default Outcome, and the submission is stored either way.
    QCoro::Task<Outcome> send(FeedbackSubmission submission) override {
        sent.push_back(std::move(submission));
        Outcome outcome = outcomes.empty() ? Outcome{} : outcomes.front();
        if (!outcomes.empty()) outcomes.pop_front();
        co_return outcome;
    }
    std::deque<Outcome> outcomes;
    std::vector<FeedbackSubmission> sent;
};

// Waits until `done` holds, running the event loop, for at most 5 s.
template <class Done>
bool settle(Done done) {
    // Each pass handles events for up to 20 ms and then asks again. The last call of done() also
    // counts a condition that became true just as the time ran out.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class FeedbackServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        // The settings store outlives a single test, so an address saved by one test would
        // otherwise fill the field in the next.
        AppDefaults::store().remove(FeedbackService::kReplyToKey);
        client_ = std::make_shared<ScriptedClient>();
        FeedbackService::Hooks hooks;
        hooks.isShown = [this] { return shown_; };
        hooks.setShown = [this](bool shown) { shown_ = shown; };
        hooks.openWindow = [this] { ++windowsOpened_; };
        hooks.showToast = [this](const std::string& text, ToastStyle, const std::string&) { toasts_.push_back(text); };
        // One fixed permission, which has to come back through the diagnostics hook; the first
        // test checks that it does.
        hooks.grantedPermissions = [] { return std::vector<std::string>{"fullDiskAccess"}; };
        hooks.openURL = [this](const std::string& url) {
            urls_.push_back(url);
            return true;
        };
        hooks.copyText = [this](const std::string& text) { copied_ = text; };
        // Reads are counted here and in the diagnostics hook because their number is tested: the
        // environment is read at each opening, the diagnostics once.
        hooks.environment = [this] {
            ++environmentReads_;
            return FeedbackEnvironment{"1.4", "77", "Debian GNU/Linux 12 (bookworm)", "x86-64"};
        };
        hooks.diagnostics = [this](std::vector<std::string> granted) {
            ++diagnosticsReads_;
            return FeedbackDiagnostics{"ThinkPad", 16, 100, 500, std::move(granted)};
        };
        FeedbackCrashFinder finder;
        // Replacing the folders with an empty temporary one keeps crash files of the machine
        // itself out of the tests.
        finder.directories = {crashes_.path()};
        // The mail address given here is the one that the copy notice and the mail draft must
        // name. Messages themselves go through client_.
        service_ = std::make_unique<FeedbackService>(state_, motion_, finder,
                                                     FeedbackRelayEndpoint::from("", "help@example.org"), client_,
                                                     std::move(hooks));
    }

    void openAndSettle() {
        // The spy must exist before open() is called, or a signal sent during that call would be
        // missed.
        QSignalSpy searched(service_.get(), &FeedbackService::crashSearchFinished);
        service_->open();
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on after
        // a failure here.
        ASSERT_TRUE(settle([&] { return !searched.isEmpty(); }));
    }

    FeedbackState state_;
    InstantMotion motion_;
    test::TempFolder crashes_;
    std::shared_ptr<ScriptedClient> client_;
    // Declared after state_ and motion_, which the service is built on, so it is destroyed before
    // them.
    std::unique_ptr<FeedbackService> service_;
    bool shown_ = false;
    int windowsOpened_ = 0;
    int environmentReads_ = 0;
    int diagnosticsReads_ = 0;
    std::vector<std::string> toasts_;
    std::vector<std::string> urls_;
    std::string copied_;
};

TEST_F(FeedbackServiceTest, OpeningKeepsTheTextReadsTheEnvironmentAgainAndTheSummaryOnce) {
    openAndSettle();
    EXPECT_TRUE(shown_);
    EXPECT_EQ(windowsOpened_, 1);
    state_.setMessage("draft");
    // A problem left over from the last attempt must be gone after reopening, while the text typed
    // next to it stays.
    state_.setProblem(FeedbackProblem{FeedbackProblem::Kind::emptyMessage});
    openAndSettle();
    EXPECT_EQ(state_.draft().message, "draft");
    EXPECT_FALSE(state_.problem());
    EXPECT_EQ(environmentReads_, 2);
    EXPECT_EQ(diagnosticsReads_, 1);
    ASSERT_TRUE(state_.diagnostics());
    EXPECT_EQ(state_.diagnostics()->grantedPermissions, std::vector<std::string>{"fullDiskAccess"});
    // No crash report was found, so none can be switched on.
    service_->setIncludeCrashReport(true);
    EXPECT_FALSE(state_.draft().includeCrashReport);
}

TEST_F(FeedbackServiceTest, TheSavedAddressFillsOnlyAnEmptyFieldAndOnlyWhenItIsAnAddress) {
    AppDefaults::store().set(FeedbackService::kReplyToKey, PropertyValue("me@example.org"));
    openAndSettle();
    EXPECT_EQ(state_.draft().replyTo, "me@example.org");

    // Each round changes the store behind the service's back; reopening is what makes it look at
    // the saved address again.
    state_.setReplyTo("typed@example.org");
    AppDefaults::store().set(FeedbackService::kReplyToKey, PropertyValue("other@example.org"));
    openAndSettle();
    EXPECT_EQ(state_.draft().replyTo, "typed@example.org");

    state_.setReplyTo("");
    AppDefaults::store().set(FeedbackService::kReplyToKey, PropertyValue("not an address"));
    openAndSettle();
    EXPECT_EQ(state_.draft().replyTo, "");
}

TEST_F(FeedbackServiceTest, EachOutcomeLeadsToItsPhaseAndNotice) {
    openAndSettle();
    service_->send();
    // An empty message is refused within the call itself, so no waiting is needed and the client
    // sees nothing.
    EXPECT_EQ(state_.problem(), FeedbackProblem{FeedbackProblem::Kind::emptyMessage});
    EXPECT_TRUE(client_->sent.empty());

    state_.setMessage("  It froze  ");
    // One outcome for each of the three sends that follow, in this order.
    client_->outcomes = {Outcome{Outcome::Kind::refused, "spam"}, Outcome{Outcome::Kind::undelivered, ""},
                         Outcome{Outcome::Kind::delivered, ""}};
    service_->send();
    ASSERT_TRUE(settle([&] { return state_.refused(); }));
    EXPECT_EQ(state_.phase(), FeedbackState::Phase::composing);
    // The spaces are trimmed only in what is sent. The draft keeps them, so after a refusal the
    // user goes on with the text as typed.
    EXPECT_EQ(client_->sent.front().message, "It froze");
    EXPECT_EQ(state_.draft().message, "  It froze  ");

    service_->send();
    ASSERT_TRUE(settle([&] { return state_.undelivered(); }));
    // Every new attempt has to clear the mark of the one before, or both notices would show at
    // once.
    EXPECT_FALSE(state_.refused());

    service_->send();
    ASSERT_TRUE(settle([&] { return state_.phase() == FeedbackState::Phase::sent; }));
    EXPECT_EQ(client_->sent.size(), 3u);
    // A message without an address forgets a saved one.
    const auto saved = AppDefaults::store().object(FeedbackService::kReplyToKey);
    // The entry must still be present: forgetting an address overwrites the value and does not
    // remove the key.
    ASSERT_TRUE(saved && saved->asString());
    EXPECT_EQ(*saved->asString(), "");
    // After a delivered message, sending again is ignored and opening starts afresh.
    service_->send();
    EXPECT_EQ(client_->sent.size(), 3u);
    // Reopening clears the draft only because the message was delivered; a draft still being
    // written survives it, as the first test shows.
    openAndSettle();
    EXPECT_EQ(state_.phase(), FeedbackState::Phase::composing);
    EXPECT_EQ(state_.draft().message, "");
    EXPECT_TRUE(state_.draft().includeDiagnostics);
}

TEST_F(FeedbackServiceTest, TwoQuickSendsStartOneAndADeliveredAddressIsKept) {
    openAndSettle();
    state_.setMessage("Hello");
    state_.setReplyTo(" me@example.org ");
    client_->outcomes = {Outcome{Outcome::Kind::delivered, ""}};
    service_->send();
    // No event loop turn lies between the two calls, so the second meets a send that is under way
    // or just finished. Either way it must add no second submission.
    service_->send();
    ASSERT_TRUE(settle([&] { return state_.phase() == FeedbackState::Phase::sent; }));
    EXPECT_EQ(client_->sent.size(), 1u);
    // The address is trimmed before it is saved.
    EXPECT_EQ(*AppDefaults::store().object(FeedbackService::kReplyToKey)->asString(), "me@example.org");
}

TEST_F(FeedbackServiceTest, FallbacksCarryThePlainTextAndFactsFollowTheSwitches) {
    openAndSettle();
    state_.setMessage(" Hi ");
    service_->copyMessage();
    // The trimmed message comes first in the plain text, with the facts somewhere after it.
    EXPECT_EQ(copied_.substr(0, 3), "Hi\n");
    EXPECT_NE(copied_.find("Computer model: ThinkPad"), std::string::npos);
    EXPECT_EQ(toasts_.back(), "Message copied. Send it to help@example.org");

    service_->setIncludeDiagnostics(false);
    service_->copyMessage();
    EXPECT_EQ(copied_.find("Computer model"), std::string::npos);
    std::vector<std::string> labels;
    for (const FeedbackFact& fact : service_->facts()) labels.push_back(fact.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Vantry", "System", "Computer"}));
    // A reply address of only spaces counts as none, so no fourth fact appears.
    state_.setReplyTo("   ");
    EXPECT_EQ(service_->facts().size(), 3u);

    service_->openMailDraft();
    ASSERT_EQ(urls_.size(), 1u);
    // Only the fixed start of the link is compared, because what follows depends on the encoded
    // message text.
    EXPECT_TRUE(urls_.front().starts_with("mailto:help@example.org?subject="));

    // A draft the rule refuses copies nothing and makes no draft.
    copied_.clear();
    state_.setMessage(" ");
    service_->copyMessage();
    EXPECT_TRUE(copied_.empty());
    service_->openMailDraft();
    EXPECT_EQ(urls_.size(), 1u);
    // The openURL hook reports success on every call, so this notice comes from the refused draft
    // and not from a mail app that failed to open.
    EXPECT_EQ(toasts_.back(), "Couldn't open your mail app. Copy the message instead.");
}

TEST_F(FeedbackServiceTest, ASavedReportIsThePlainTextReadableOnlyByTheUser) {
    openAndSettle();
    state_.setMessage("Report me");
    test::TempFolder folder;
    const std::string path = folder / "report.txt";
    ASSERT_TRUE(service_->saveReport(path));
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Report me");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. 0600 lets the owner read and
    // write and gives nobody else access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The parent folder does not exist, and that must come back as false.
    EXPECT_FALSE(service_->saveReport(folder / "missing-folder/report.txt"));
}

TEST_F(FeedbackServiceTest, AFoundCrashReportIsOfferedButNotSwitchedOn) {
    const std::string header =
        R"({"app_name":"Vantry","timestamp":"2026-12-18 10:12:00","bundleID":"com.vantry.app"})";
    const std::string body = R"({"exception":{"type":"EXC_CRASH","signal":"SIGABRT"}})";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // opening the window starts the search.
    std::ofstream(crashes_ / "Vantry-1.ips") << header << "\n" << body;
    openAndSettle();
    ASSERT_TRUE(state_.crashReport());
    EXPECT_FALSE(state_.draft().includeCrashReport);
    // A report has been found, but its text is held back until the user switches it on.
    EXPECT_FALSE(service_->crashTranscript());
    service_->setIncludeCrashReport(true);
    ASSERT_TRUE(service_->crashTranscript());
    // The first line has 23 characters, 7 for the label and 16 for the time, and the line break
    // makes 24.
    EXPECT_EQ(service_->crashTranscript()->substr(0, 24), "Crash: 2026-12-18 10:12\n");
    state_.setMessage("with crash");
    ASSERT_TRUE(service_->submission());
    EXPECT_TRUE(service_->submission()->crash);
}

// A relay on this machine that answers every request with one scripted reply.
class LocalRelay {
public:
    // Port 0 lets the system pick a free port, which base() reads back. A request may arrive in
    // several pieces, so the handler collects bytes until the blank line after the headers is
    // there and then until the body has its announced length. With `hang` set it goes on reading
    // but never replies, which is how a silent relay is played.
    explicit LocalRelay(QByteArray reply, bool hang = false) : reply_(std::move(reply)), hang_(hang) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The buffer is never emptied, so one relay object is meant for one request;
                    // the tests create a new one for each send.
                    received_ += socket->readAll();
                    if (hang_ || !received_.contains("\r\n\r\n")) return;
                    const qsizetype headerEnd = received_.indexOf("\r\n\r\n") + 4;
                    // Header names may come in either case, so the search runs on a lower-case
                    // copy. Positions match the original because the length stays the same, and
                    // the 15 used below is the length of "content-length:".
                    const qsizetype lengthAt = received_.toLower().indexOf("content-length:");
                    const qsizetype length =
                        lengthAt < 0 ? 0 : received_.mid(lengthAt + 15, received_.indexOf("\r\n", lengthAt) - lengthAt - 15)
                                               .trimmed()
                                               .toLongLong();
                    if (received_.size() < headerEnd + length) return;
                    body_ = received_.mid(headerEnd, length);
                    socket->write(reply_);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    const QByteArray& body() const { return body_; }
    const QByteArray& received() const { return received_; }

private:
    QTcpServer server_;
    QByteArray reply_;
    bool hang_;
    QByteArray received_;
    QByteArray body_;
};

// Builds a complete reply whose Content-Length fits its body. `extra` holds whole header lines,
// each with its own line break, because it is placed directly before the blank line that ends the
// headers.
QByteArray answer(int status, const QByteArray& body, const QByteArray& extra = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// Runs one send through a real client and turns the event loop until the outcome is there, so
// callers can treat it as an ordinary function.
Outcome sendThrough(LocalRelay& relay, std::chrono::milliseconds limit = std::chrono::milliseconds(10'000)) {
    FeedbackClient client(FeedbackRelayEndpoint::relayURL(relay.base(), true));
    client.limit = limit;
    FeedbackSubmission submission;
    submission.message = "hello";
    submission.environment = {"1.4", "77", "Debian", "x86-64"};
    std::optional<Outcome> outcome;
    // The coroutine reaches its captures through the lambda object, so the lambda needs a name and
    // must outlive the run; a temporary would be gone after the first suspension.
    auto task = [&]() -> QCoro::Task<> { outcome = co_await client.send(submission); };
    auto running = task();
    settle([&] { return outcome.has_value(); });
    // The text differs from the empty reason that the table below expects for undelivered answers,
    // so a send that got stuck cannot pass as one of them.
    return outcome.value_or(Outcome{Outcome::Kind::undelivered, "never finished"});
}

TEST(FeedbackClientTest, EachAnswerOfTheRelayBecomesItsOutcome) {
    test::ensureApp();
    struct Case {
        QByteArray reply;
        Outcome expected;
    };
    // Not every 4xx is a refusal: 429 counts as undelivered like 503, and its error text is
    // dropped. A 400 passes its reason on, with "unspecified" standing in when the body is empty
    // or the error is null.
    const Case cases[] = {
        {answer(201, ""), {Outcome::Kind::delivered, ""}},
        {answer(204, ""), {Outcome::Kind::delivered, ""}},
        {answer(400, R"({"error":"too short"})"), {Outcome::Kind::refused, "too short"}},
        {answer(400, ""), {Outcome::Kind::refused, "unspecified"}},
        {answer(400, R"({"error":null})"), {Outcome::Kind::refused, "unspecified"}},
        {answer(429, R"({"error":"slow down"})"), {Outcome::Kind::undelivered, ""}},
        {answer(503, ""), {Outcome::Kind::undelivered, ""}},
        // A redirect is never followed: the message goes nowhere else.
        {answer(302, "", "Location: http://127.0.0.1:1/elsewhere\r\n"), {Outcome::Kind::refused, "unspecified"}},
    };
    for (const Case& c : cases) {
        // The first 12 bytes, such as "HTTP/1.1 201", name the failing case by its status.
        SCOPED_TRACE(c.reply.left(12).toStdString());
        LocalRelay relay(c.reply);
        EXPECT_EQ(sendThrough(relay), c.expected);
        if (c.expected.kind == Outcome::Kind::delivered) {
            EXPECT_EQ(nlohmann::json::parse(relay.body().toStdString())["message"], "hello");
            EXPECT_TRUE(relay.received().contains("Content-Type: application/json"));
        }
    }
}

TEST(FeedbackClientTest, ARelayThatNeverAnswersEndsUndeliveredAndNoRelaySendsNothing) {
    test::ensureApp();
    LocalRelay silent("", true);
    // 300 ms is far below the 5 s that settle() allows, so the client's own limit ends the wait.
    EXPECT_EQ(sendThrough(silent, std::chrono::milliseconds(300)).kind, Outcome::Kind::undelivered);

    FeedbackClient none(std::nullopt);
    EXPECT_FALSE(none.isConfigured());
    // Other keys beside the error are ignored. Valid JSON that is not an object, as in the next
    // check, gives the same fallback as an empty body.
    EXPECT_EQ(FeedbackClient::reason(R"({"error":"x","other":1})"), "x");
    EXPECT_EQ(FeedbackClient::reason("[1]"), "unspecified");
}

}  // namespace
}  // namespace feedbackServiceTest
}  // namespace vantry
