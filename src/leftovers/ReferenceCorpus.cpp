#include "leftovers/ReferenceCorpus.h"

#include "base/TextCase.h"
#include "leftovers/LeftoverNames.h"
#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vantry {

namespace {

const Log& corpusLog() {
    static const Log log("leftovers");
    return log;
}

using Rows = std::vector<std::pair<std::string, std::string>>;

std::string displayName(const std::string& token, const std::string& caskName, const std::string& entry) {
    if (lowercased(caskName) == lowercased(entry)) {
        const std::string bare = LeftoverJudge::withoutTeamPrefix(LeftoverJudge::withoutFileSuffix(entry));
        // Length in characters, not bytes.
        std::size_t characters = 0;
        for (unsigned char c : bare) characters += (c & 0xC0) != 0x80;
        if (characters > 3 && !LeftoverJudge::isGenericName(bare)) return bare;
        return LeftoverJudge::tokenName(token);
    }
    return caskName;
}

std::vector<std::string> vendorNames(const std::string& token, const std::string& caskName, const std::string& entry) {
    std::vector<std::string> names;
    for (const std::string& name : {LeftoverJudge::tokenName(token), caskName,
                                    LeftoverJudge::withoutTeamPrefix(LeftoverJudge::withoutFileSuffix(entry))}) {
        if (name.empty()) continue;
        const std::string lower = lowercased(name);
        if (std::ranges::any_of(names, [&](const std::string& n) { return lowercased(n) == lower; })) continue;
        names.push_back(name);
    }
    return names;
}

using RootMap = std::map<std::string, std::map<std::string, std::int64_t>>;

void merge(ReferenceCorpus& corpus, const RootMap& map, const Rows& rows, bool shared) {
    for (const auto& [rootName, names] : map) {  // std::map: ascending order
        const auto root = enumFromRaw<LeftoverRoot>(rootName);
        if (!root || names.empty()) continue;
        for (const auto& [name, index] : names) {
            if (index < 0 || index >= static_cast<std::int64_t>(rows.size())) continue;
            const auto& [token, caskName] = rows[static_cast<std::size_t>(index)];
            ReferenceCorpus::Key key{*root, lowercased(name)};
            if (!shared && corpus.entries.contains(key)) continue;
            LeftoverCorpusMatch match{token, displayName(token, caskName, name), shared, vendorNames(token, caskName, name)};
            if (match.vendorNames.empty()) match.vendorNames = {match.appName};
            corpus.entries.insert_or_assign(std::move(key), std::move(match));
        }
    }
}

// Root name -> entry name -> index. A root that is not an object of entries
// fails the decoding; an index that is not a whole number only drops its entry.
RootMap rootMap(const nlohmann::json& value) {
    RootMap map;
    for (const auto& [root, names] : value.get<std::map<std::string, nlohmann::json>>()) {
        auto& entries = map[root];
        for (const auto& [name, index] : names.get<std::map<std::string, nlohmann::json>>()) {
            if (index.is_number_integer()) entries[name] = index.get<std::int64_t>();
        }
    }
    return map;
}

std::string optionalString(const nlohmann::json& document, const char* key) {
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) return {};
    return it->get<std::string>();
}

std::int64_t optionalCount(const nlohmann::json& document, const char* key) {
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) return 0;
    return it->get<std::int64_t>();
}

}  // namespace

std::size_t ReferenceCorpus::KeyHash::operator()(const Key& key) const noexcept {
    return std::hash<std::string>()(key.name) ^ (static_cast<std::size_t>(key.root) * 0x9E3779B97F4A7C15ull);
}

std::expected<ReferenceCorpus, std::string> ReferenceCorpus::decode(std::string_view bytes) {
    try {
        const auto document = nlohmann::json::parse(bytes);
        if (!document.is_object()) return std::unexpected("the document is not an object");
        for (const char* key : {"casks", "owned", "umbrella"}) {
            if (!document.contains(key)) return std::unexpected(std::string("key '") + key + "' not found");
        }
        // Typed reads throw on a value of the wrong type, failing the whole decoding.
        const auto casks = document.at("casks").get<std::vector<std::vector<std::string>>>();
        const auto owned = rootMap(document.at("owned"));
        const auto umbrella = rootMap(document.at("umbrella"));

        ReferenceCorpus corpus;
        corpus.provenance = {optionalString(document, "source"),      optionalString(document, "licence"),
                             optionalString(document, "attribution"), optionalString(document, "licenceText"),
                             optionalString(document, "generated"),   optionalCount(document, "caskCount"),
                             optionalCount(document, "pathCount")};
        Rows rows;
        for (const auto& row : casks) {
            if (row.size() >= 2 && !row[0].empty() && !row[1].empty()) rows.emplace_back(row[0], row[1]);
        }
        std::size_t total = 0;
        for (const auto* map : {&owned, &umbrella}) {
            for (const auto& [root, names] : *map) total += names.size();
        }
        corpus.entries.reserve(total);
        merge(corpus, owned, rows, false);
        merge(corpus, umbrella, rows, true);
        return corpus;
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

ReferenceCorpus ReferenceCorpus::load(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        corpusLog().notice("Reference corpus is not in the bundle; corpus attribution is off.");
        return empty();
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    if (!file.good() && !file.eof()) {
        corpusLog().error("Reference corpus is unreadable, so no folder will be attributed from it: {}", "the file could not be read");
        return empty();
    }
    auto decoded = decode(bytes.str());
    if (!decoded) {
        corpusLog().error("Reference corpus is unreadable, so no folder will be attributed from it: {}", decoded.error());
        return empty();
    }
    return std::move(*decoded);
}

std::optional<LeftoverCorpusMatch> ReferenceCorpus::match(const LeftoverCandidate& candidate) const {
    const auto it = entries.find(Key{candidate.root, lowercased(candidate.name)});
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

std::string ReferenceCorpus::installedPath() {
    std::vector<std::filesystem::path> places;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // <prefix>/bin/vantry -> <prefix>/share/vantry; a build tree keeps it in its source's data folder.
        places.push_back(executable.parent_path().parent_path() / "share/vantry/leftover-corpus.json");
        places.push_back(executable.parent_path() / "share/vantry/leftover-corpus.json");
    }
    places.emplace_back("/usr/local/share/vantry/leftover-corpus.json");
    places.emplace_back("/usr/share/vantry/leftover-corpus.json");
    for (const auto& place : places) {
        if (std::filesystem::is_regular_file(place, error)) return place.string();
    }
    return {};
}

}  // namespace vantry
