#pragma once

#include "apps/AppLedgerRecord.h"
#include "apps/LeftoversAnswers.h"
#include "apps/services/AppsServiceParts.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// The reader's answers about departed apps, kept in the defaults: read once
// at the start (the old list of announced apps read into them), written
// whenever one changes, each named by its desktop id and, while the
// installed list had it, the owner with its package.
class LeftoversAnswerBook {
public:
    // The old list of announced apps, read once into the answers.
    static constexpr const char* kSpokenLedgerKey = "vantry.leftovers.announced";
    static constexpr const char* kAnswersKey = "vantry.leftovers.answers";

    explicit LeftoversAnswerBook(AppsServiceParts& parts);

    void load();
    void persist();
    LeftoversAnswerLedger& ledger() { return answers_; }
    const LeftoversAnswerLedger& ledger() const { return answers_; }
    // The answers could not be read at the start; true only once.
    bool takeUnreadable() { return std::exchange(unreadable_, false); }
    // Offered before this start, as the stored answers say.
    std::set<std::string>& offeredEarlier() { return offeredEarlier_; }
    // Who installed a departed app, kept for its answer.
    void keepOwner(const std::string& key, std::string owner, std::optional<std::string> package);

    std::set<std::string> spoken() const;
    void setSpoken(std::set<std::string> kept);
    void record(const std::set<std::string>& keys, LeftoversAnswerKind kind, const std::vector<AppLedgerRecord>& records);
    // Read back: only what is no longer where it was counts as moved.
    void recordMoved(const std::map<std::string, std::vector<std::string>>& chosen,
                     const std::map<std::string, std::int64_t>& sizes);
    // The answer's identity: the desktop id and the owner with its package.
    void identify(LeftoversAnswer& answer) const;

private:
    AppsServiceParts& parts_;
    LeftoversAnswerLedger answers_;
    // Owner and package of departed apps, as the installed list had them.
    std::map<std::string, std::pair<std::string, std::optional<std::string>>> departedOwners_;
    bool unreadable_ = false;
    std::set<std::string> offeredEarlier_;
};

}  // namespace vantry
