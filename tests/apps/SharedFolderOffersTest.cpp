// Leftovers offered by folder, over generated departed apps whose footprints
// share and nest folders, with every kind of answer: no byte is priced
// twice, none an answer settled is priced again, and nothing unanswered is
// lost.
#include "apps/LeftoversOffers.h"
#include "apps/UninstallReview.h"
#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vantry {
namespace sharedFolderOffersTest {
namespace {

using Kind = LeftoversAnswerKind;

bool within(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + "/");
}
bool overlap(const std::string& a, const std::string& b) { return within(a, b) || within(b, a); }

// Departed apps, their footprints and answers.
struct Departures {
    std::vector<AppLedgerRecord> departed;
    std::map<std::string, AppFootprint> footprints;
    LeftoversAnswerLedger answers;

    bool unanswered(const std::string& key) const {
        const LeftoversAnswer* answer = answers.find(key);
        return !answer || !answer->isFinal();
    }
    // The folders the reader's answers settled.
    std::vector<std::string> settledFolders() const {
        std::vector<std::string> folders;
        for (const auto& record : departed) {
            const LeftoversAnswer* answer = answers.find(record.bundlePath);
            auto footprint = footprints.find(record.bundlePath);
            if (!answer || !answer->settlesFolders() || footprint == footprints.end()) continue;
            for (const auto& path : footprint->second.paths) folders.push_back(path.path);
        }
        return folders;
    }
    friend std::ostream& operator<<(std::ostream& out, const Departures& d) {
        for (const auto& record : d.departed) {
            out << record.bundlePath;
            if (const LeftoversAnswer* answer = d.answers.find(record.bundlePath)) out << " [" << rawName(answer->kind) << "]";
            if (auto footprint = d.footprints.find(record.bundlePath); footprint != d.footprints.end())
                for (const auto& path : footprint->second.paths)
                    out << " " << path.path << (isFirmEvidence(path.evidence) ? "!" : "?");
            out << "\n";
        }
        return out;
    }
};

// Up to five apps over a few folders, some inside others, each tied firmly
// or by name alone; each app unanswered, offered, or answered in any way.
rc::Gen<Departures> genDepartures() {
    static const std::vector<std::string> kFolders{
        "/h/.config/Foo", "/h/.config/Foo/plugins", "/h/.config/Bar", "/h/.cache/Foo", "/h/.local/share/Foo",
        "/h/.config/Foobar"};
    return rc::gen::exec([] {
        Departures d;
        const int count = *rc::gen::inRange(1, 6);
        for (int index = 0; index < count; ++index) {
            AppLedgerRecord record;
            record.bundlePath = "/h/Applications/App-" + std::to_string(index) + ".AppImage";
            record.identity.displayName = "App";
            d.departed.push_back(record);
            if (*rc::gen::inRange(0, 6) == 0) continue;  // not surveyed yet
            AppFootprint footprint;
            footprint.bundlePath = record.bundlePath;
            for (const auto& folder : kFolders) {
                if (*rc::gen::inRange(0, 3) != 0) continue;
                AttributedPath path;
                path.path = folder;
                path.sizeBytes = *rc::gen::inRange<std::int64_t>(1, 100'000);
                path.evidence = *rc::gen::element(AttributionEvidence::appPrivateName, AttributionEvidence::bundleIDAnchored,
                                                  AttributionEvidence::normalizedName);
                footprint.paths.push_back(path);
            }
            d.footprints[record.bundlePath] = footprint;
            const int answer = *rc::gen::inRange(0, 8);
            if (answer == 7) continue;
            static constexpr Kind kKinds[] = {Kind::offered,   Kind::actedOn, Kind::kept,     Kind::wavedAway,
                                              Kind::answered, Kind::foundGone, Kind::offered};
            d.answers.record({.key = record.bundlePath, .kind = kKinds[answer]});
        }
        return d;
    });
}

// Each byte once: the firm paths the offer prices never overlap across two
// apps, nor a folder an answer settled; and every firm path of an
// unanswered app is priced, or overlaps a settled folder or one priced for
// an app before it.
VANTRY_PROPERTY(SharedFolderOffers, EachFolderIsPricedOnceAndNeverAfterItsAnswer, ()) {
    const Departures d = *genDepartures();
    RC_TAG(d.departed.size());
    const auto priced = LeftoversOffers::offerable(d.departed, d.footprints, d.answers);
    const auto settled = d.settledFolders();
    std::vector<std::pair<std::string, std::string>> firm;  // key, path
    for (const auto& record : d.departed) {
        if (!d.unanswered(record.bundlePath) || !priced.contains(record.bundlePath)) continue;
        for (const auto& path : priced.at(record.bundlePath).paths)
            if (isFirmEvidence(path.evidence)) firm.emplace_back(record.bundlePath, path.path);
    }
    for (const auto& [key, path] : firm) {
        for (const auto& folder : settled) RC_ASSERT(!overlap(path, folder));
        for (const auto& [other, otherPath] : firm)
            if (other != key) RC_ASSERT(!overlap(path, otherPath));
    }
    std::vector<std::string> before;
    for (const auto& record : d.departed) {
        auto given = d.footprints.find(record.bundlePath);
        if (!d.unanswered(record.bundlePath) || given == d.footprints.end()) continue;
        for (const auto& path : given->second.paths) {
            if (!isFirmEvidence(path.evidence)) continue;
            const auto& kept = priced.at(record.bundlePath).paths;
            const bool stays = std::ranges::any_of(kept, [&](const AttributedPath& p) { return p.path == path.path; });
            const bool covered = std::ranges::any_of(settled, [&](const auto& f) { return overlap(path.path, f); }) ||
                                 std::ranges::any_of(before, [&](const auto& f) { return overlap(path.path, f); });
            RC_ASSERT(stays != covered);
        }
        for (const auto& path : priced.at(record.bundlePath).paths)
            if (isFirmEvidence(path.evidence)) before.push_back(path.path);
    }
}

// Answering the offer of the apps an offer priced settles every app that
// shares their folders and has nothing else: afterwards none of those
// folders is priced again, and no app left unanswered is settled.
VANTRY_PROPERTY(SharedFolderOffers, AnAnswerSettlesEveryAppSharingItsFolders, ()) {
    Departures d = *genDepartures();
    const auto priced = LeftoversOffers::offerable(d.departed, d.footprints, d.answers);
    std::set<std::string> offered;
    for (const auto& record : d.departed) {
        if (!d.unanswered(record.bundlePath) || !priced.contains(record.bundlePath)) continue;
        if (LeftoversOffers::firmBytes(priced.at(record.bundlePath), true) > 0) offered.insert(record.bundlePath);
    }
    RC_PRE(!offered.empty());
    const auto also = LeftoversOffers::settledWith(offered, d.departed, d.footprints, d.answers);
    std::vector<std::string> answeredFolders;
    for (const auto& key : offered)
        for (const auto& path : d.footprints.at(key).paths) answeredFolders.push_back(path.path);
    for (const auto& key : also) {
        RC_ASSERT(d.unanswered(key));
        RC_ASSERT(!offered.contains(key));
        for (const auto& path : d.footprints.at(key).paths)
            if (isFirmEvidence(path.evidence))
                RC_ASSERT(std::ranges::any_of(answeredFolders, [&](const auto& f) { return within(path.path, f); }));
    }
    const auto kind = *rc::gen::element(Kind::actedOn, Kind::kept, Kind::wavedAway);
    for (const auto& key : offered) d.answers.record({.key = key, .kind = kind});
    for (const auto& key : also) d.answers.record({.key = key, .kind = kind});
    const auto after = LeftoversOffers::offerable(d.departed, d.footprints, d.answers);
    for (const auto& record : d.departed) {
        if (!d.unanswered(record.bundlePath) || !after.contains(record.bundlePath)) continue;
        for (const auto& path : after.at(record.bundlePath).paths)
            for (const auto& folder : answeredFolders) RC_ASSERT(!overlap(path.path, folder));
    }
}

}  // namespace
}  // namespace sharedFolderOffersTest
}  // namespace vantry
