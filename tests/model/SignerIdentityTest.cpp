#include "model/SignerIdentity.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vantry {
namespace signerIdentityTest {
namespace {

using Trust = SignerIdentity::Trust;
using Validity = SignatureFacts::Validity;

SignatureFacts validFacts(std::optional<std::string> team, std::optional<std::string> identifier,
                          std::optional<std::string> commonName, bool apple = false) {
    return SignatureFacts{Validity::valid, SignatureFacts::SigningInformation{team, identifier, commonName}, apple};
}

TEST(SignerIdentityTest, OnLinuxEveryPathReadsUnsignedWithNoStrings) {
    test::TempFolder folder;
    std::string tool = folder.write("tool", "#!/bin/sh\n");
    for (const std::string& path : {tool, folder / "missing", std::string("/bin/sh")}) {
        SignerIdentity identity = readSignerIdentity(path);
        EXPECT_EQ(identity, SignerIdentity{.trust = Trust::unsignedCode}) << path;
    }
    EXPECT_EQ(rawValue(Trust::unsignedCode), "unsigned");
}

TEST(SignerIdentityTest, FactsMapToTrustClasses) {
    EXPECT_EQ(signerIdentity(std::nullopt).trust, Trust::unsignedCode);
    EXPECT_EQ(signerIdentity(SignatureFacts{Validity::unsignedCode, {}, false}).trust, Trust::unsignedCode);

    // A damaged signature, or unreadable signing information, is invalid with no strings.
    SignerIdentity damaged = signerIdentity(SignatureFacts{Validity::invalid, {}, false});
    EXPECT_EQ(damaged, SignerIdentity{.trust = Trust::invalid});
    EXPECT_EQ(signerIdentity(SignatureFacts{Validity::valid, std::nullopt, true}), SignerIdentity{.trust = Trust::invalid});

    SignerIdentity system = signerIdentity(validFacts(std::nullopt, "com.apple.ls", "Software Signing", true));
    EXPECT_EQ(system.trust, Trust::appleSystem);
    EXPECT_EQ(system.bundleID, "com.apple.ls");
    EXPECT_EQ(system.publisher, "Software Signing");

    SignerIdentity adhoc = signerIdentity(validFacts(std::nullopt, "a.out-5555", std::nullopt));
    EXPECT_EQ(adhoc.trust, Trust::adhoc);
    EXPECT_EQ(adhoc.bundleID, "a.out-5555");
    EXPECT_FALSE(adhoc.publisher);

    EXPECT_EQ(signerIdentity(validFacts("ABCDE12345", "x", std::nullopt)).trust, Trust::developerID);
    // A certificate without a common name gives an empty publisher, which still counts.
    SignerIdentity emptyName = signerIdentity(validFacts(std::nullopt, "x", ""));
    EXPECT_EQ(emptyName.trust, Trust::developerID);
    EXPECT_EQ(emptyName.publisher, "");
}

TEST(SignerIdentityTest, PublisherIsCleanedFromTheCommonName) {
    struct Case {
        const char* commonName;
        const char* publisher;
    } cases[] = {
        {"Developer ID Application: Example Corp (AB12CD34EF)", "Example Corp"},
        {"Apple Distribution: Example Corp (AB12CD34EF)", "Example Corp"},
        {"Apple Development: dev@example.com (XYZ)", "dev@example.com"},
        {"Developer ID Application: Apple Development: Nested (T)", "Nested"},  // each prefix on the previous result
        {"  Plain Name  ", "Plain Name"},
        {"Name (A) (B)", "Name"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanedPublisherName(c.commonName), c.publisher) << c.commonName;
}

TEST(SignerIdentityTest, AIVendorFollowsTheTableInOrder) {
    auto dev = [](std::optional<std::string> publisher, std::optional<std::string> bundle,
                  std::optional<std::string> team = std::nullopt) {
        return SignerIdentity{publisher, team, bundle, Trust::developerID};
    };
    struct Case {
        SignerIdentity identity;
        std::optional<SignerIdentity::AIVendor> vendor;
    } cases[] = {
        {dev(std::nullopt, std::nullopt, "5Y6N3AJ54S"), SignerIdentity::AIVendor{"Grok", AgentRole::cli}},
        {dev("X.AI Corp", std::nullopt), SignerIdentity::AIVendor{"Grok", AgentRole::cli}},
        {dev("Anthropic PBC", std::nullopt), SignerIdentity::AIVendor{"Claude", AgentRole::cli}},
        {dev(std::nullopt, "com.anthropic.claude"), SignerIdentity::AIVendor{"Claude", AgentRole::cli}},
        {dev(std::nullopt, "COM.OpenAI.codex"), SignerIdentity::AIVendor{"OpenAI", AgentRole::cli}},
        {dev("Anysphere Inc", std::nullopt), SignerIdentity::AIVendor{"Cursor", AgentRole::editorHelper}},
        {dev("Perplexity AI", std::nullopt), SignerIdentity::AIVendor{"Perplexity", AgentRole::cli}},
        {dev("Mistral AI", std::nullopt), SignerIdentity::AIVendor{"Mistral", AgentRole::cli}},
        {dev(std::nullopt, "com.electron.ollama"), SignerIdentity::AIVendor{"Ollama", AgentRole::modelRuntime}},
        {dev(std::nullopt, "ai.elementlabs.lm-studio"), SignerIdentity::AIVendor{"LM Studio", AgentRole::modelRuntime}},
        {dev(std::nullopt, "dev.kiro.desktop"), SignerIdentity::AIVendor{"Kiro", AgentRole::editorHelper}},
        {dev(std::nullopt, "com.amazon.codewhisperer"), SignerIdentity::AIVendor{"Amazon Q", AgentRole::cli}},
        {dev(std::nullopt, "com.google.gemini-cli"), SignerIdentity::AIVendor{"Gemini", AgentRole::cli}},
        {dev(std::nullopt, "com.example.copilot-helper"),
         SignerIdentity::AIVendor{"GitHub Copilot", AgentRole::editorHelper}},
        // An earlier row wins over a later one.
        {dev("OpenAI LLC", "com.example.copilot-helper"), SignerIdentity::AIVendor{"OpenAI", AgentRole::cli}},
        // The team identifier is compared as it is.
        {dev(std::nullopt, std::nullopt, "5y6n3aj54s"), std::nullopt},
        {dev("Example Corp", "com.example.editor"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.identity.aiVendor(), c.vendor) << c.identity.publisher.value_or("-") << " / "
                                                   << c.identity.bundleID.value_or("-");
    }
    SignerIdentity apple{std::nullopt, std::nullopt, "com.anthropic.x", Trust::appleSystem};
    EXPECT_TRUE(apple.aiVendor());
}

TEST(SignerIdentityTest, AIVendorLooksOnlyAtValidlySignedIdentities) {
    for (Trust trust : {Trust::adhoc, Trust::unsignedCode, Trust::invalid}) {
        SignerIdentity identity{"Ollama Inc", std::nullopt, "com.ollama.app", trust};
        EXPECT_FALSE(identity.aiVendor()) << rawValue(trust);
    }
}

TEST(SignerIdentityTest, CacheSkipsEmptyPathsAndReadsEachPathOnce) {
    // From the process's cache empty: an earlier run of this test read the same path.
    signerCache().clear();
    int reads = 0;
    auto reader = [&reads](const std::string&) {
        ++reads;
        return SignerIdentity{"Example Corp", "TEAM", "com.example.tool", Trust::developerID};
    };
    EXPECT_FALSE(cachedSignerIdentity("", reader));
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(signerCache().value(""));

    const std::string path = "/opt/example/bin/tool-read-once";
    auto first = cachedSignerIdentity(path, reader);
    auto second = cachedSignerIdentity(path, reader);
    EXPECT_EQ(reads, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->publisher, "Example Corp");
    EXPECT_EQ(signerCache().capacity(), 2048u);
}

TEST(SignerIdentityTest, CacheKeepsAGivenIdentityAndRecognisesItsVendor) {
    // Identities learned by other means are served from the cache unchanged.
    const std::string path = "/Applications/Claude.app/Contents/MacOS/Claude-given";
    SignerIdentity given{"Anthropic PBC", "Q6L2SF6YDW", "com.anthropic.claudefordesktop", Trust::developerID};
    signerCache().insert(given, path);
    auto cached = cachedSignerIdentity(path);
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, given);
    EXPECT_EQ(cached->aiVendor()->name, "Claude");

    // A path never seen before is read through the platform: unsigned here.
    test::TempFolder folder;
    auto fresh = cachedSignerIdentity(folder.write("bin/tool"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->trust, Trust::unsignedCode);
}

TEST(SignerIdentityTest, EqualIdentitiesHashAlike) {
    SignerIdentity a{"P", "T", "B", Trust::developerID};
    SignerIdentity b = a;
    std::unordered_set<SignerIdentity> set{a, b};
    EXPECT_EQ(set.size(), 1u);
    b.trust = Trust::adhoc;
    EXPECT_NE(a, b);
    set.insert(b);
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace signerIdentityTest
}  // namespace vantry
