#include "notch/NotchAnnouncement.h"

#include "apps/LeftoversOffers.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

NotchAnnouncement NotchAnnouncement::looking(std::vector<LeftoversSubject> subjects) {
    return NotchAnnouncement(Looking{std::move(subjects)});
}

LeftoversOffer NotchAnnouncement::panelOffer(const LeftoversOffer& offer, DisposalPreference disposal) {
    std::vector<LeftoversSubject> listed;
    for (const auto& subject : offer.subjects) {
        std::int64_t rows = 0;
        bool any = false;
        for (const auto& item : subject.items) {
            if (!item.isRemovable()) continue;
            rows += item.sizeBytes;
            any = true;
        }
        if (!any) continue;
        LeftoversSubject kept = subject;
        kept.bytes = rows;
        listed.push_back(std::move(kept));
    }
    // Nothing the panel could list: it speaks of the offer as made and
    // leads to the review.
    if (listed.empty()) return offer;
    LeftoversOffer made = LeftoversOffers::offer(listed, disposal == DisposalPreference::permanent);
    made.actionable = offer.actionable;
    return made;
}

NotchAnnouncement NotchAnnouncement::offer(LeftoversOffer offer, DisposalPreference disposal) {
    return NotchAnnouncement(Offer{panelOffer(offer, disposal), disposal});
}

NotchAnnouncement NotchAnnouncement::access(LeftoversAccessOffer offer) {
    return NotchAnnouncement(Access{std::move(offer)});
}

const std::vector<LeftoversSubject>& NotchAnnouncement::subjects() const {
    if (auto* looking = std::get_if<Looking>(&value_)) return looking->subjects;
    if (auto* offer = std::get_if<Offer>(&value_)) return offer->offer.subjects;
    return std::get<Access>(value_).offer.subjects;
}

std::vector<std::string> NotchAnnouncement::subjectIDs() const {
    std::vector<std::string> ids;
    for (const auto& subject : subjects()) ids.push_back(subject.id);
    return ids;
}

bool NotchAnnouncement::concernsAny(const std::set<std::string>& ids) const {
    return std::ranges::any_of(subjects(), [&](const LeftoversSubject& subject) { return ids.contains(subject.id); });
}

std::string_view NotchAnnouncement::logLabel() const {
    if (isLooking()) return "looking";
    if (asOffer()) return "offering";
    return "asking for access to every folder";
}

NotchTail NotchTail::inProgress(std::int64_t bytes, std::optional<DisposalPreference> disposal) {
    const std::string size = formatByteCount(bytes);
    NotchTail tail;
    tail.line = disposal == DisposalPreference::permanent ? "Deleting " + size + "\u2026"
                                                          : "Moving " + size + " to the Trash\u2026";
    return tail;
}

std::string NotchTail::resultLine(const NotchLeftoversReceipt& receipt) {
    if (receipt.goneFiles == 0)
        return receipt.neededBackgroundItem ? "Nothing moved \u2014 Vantry needs permission" : "Nothing moved";
    const std::string size = formatByteCount(receipt.goneBytes);
    const bool permanent = receipt.disposal == DisposalPreference::permanent;
    const std::int64_t kept = receipt.askedFiles - receipt.goneFiles;
    if (kept <= 0 && receipt.failedApps <= 0) return size + (permanent ? " deleted" : " is in the Trash");
    return size + (permanent ? " deleted \u00b7 " : " in the Trash \u00b7 ") + std::to_string(std::max<std::int64_t>(kept, 0)) +
           " kept back";
}

std::string NotchTail::resultGlyph(const NotchLeftoversReceipt& receipt) {
    const bool clean = receipt.goneFiles > 0 && receipt.askedFiles - receipt.goneFiles <= 0 && receipt.failedApps <= 0;
    return clean ? "checkmark" : "exclamationmark.triangle";
}

NotchTail NotchTail::settledBy(const NotchLeftoversReceipt& receipt) {
    return {resultLine(receipt), resultGlyph(receipt), true};
}

}  // namespace vantry
