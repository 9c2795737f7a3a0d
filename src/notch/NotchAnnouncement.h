#pragma once

#include "apps/LeftoversAnnouncing.h"
#include "apps/NotchLeftoversMove.h"
#include "apps/UninstallReview.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

// What the leftovers panel says: that removed apps are being looked at,
// an offer to move what they left (with how it would go), or the ask for
// Full Disk Access. Every case names its departed apps.
class NotchAnnouncement {
public:
    struct Looking {
        std::vector<LeftoversSubject> subjects;
        friend bool operator==(const Looking&, const Looking&) = default;
    };
    struct Offer {
        LeftoversOffer offer;
        DisposalPreference disposal = DisposalPreference::trash;
        friend bool operator==(const Offer&, const Offer&) = default;
    };
    struct Access {
        LeftoversAccessOffer offer;
        friend bool operator==(const Access&, const Access&) = default;
    };

    static NotchAnnouncement looking(std::vector<LeftoversSubject> subjects);
    // An offer is one value: its subjects are the apps the panel lists rows
    // for, each counting the bytes of its rows, and its headline is made
    // from them, so the headline, the list and the hold label agree.
    static NotchAnnouncement offer(LeftoversOffer offer, DisposalPreference disposal);
    static LeftoversOffer panelOffer(const LeftoversOffer& offer, DisposalPreference disposal);
    static NotchAnnouncement access(LeftoversAccessOffer offer);

    bool isLooking() const { return std::holds_alternative<Looking>(value_); }
    const Offer* asOffer() const { return std::get_if<Offer>(&value_); }
    const Access* asAccess() const { return std::get_if<Access>(&value_); }

    const std::vector<LeftoversSubject>& subjects() const;
    std::vector<std::string> subjectIDs() const;
    // False for an empty set and for an announcement without subjects.
    bool concernsAny(const std::set<std::string>& ids) const;
    // "looking", "offering" or "asking for access to every folder".
    std::string_view logLabel() const;

    friend bool operator==(const NotchAnnouncement&, const NotchAnnouncement&) = default;

private:
    explicit NotchAnnouncement(std::variant<Looking, Offer, Access> value) : value_(std::move(value)) {}
    std::variant<Looking, Offer, Access> value_;
};

// What the reader chose on the panel. Only `review` carries ids.
struct NotchOutcome {
    enum class Kind { review, openFullDiskAccess, skip, done };
    Kind kind = Kind::skip;
    std::vector<std::string> subjectIDs;

    static NotchOutcome review(std::vector<std::string> ids) { return {Kind::review, std::move(ids)}; }
    static NotchOutcome openFullDiskAccess() { return {Kind::openFullDiskAccess, {}}; }
    static NotchOutcome skip() { return {Kind::skip, {}}; }
    static NotchOutcome done() { return {Kind::done, {}}; }

    friend bool operator==(const NotchOutcome&, const NotchOutcome&) = default;
};

// Whether Do Not Disturb is on; nothing when it could not be read. A
// missing reading (no NotchReading at all) means reading it took too long.
struct NotchReading {
    std::optional<bool> inFocus;
    friend bool operator==(const NotchReading&, const NotchReading&) = default;
};

// The one line under the card once the reader has committed: the move
// under way (not settled), then its result (settled).
struct NotchTail {
    std::string line;
    std::optional<std::string> glyph;
    bool settled = false;
    friend bool operator==(const NotchTail&, const NotchTail&) = default;

    // "Deleting 12 MB…", or "Moving 12 MB to the Trash…" (also with no disposal).
    static NotchTail inProgress(std::int64_t bytes, std::optional<DisposalPreference> disposal);
    static std::string resultLine(const NotchLeftoversReceipt& receipt);
    // "checkmark" when files went, none was kept back and no app failed;
    // "exclamationmark.triangle" otherwise.
    static std::string resultGlyph(const NotchLeftoversReceipt& receipt);
    static NotchTail settledBy(const NotchLeftoversReceipt& receipt);
};

}  // namespace vantry
