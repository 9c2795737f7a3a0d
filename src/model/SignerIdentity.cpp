#include "model/SignerIdentity.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vantry {
namespace {

std::string lowered(const std::optional<std::string>& text) {
    std::string result = text.value_or("");
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string cleanedPublisherName(std::string_view commonName) {
    static constexpr std::array<std::string_view, 3> prefixes{
        "Developer ID Application: ", "Apple Distribution: ", "Apple Development: "};
    std::string_view name = commonName;
    for (auto prefix : prefixes) {
        if (name.starts_with(prefix)) name.remove_prefix(prefix.size());
    }
    if (auto bracket = name.find(" ("); bracket != std::string_view::npos) name = name.substr(0, bracket);
    while (!name.empty() && isSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
    return std::string(name);
}

SignerIdentity signerIdentity(const std::optional<SignatureFacts>& facts) {
    using Trust = SignerIdentity::Trust;
    if (!facts) return SignerIdentity{.trust = Trust::unsignedCode};
    switch (facts->validity) {
    case SignatureFacts::Validity::unsignedCode: return SignerIdentity{.trust = Trust::unsignedCode};
    case SignatureFacts::Validity::invalid: return SignerIdentity{.trust = Trust::invalid};
    case SignatureFacts::Validity::valid: break;
    }
    if (!facts->signingInformation) return SignerIdentity{.trust = Trust::invalid};

    const auto& info = *facts->signingInformation;
    SignerIdentity identity;
    identity.teamID = info.teamIdentifier;
    identity.bundleID = info.identifier;
    if (info.leafCommonName) identity.publisher = cleanedPublisherName(*info.leafCommonName);

    if (facts->anchoredToApple) {
        identity.trust = Trust::appleSystem;
    } else if (identity.teamID || identity.publisher) {
        identity.trust = Trust::developerID;  // an empty publisher still counts as present
    } else {
        identity.trust = Trust::adhoc;
    }
    return identity;
}

SignerIdentity readSignerIdentity(const std::string& path) { return signerIdentity(readSignatureFacts(path)); }

LRUCache<std::string, SignerIdentity>& signerCache() {
    static LRUCache<std::string, SignerIdentity> cache(2048);
    return cache;
}

std::optional<SignerIdentity> cachedSignerIdentity(const std::string& path,
                                                   const std::function<SignerIdentity(const std::string&)>& read) {
    if (path.empty()) return std::nullopt;
    auto& cache = signerCache();
    if (auto hit = cache.value(path)) return hit;
    // Read outside the lock: two threads missing on one path both read, the later insert wins.
    SignerIdentity identity = read(path);
    cache.insert(identity, path);
    return identity;
}

std::optional<SignerIdentity> cachedSignerIdentity(const std::string& path) {
    return cachedSignerIdentity(path, readSignerIdentity);
}

const std::vector<std::string>& SignerIdentity::aiProductNames() {
    static const std::vector<std::string> names{"Grok",    "Claude", "OpenAI", "Cursor",   "Perplexity",
                                                "Mistral", "Ollama", "LM Studio", "Kiro", "Amazon Q",
                                                "Gemini",  "GitHub Copilot"};
    return names;
}

std::optional<SignerIdentity::AIVendor> SignerIdentity::aiVendor() const {
    if (trust != Trust::appleSystem && trust != Trust::developerID) return std::nullopt;
    const std::string pub = lowered(publisher);
    const std::string bid = lowered(bundleID);
    auto vendor = [](const char* name, AgentRole role) { return std::optional<AIVendor>(AIVendor{name, role}); };

    if (teamID && *teamID == "5Y6N3AJ54S") return vendor("Grok", AgentRole::cli);
    if (contains(pub, "x.ai") || contains(pub, "xai") || contains(bid, "grok") || contains(bid, "xai"))
        return vendor("Grok", AgentRole::cli);
    if (contains(pub, "anthropic") || bid.starts_with("com.anthropic")) return vendor("Claude", AgentRole::cli);
    if (contains(pub, "openai") || bid.starts_with("com.openai")) return vendor("OpenAI", AgentRole::cli);
    if (contains(pub, "anysphere") || contains(bid, "cursor")) return vendor("Cursor", AgentRole::editorHelper);
    if (contains(pub, "perplexity")) return vendor("Perplexity", AgentRole::cli);
    if (contains(pub, "mistral")) return vendor("Mistral", AgentRole::cli);
    if (contains(pub, "ollama") || contains(bid, "ollama")) return vendor("Ollama", AgentRole::modelRuntime);
    if (contains(pub, "lm studio") || contains(bid, "lmstudio") || contains(bid, "lm-studio"))
        return vendor("LM Studio", AgentRole::modelRuntime);
    if (contains(bid, "kiro")) return vendor("Kiro", AgentRole::editorHelper);
    if (contains(bid, "amazonq") || contains(bid, "codewhisperer")) return vendor("Amazon Q", AgentRole::cli);
    if (contains(bid, "gemini")) return vendor("Gemini", AgentRole::cli);
    if (contains(bid, "copilot")) return vendor("GitHub Copilot", AgentRole::editorHelper);
    return std::nullopt;
}

}  // namespace vantry
