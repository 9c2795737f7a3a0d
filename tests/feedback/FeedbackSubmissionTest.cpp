#include "feedback/FeedbackContext.h"
#include "feedback/FeedbackProblem.h"
#include "feedback/FeedbackRelayEndpoint.h"
#include "feedback/FeedbackSubmission.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace vantry {
namespace feedbackSubmissionTest {
namespace {

using ProblemKind = FeedbackProblem::Kind;

FeedbackEnvironment environment() { return {"1.4", "77", "Debian GNU/Linux 12 (bookworm)", "x86-64"}; }

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(FeedbackProblemTest, TheDraftRuleTakesTheFirstProblemInOrder) {
    struct Case {
        std::string message;
        std::string replyTo;
        std::optional<FeedbackProblem> expected;
    };
    const Case cases[] = {
        {"  \n\t ", "not an address", FeedbackProblem{ProblemKind::emptyMessage}},
        {repeated("a", 4000), "", std::nullopt},
        {"  " + repeated("a", 4000) + "\n", "", std::nullopt},  // white space around does not count
        {repeated("a", 4001), "", FeedbackProblem{ProblemKind::messageTooLong, 1}},
        {repeated("a", 4001), "bad", FeedbackProblem{ProblemKind::messageTooLong, 1}},  // only the length is told
        // "é" as e + U+0301 and a flag are one character each.
        {repeated("e\xCC\x81", 4000), "", std::nullopt},
        {repeated("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 4002), "", FeedbackProblem{ProblemKind::messageTooLong, 2}},
        {"Hello", "  me@example.org \n", std::nullopt},
        {"Hello", "me@example", FeedbackProblem{ProblemKind::replyToNotAnAddress}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 20) + " / " + c.replyTo);
        EXPECT_EQ(FeedbackProblem::check(c.message, c.replyTo), c.expected);
    }
    const struct {
        std::int64_t over;
        const char* text;
    } tooLong[] = {{1, "Message is 1 character too long."},
                   {2, "Message is 2 characters too long."},
                   {5, "Message is 5 characters too long."}};
    for (const auto& c : tooLong) EXPECT_EQ((FeedbackProblem{ProblemKind::messageTooLong, c.over}).text(), c.text);
    EXPECT_EQ((FeedbackProblem{ProblemKind::emptyMessage}).text(), "Enter a message.");
}

TEST(FeedbackProblemTest, AnAddressNeedsOneAtAndADottedDomainWithoutSpaces) {
    const std::pair<std::string, bool> cases[] = {
        {"me@example.org", true},
        {"me@mail..example.org", true},  // dots inside the domain are not judged
        {"me@example", false},
        {"me@.example.org", false},
        {"me@example.org.", false},
        {"m e@example.org", false},
        {"me@exa\nmple.org", false},
        {"@example.org", false},
        {"me@", false},
        {"me@you@example.org", false},
        {repeated("a", 242) + "@example.org", true},   // 254 characters
        {repeated("a", 243) + "@example.org", false},  // 255
    };
    for (const auto& [address, expected] : cases) {
        SCOPED_TRACE(address.substr(0, 30));
        EXPECT_EQ(FeedbackProblem::isAddress(address), expected);
    }
}

TEST(FeedbackSubmissionTest, TheRelayDocumentHasSortedKeysAndLeavesOutWhatIsAbsent) {
    FeedbackDraft draft;
    draft.message = "  It froze \n";
    draft.includeDiagnostics = false;
    const auto bare = FeedbackSubmission::build(draft, environment(), std::nullopt, std::nullopt);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->json(),
              R"x({"environment":{"appBuild":"77","appVersion":"1.4","architecture":"x86-64",)x"
              R"x("osVersion":"Debian GNU/Linux 12 (bookworm)"},"message":"It froze"})x");

    draft.includeDiagnostics = true;
    draft.includeCrashReport = true;
    draft.replyTo = " me@example.org ";
    FeedbackDiagnostics diagnostics{"ThinkPad X1", 16, 120, 494, {}};
    FeedbackCrashReport crash{"vantry", "2026-12-18 10:12", "1.4 (77)", "", "SIGSEGV (11)", "", {"0  vantry  + 42"}};
    const auto full = FeedbackSubmission::build(draft, environment(), diagnostics, crash);
    ASSERT_TRUE(full);
    const nlohmann::json document = nlohmann::json::parse(full->json());
    std::vector<std::string> keys;
    for (const auto& item : document.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"crash", "diagnostics", "environment", "message", "replyTo"}));
    EXPECT_TRUE(document["diagnostics"]["grantedPermissions"].is_array());
    EXPECT_TRUE(document["diagnostics"]["grantedPermissions"].empty());
    EXPECT_EQ(document["replyTo"], "me@example.org");
    EXPECT_EQ(FeedbackSubmission::fromJson(full->json()), full);
    EXPECT_EQ(diagnostics.permissionsText(), "None");

    // A draft the rule refuses makes no submission.
    draft.message = " ";
    EXPECT_FALSE(FeedbackSubmission::build(draft, environment(), diagnostics, crash));
}

TEST(FeedbackSubmissionTest, DecodingNeedsEveryRequiredKeyOfTheRightType) {
    EXPECT_FALSE(FeedbackSubmission::fromJson(R"({"message":"x"})"));
    EXPECT_FALSE(FeedbackSubmission::fromJson(
        R"({"environment":{"appBuild":1,"appVersion":"1","architecture":"a","osVersion":"o"},"message":"x"})"));
    EXPECT_FALSE(FeedbackSubmission::fromJson("not json"));
    EXPECT_TRUE(FeedbackSubmission::fromJson(
        R"({"environment":{"appBuild":"1","appVersion":"1","architecture":"a","osVersion":"o"},"message":"x"})"));
}

