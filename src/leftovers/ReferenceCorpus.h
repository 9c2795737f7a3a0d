#pragma once

#include "leftovers/LeftoverVocabulary.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantry {

// What the judge asks of the reference corpus.
class LeftoverCorpusLooking {
public:
    virtual ~LeftoverCorpusLooking() = default;
    virtual std::optional<LeftoverCorpusMatch> match(const LeftoverCandidate& candidate) const = 0;
};

// A hand-written list of the folder and file names common apps leave under
// the roots ("leftover-corpus.json"), keyed by root and lower-cased name.
// The app works without it: an absent or unreadable file is an empty corpus.
class ReferenceCorpus : public LeftoverCorpusLooking {
public:
    struct Provenance {
        std::string source, licence, attribution, licenceText, generated;
        std::int64_t caskCount = 0;
        std::int64_t pathCount = 0;
        friend bool operator==(const Provenance&, const Provenance&) = default;
    };
    struct Key {
        LeftoverRoot root;
        std::string name;  // lower-cased
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };

    Provenance provenance;
    std::unordered_map<Key, LeftoverCorpusMatch, KeyHash> entries;

    static ReferenceCorpus empty() { return {}; }
    // Never fails: a missing file or bad contents give the empty corpus and one log line.
    static ReferenceCorpus load(const std::string& path);
    // Fails (with the decoder's words) when "casks", "owned" or "umbrella" is
    // missing or of the wrong type; a bad row or index only drops itself.
    static std::expected<ReferenceCorpus, std::string> decode(std::string_view bytes);

    // The entry under (root, name lower-cased); the name keeps its suffix.
    std::optional<LeftoverCorpusMatch> match(const LeftoverCandidate& candidate) const override;

    // The file the app ships: share/vantry/leftover-corpus.json beside the
    // executable's prefix, else the system data folders; "" when none is there.
    static std::string installedPath();
};

}  // namespace vantry
