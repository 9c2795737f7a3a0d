/*
 * Turns scan rules into English wording. shortName gives one rule a fixed phrase or nothing;
 * suggestedName gathers those phrases for a whole scan and, when it gets none, spells out the
 * first rule from its labels. Both look kind ids up in the map that kindTitles builds from a
 * pool's kinds. adjustLabel stands apart: it words only the pairings whose value follows the
 * phrase.
 */
#include "disk/ScanNaming.h"

#include "disk/ScanAttribute.h"
#include "disk/ScanComparator.h"
#include "disk/ScanValue.h"

namespace vantry {

// `before` reads as "Not opened in" because an age counts back from now: with 30 days, last opened
// before the cutoff means not opened in those 30 days.
std::optional<std::string> adjustLabel(const Criterion& criterion) {
    const auto [attribute, comparator] = std::pair(criterion.attribute, criterion.comparator);
    if (attribute == ScanAttribute::size && comparator == ScanComparator::over) return "Bigger than";
    if (attribute == ScanAttribute::size && comparator == ScanComparator::under) return "Smaller than";
    if (attribute == ScanAttribute::lastOpened && comparator == ScanComparator::before) return "Not opened in";
    if (attribute == ScanAttribute::lastOpened && comparator == ScanComparator::after) return "Opened in the last";
    if (attribute == ScanAttribute::timesOpened && comparator == ScanComparator::over) return "Opened more than";
    if (attribute == ScanAttribute::timesOpened && comparator == ScanComparator::under) return "Opened fewer than";
    return std::nullopt;
}

namespace ScanNaming {

// Each `break` leads to the final nullopt, so an unlisted comparator or a missing value gives no
// name rather than a wrong one.
std::optional<std::string> shortName(const Criterion& criterion, const KindTitles& kindTitles) {
    using enum ScanAttribute;
    using enum ScanComparator;
    const ScanComparator comparator = criterion.comparator;
    switch (criterion.attribute) {
        case size:
            if (comparator == over) return "Big files";
            if (comparator == under) return "Small files";
            break;
        case lastOpened:
            if (comparator == before) return "Not opened in a while";
            if (comparator == after) return "Opened recently";
            if (comparator == ever) return "Opened at some point";
            if (comparator == never) return "Never opened";
            break;
        case timesOpened:
            if (comparator == over) return "Opened often";
            if (comparator == under) return "Barely opened";
            break;
        case kind:
            if (comparator == matches) {
                const std::string* id = criterion.value.asKind();
                if (id == nullptr || id->empty()) break;
                if (auto found = kindTitles.find(*id); found != kindTitles.end()) return found->second;
            }
            break;
        case name:
            if (comparator == contains) {
                const std::string* text = criterion.value.asText();
                if (text != nullptr && !text->empty()) return "Named \u201c" + *text + "\u201d";
            }
            break;
        case whereItLives:
            if (comparator == matches) {
                if (auto place = criterion.value.asPlace()) return title(*place);
            }
            break;
        case alreadyUsedToInstall:
            if (comparator == holds) return "Installers already used";
            break;
        case copyInICloud:
            if (comparator == holds) return "Also in the cloud";
            break;
    }
    return std::nullopt;
}

std::string suggestedName(const std::vector<Criterion>& criteria, const std::vector<DiskCategoryID>& places,
                          const KindTitles& kindTitles) {
    // Two or more places without rules also get the general name. Returning here guarantees that
    // criteria.front() exists further down.
    if (criteria.empty()) return places.size() == 1 ? title(places.front()) : "Everything on this computer";

    std::vector<std::string> phrases;
    for (const auto& criterion : criteria) {
        // Rules without a short name are skipped, so the branches below count phrases, not rules:
        // three rules of which two have names give two phrases and no ellipsis.
        if (auto phrase = shortName(criterion, kindTitles)) phrases.push_back(std::move(*phrase));
    }
    std::string name;
    if (phrases.size() == 1) {
        name = phrases.front();
    } else if (phrases.size() >= 2) {
        name = phrases[0] + " \u00b7 " + phrases[1];
        if (phrases.size() > 2) name += " \u00b7 \u2026";
    } else {
        const Criterion& first = criteria.front();
        name = label(first.attribute);
        const std::string* kindID = first.value.asKind();
        // True only for a kind value whose id has no title. The name then stops at the attribute's
        // label, leaving out comparator and value.
        const bool unknownKind = kindID != nullptr && !kindTitles.contains(*kindID);
        if (!unknownKind) {
            name += " " + label(first.comparator);
            if (takesValue(first.comparator)) name += " " + ScanValue::text(first.value);
        }
    }
    // Reached only when there are rules: "Big files" with one place becomes "Big files in" and its
    // title. With several places none is mentioned.
    if (places.size() == 1) name += " in " + title(places.front());
    return name;
}

KindTitles kindTitles(const FileKinds& kinds) {
    KindTitles titles;
    for (const auto& [path, kind] : kinds) titles.try_emplace(kind.id, kind.title);
    return titles;
}

}  // namespace ScanNaming

}  // namespace vantry
