#include "ui/ArchivePeek.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/Log.h"

#include <array>
#include <filesystem>
#include <limits>
#include <system_error>

namespace vantry {

namespace {

constexpr std::string_view kBlanks = " \t";

std::optional<std::int64_t> parseSize(std::string_view field) {
    return wholeNumber<std::int64_t>(field);
}

// A hostile listing must not overflow the sum.
std::int64_t saturatingAdd(std::int64_t total, std::int64_t bytes) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(total, bytes, &sum)) return sum;
    return bytes > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

bool isRule(std::string_view line) {
    auto trimmed = trimmedView(line, kBlanks);
    return trimmed.starts_with('-') && trimmed.find_first_not_of("- ") == std::string_view::npos;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

class ListingBuilder {
public:
    void add(std::string_view name, std::optional<std::int64_t> bytes) {
        ++listing_.totalEntries;
        total_ = saturatingAdd(total_, bytes.value_or(0));
        if (listing_.entries.size() < ArchivePeek::kMaxEntries) listing_.entries.push_back({std::string(name), bytes});
    }
    std::expected<ArchivePeek::Listing, ArchivePeek::Refusal> finish() && {
        if (listing_.totalEntries == 0) return std::unexpected(ArchivePeek::Refusal::unreadable);
        listing_.uncompressedBytes = total_;
        return std::move(listing_);
    }

private:
    ArchivePeek::Listing listing_;
    std::int64_t total_ = 0;
};

std::optional<std::string> run(CommandRunner& commands, const char* tool, const std::vector<std::string>& arguments) {
    ShellResult result = commands.run(tool, arguments, ArchivePeek::kTimeoutSeconds);
    if (result.exit != 0) {
        Log("disk").error("{} exited {}", pub(tool), pub(result.exit));
        return std::nullopt;
    }
    return std::move(result.out);
}

// Relative names are made absolute, so no archive name reads as an option
// ("-x.zip") or as a remote tar archive ("host:file.tar").
std::optional<std::string> absolute(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code error;
    auto made = std::filesystem::absolute(path, error);
    if (error) return std::nullopt;
    return made.string();
}

}  // namespace

std::optional<ArchivePeek::Format> ArchivePeek::format(std::string_view path) {
    auto slash = path.rfind('/');
    const std::string name = lowercased(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const auto endsWithAny = [&](std::initializer_list<std::string_view> suffixes) {
        for (auto suffix : suffixes) {
            if (name.ends_with(suffix)) return true;
        }
        return false;
    };
    if (endsWithAny({".zip", ".ipa", ".jar"})) return Format::zip;
    if (endsWithAny({".dmg", ".sparseimage", ".sparsebundle"})) return Format::diskImage;
    if (endsWithAny({".tar", ".tar.gz", ".tgz", ".tar.bz2", ".tbz", ".tar.xz", ".txz"})) return Format::tar;
    return std::nullopt;
}

std::string ArchivePeek::unzipArgument(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        if (c == '[') escaped += "[[]";
        else if (c == '*') escaped += "[*]";
        else if (c == '?') escaped += "[?]";
        else escaped += c;
    }
    return escaped;
}

std::expected<ArchivePeek::Listing, ArchivePeek::Refusal> ArchivePeek::parseZipListing(std::string_view output) {
    const auto all = splitNonEmpty(output, '\n');
    // The closing rule is the last rule and the header's the one before it;
    // rules in an archive comment come earlier still.
    std::vector<std::size_t> rules;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (isRule(all[i])) rules.push_back(i);
    }
    ListingBuilder builder;
    if (rules.size() >= 2) {
        for (std::size_t i = rules[rules.size() - 2] + 1; i < rules.back(); ++i) {
            auto parts = splitWordsAtMost(all[i], 4, " ");
            if (parts.size() != 4) continue;
            auto size = parseSize(parts[0]);
            if (!size) continue;
            auto name = trimmedView(parts[3], kBlanks);
            if (name.empty()) continue;
            builder.add(name, size);
        }
    }
    return std::move(builder).finish();
}

std::expected<ArchivePeek::Listing, ArchivePeek::Refusal> ArchivePeek::parseTarListing(std::string_view output) {
    ListingBuilder builder;
    for (auto line : splitNonEmpty(output, '\n')) {
        std::string_view size;
        std::string_view name;
        if (auto bsd = splitWordsAtMost(line, 9, " "); bsd.size() == 9 && allDigits(bsd[1])) {
            size = bsd[4];
            name = bsd[8];
        } else if (auto gnu = splitWordsAtMost(line, 6, " "); gnu.size() == 6 && gnu[1].find('/') != std::string_view::npos) {
            size = gnu[2];
            name = gnu[5];
        } else {
            continue;
        }
        name = trimmedView(name, kBlanks);
        if (name.empty()) continue;
        builder.add(name, parseSize(size));
    }
    return std::move(builder).finish();
}

std::expected<ArchivePeek::Listing, ArchivePeek::Refusal> ArchivePeek::listZip(const std::string& path,
                                                                               CommandRunner& commands) {
    auto archive = absolute(path);
    if (!archive) return std::unexpected(Refusal::unreadable);
    auto output = run(commands, kUnzip, {"-l", "--", unzipArgument(*archive)});
    if (!output) return std::unexpected(Refusal::unreadable);
    return parseZipListing(*output);
}

std::expected<ArchivePeek::Listing, ArchivePeek::Refusal> ArchivePeek::listTar(const std::string& path,
                                                                               CommandRunner& commands) {
    auto archive = absolute(path);
    if (!archive) return std::unexpected(Refusal::unreadable);
    auto output = run(commands, kTar, {"-tvf", *archive});
    if (!output) return std::unexpected(Refusal::unreadable);
    return parseTarListing(*output);
}

std::string_view userMessage(ArchivePeek::Refusal refusal) {
    switch (refusal) {
        case ArchivePeek::Refusal::notAnArchive: return "This isn't an archive Vantry can look inside.";
        case ArchivePeek::Refusal::wouldHaveToMount:
            return "Looking inside a disk image means mounting it, which Vantry won't do on its own.";
        case ArchivePeek::Refusal::unreadable: return "This archive couldn't be read.";
    }
    return "This archive couldn't be read.";
}

}  // namespace vantry
