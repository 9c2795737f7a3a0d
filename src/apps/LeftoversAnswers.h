#pragma once

#include "apps/AppLedgerRecord.h"
#include "base/Dates.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// How the reader answered a leftovers offer about one departed app.
// `offered`: it reached the reader, who has not chosen yet, so it settles
// nothing and the app is carried into the next offer; `answered`: an
// answer whose kind is not known (the old list of announced apps, an
// unreadable ledger, or, written before `foundGone` was, an app found gone
// while Vantry was not looking); `foundGone`: the app went while Vantry was
// not looking (found at a launch or by a scan), so no one was asked and no
// offer names it.
enum class LeftoversAnswerKind { offered, actedOn, kept, wavedAway, answered, foundGone };

// One departed app's answer: who it is, what was offered, what the reader
// did with it and when.
struct LeftoversAnswer {
    std::string key;                       // the ledger key (bundle or entry path)
    std::optional<std::string> desktopID;  // the bundle identifier or desktop id
    std::optional<std::string> owner;      // "dpkg", "flatpak", … when known
    std::optional<std::string> package;    // the package or flatpak id
    std::int64_t bytesOffered = 0;
    LeftoversAnswerKind kind = LeftoversAnswerKind::offered;
    std::int64_t bytesMoved = 0;  // what acting on it moved
    Date when{};
    friend bool operator==(const LeftoversAnswer&, const LeftoversAnswer&) = default;

    // Any kind but `offered`: no offer names the app again.
    bool isFinal() const { return kind != LeftoversAnswerKind::offered; }
    // The reader's own answer (or one of an unknown kind): it settles the
    // folders it was about for every app that shares them.
    bool settlesFolders() const { return isFinal() && kind != LeftoversAnswerKind::foundGone; }
};

// The answers per departed app. An answer holds until the app is installed
// again under the same identity; a later answer never undoes a final one,
// and moving more files only adds to what was moved.
class LeftoversAnswerLedger {
public:
    bool answered(const std::string& key) const { return answers_.contains(key); }
    const LeftoversAnswer* find(const std::string& key) const;
    const std::map<std::string, LeftoversAnswer>& all() const { return answers_; }
    std::set<std::string> keys() const;
    // The keys whose answer is final: the apps no offer names again.
    std::set<std::string> settled() const;
    bool empty() const { return answers_.empty(); }

    // Records an answer; true when the ledger changed.
    bool record(const LeftoversAnswer& answer);
    // The apps installed again: their answers go. True when any went.
    bool forget(const std::set<std::string>& keys);

    // The keys of the answers whose app is present again: a present app at
    // the same path, or one with the same identifier (case aside).
    std::set<std::string> installedAgain(const std::vector<BundleOnDisk>& presence) const;

    // The stored form: a JSON array of objects, sorted by key.
    std::string encoded() const;
    // Nothing when the text is not a ledger this app wrote.
    static std::optional<LeftoversAnswerLedger> decoded(const std::string& text);
    // The old list of announced apps: each one answered.
    static LeftoversAnswerLedger fromAnnounced(const std::vector<std::string>& keys, Date when);

    friend bool operator==(const LeftoversAnswerLedger&, const LeftoversAnswerLedger&) = default;

private:
    std::map<std::string, LeftoversAnswer> answers_;
};

std::string_view rawName(LeftoversAnswerKind kind);

}  // namespace vantry
