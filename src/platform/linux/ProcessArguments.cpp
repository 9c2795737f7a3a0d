#include "platform/linux/ProcessReads.h"

#include "platform/linux/ProcFiles.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vantry::procfiles {

namespace {

constexpr std::size_t kMinimumArgumentBuffer = 65536;
constexpr std::size_t kMaxEnvironmentStrings = 800;
constexpr std::size_t kMaxEnvironmentNameBytes = 64;

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (i < text.size()) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t minimum;
        std::uint32_t code;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string upperCased(std::string_view name) {
    bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        std::string upper(name);
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return upper;
    }
    std::string upper;
    icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(upper);
    return upper;
}

// Whether `name`, upper-cased, is one of the API-key variables. Most names
// are ASCII and of no key's length: told apart without being upper-cased.
bool isKeyName(std::string_view name) {
    static const auto byLength = [] {
        std::array<std::vector<std::string_view>, kMaxEnvironmentNameBytes + 1> names;
        for (std::string_view key : apiKeyNames()) names[key.size()].push_back(key);
        return names;
    }();
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        const std::string upper = upperCased(name);
        return upper.size() < byLength.size() && std::ranges::find(byLength[upper.size()], upper) != byLength[upper.size()].end();
    }
    if (name.size() >= byLength.size()) return false;
    return std::ranges::any_of(byLength[name.size()], [&](std::string_view key) {
        for (std::size_t i = 0; i < key.size(); ++i) {
            const char c = name[i];
            if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != key[i]) return false;
        }
        return true;
    });
}

}  // namespace

const std::vector<std::string_view>& apiKeyNames() {
    static const std::vector<std::string_view> names{
        "ANTHROPIC_API_KEY",  "OPENAI_API_KEY",     "AZURE_OPENAI_API_KEY",
        "XAI_API_KEY",        "GROK_API_KEY",       "GEMINI_API_KEY",
        "GOOGLE_GENERATIVE_AI_API_KEY", "GROQ_API_KEY", "MISTRAL_API_KEY",
        "COHERE_API_KEY",     "DEEPSEEK_API_KEY",   "OPENROUTER_API_KEY",
        "PERPLEXITY_API_KEY", "TOGETHER_API_KEY",   "TOGETHERAI_API_KEY",
        "FIREWORKS_API_KEY",  "REPLICATE_API_TOKEN", "HUGGINGFACE_API_KEY",
        "HF_TOKEN",           "AWS_BEARER_TOKEN_BEDROCK"};
    return names;
}

ProcessArguments readArgumentsAt(int folder, std::vector<char>& buffer) {
    if (buffer.size() < kMinimumArgumentBuffer) buffer.assign(kMinimumArgumentBuffer, 0);
    const std::size_t limit = ProcessTable::maxArgumentBytes();
    long argumentBytes = readInto(folder, "cmdline", buffer, 0, limit);
    if (argumentBytes < 0) return {};
    auto used = static_cast<std::size_t>(argumentBytes);
    long environmentBytes = readInto(folder, "environ", buffer, used, limit);
    std::size_t environmentSize = environmentBytes > 0 ? static_cast<std::size_t>(environmentBytes) : 0;
    auto parsed = parseArguments(std::string_view(buffer.data(), used),
                                 std::string_view(buffer.data() + used, environmentSize));
    // Other processes' environment values never outlive the parse.
    if (environmentSize > 0) ::explicit_bzero(buffer.data() + used, environmentSize);
    return parsed;
}

ProcessArguments parseArguments(std::string_view cmdline, std::string_view environment) {
    ProcessArguments result;
    std::size_t position = 0;
    bool first = true;
    while (position < cmdline.size()) {
        std::size_t end = cmdline.find('\0', position);
        if (end == std::string_view::npos) end = cmdline.size();
        std::string_view argument = cmdline.substr(position, end - position);
        if (!argument.empty() && isValidUtf8(argument)) {
            if (!first) result.text += ' ';
            result.text.append(argument);
            first = false;
        }
        position = end + 1;
    }

    position = 0;
    for (std::size_t examined = 0; examined < kMaxEnvironmentStrings && position < environment.size(); ++examined) {
        std::size_t end = environment.find('\0', position);
        if (end == std::string_view::npos) end = environment.size();
        std::string_view entry = environment.substr(position, end - position);
        position = end + 1;
        auto equals = entry.find('=');
        if (entry.empty() || equals == std::string_view::npos) continue;
        std::string_view name = entry.substr(0, equals);
        if (name.size() > kMaxEnvironmentNameBytes || !isValidUtf8(name) || !isKeyName(name)) continue;
        if (std::find(result.apiKeyNames.begin(), result.apiKeyNames.end(), name) == result.apiKeyNames.end()) {
            result.apiKeyNames.emplace_back(name);
        }
    }
    return result;
}

}  // namespace vantry::procfiles