TEST(FeedbackSubmissionTest, ThePlainTextHasItsLinesInOrder) {
    FeedbackSubmission submission;
    submission.message = "Hi";
    submission.environment = environment();
    EXPECT_EQ(submission.plainText(),
              "Hi\n\u2014\nVantry 1.4 (77) \u00B7 Debian GNU/Linux 12 (bookworm) \u00B7 x86-64");
    submission.replyTo = "me@example.org";
    submission.diagnostics = FeedbackDiagnostics{"unknown", 8, 1, 2, {"fullDiskAccess", "notifications"}};
    const std::string text = submission.plainText();
    EXPECT_EQ(text.substr(text.find("Reply to")),
              "Reply to: me@example.org\n\nComputer model: unknown\nMemory: 8 GB\nFree space: 1 GB of 2 GB\n"
              "Permissions: fullDiskAccess, notifications");
}

TEST(FeedbackSubmissionTest, TheMailDraftEncodesEverythingButTheUnreservedCharacters) {
    FeedbackSubmission submission;
    submission.message = "a&b?c#d é";
    submission.environment = environment();
    const auto url = submission.mailDraftURL("help@example.org");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->starts_with("mailto:help@example.org?subject=Vantry%20feedback%20%E2%80%94%201.4&body="));
    EXPECT_NE(url->find("a%26b%3Fc%23d%20%C3%A9%0A%E2%80%94%0A"), std::string::npos);
    EXPECT_EQ(percentEncoded("A-z_0.9~ /"), "A-z_0.9~%20%2F");
    EXPECT_FALSE(submission.mailDraftURL(""));
    EXPECT_FALSE(submission.mailDraftURL("a@b.org?cc=x@y.org"));
}

TEST(FeedbackContextTest, ReadingsBecomeTheSummaryWithTheirRoundingAndFallbacks) {
    FeedbackMachineReadings readings;
    readings.memoryBytes = 17179869184;  // 16 GiB, 17.18 GB
    readings.diskAvailableBytes = 1499999999;
    readings.diskTotalBytes = 494384795648;
    readings.grantedPermissions = {"fullDiskAccess", "notifications"};
    FeedbackDiagnostics diagnostics = diagnosticsFrom(readings);
    EXPECT_EQ(diagnostics.modelIdentifier, "unknown");
    EXPECT_EQ(diagnostics.memoryGB, 17);
    EXPECT_EQ(diagnostics.diskFreeGB, 1);
    EXPECT_EQ(diagnostics.diskTotalGB, 494);
    readings.diskAvailableBytes = 1500000000;
    readings.memoryBytes = 8589934592;
    diagnostics = diagnosticsFrom(readings);
    EXPECT_EQ(diagnostics.diskFreeGB, 2);
    EXPECT_EQ(diagnostics.memoryGB, 9);  // 8.59 GB
    readings.diskTotalBytes.reset();
    EXPECT_EQ(diagnosticsFrom(readings).diskFreeGB, 0);

    EXPECT_EQ(architectureName("x86_64"), "x86-64");
    EXPECT_EQ(architectureName("aarch64"), "ARM64");
    EXPECT_EQ(architectureName("riscv64"), "riscv64");
    EXPECT_EQ(distributionVersionText("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                      "VERSION_ID=\"12\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(distributionVersionText("PRETTY_NAME='Example OS'\nVERSION_ID=3.1\n"), "Example OS 3.1");
    EXPECT_EQ(distributionVersionText("NAME=Arch Linux\n"), "Arch Linux");
    EXPECT_FALSE(distributionVersionText("ID=x\n"));
}

TEST(FeedbackRelayEndpointTest, OnlyAnHttpsAddressWithAHostAndNoUserBecomesTheRelay) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"https://relay.example.org", "https://relay.example.org/feedback"},
        {"https://relay.example.org/v1/", "https://relay.example.org/v1/feedback"},
        {"https://relay.example.org:8443", "https://relay.example.org:8443/feedback"},
        {"http://relay.example.org", std::nullopt},
        {"http://127.0.0.1:8080", std::nullopt},  // plain http only for tests that ask
        {"https://user:pw@relay.example.org", std::nullopt},
        {"https://", std::nullopt},
        {"relay.example.org", std::nullopt},
        {"https://relay.example.org/?next=x", std::nullopt},
        {"https://relay example.org", std::nullopt},
    };
    for (const auto& [base, expected] : cases) {
        SCOPED_TRACE(base);
        EXPECT_EQ(FeedbackRelayEndpoint::relayURL(base), expected);
    }
    EXPECT_EQ(FeedbackRelayEndpoint::relayURL("http://127.0.0.1:8080", true), "http://127.0.0.1:8080/feedback");
    EXPECT_EQ(FeedbackRelayEndpoint::relayURL("http://[::1]:8080", true), "http://[::1]:8080/feedback");
    EXPECT_FALSE(FeedbackRelayEndpoint::relayURL("http://10.0.0.1", true));

    const FeedbackRelayEndpoint none = FeedbackRelayEndpoint::from("", "not an address");
    EXPECT_FALSE(none.url);
    EXPECT_FALSE(none.supportAddress);
    EXPECT_EQ(FeedbackRelayEndpoint::from("", "help@example.org").supportAddress, "help@example.org");
}

}  // namespace
}  // namespace feedbackSubmissionTest
}  // namespace vantry
