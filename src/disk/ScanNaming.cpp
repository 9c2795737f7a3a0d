#include "disk/ScanNaming.h"

#include "disk/ScanAttribute.h"
#include "disk/ScanComparator.h"
#include "disk/ScanValue.h"

namespace vantry {

namespace {

using A = ScanAttribute;
using C = ScanComparator;

}  // namespace

std::optional<std::string> adjustLabel(const Criterion& criterion) {
    const auto [attribute, comparator] = std::pair(criterion.attribute, criterion.comparator);
    if (attribute == A::size && comparator == C::over) return "Bigger than";
    if (attribute == A::size && comparator == C::under) return "Smaller than";
    if (attribute == A::lastOpened && comparator == C::before) return "Not opened in";
    if (attribute == A::lastOpened && comparator == C::after) return "Opened in the last";
    if (attribute == A::timesOpened && comparator == C::over) return "Opened more than";
    if (attribute == A::timesOpened && comparator == C::under) return "Opened fewer than";
    return std::nullopt;
}

std::optional<std::string> shortName(const Criterion& criterion, const KindTitles& kindTitles) {
    const auto [attribute, comparator] = std::pair(criterion.attribute, criterion.comparator);
    switch (attribute) {
        case A::size:
            if (comparator == C::over) return "Big files";
            if (comparator == C::under) return "Small files";
            break;
        case A::lastOpened:
            if (comparator == C::before) return "Not opened in a while";
            if (comparator == C::after) return "Opened recently";
            if (comparator == C::ever) return "Opened at some point";
            if (comparator == C::never) return "Never opened";
            break;
        case A::timesOpened:
            if (comparator == C::over) return "Opened often";
            if (comparator == C::under) return "Barely opened";
            break;
        case A::kind:
            if (comparator == C::matches) {
                const std::string* kind = criterion.value.asKind();
                if (!kind || kind->empty()) return std::nullopt;
                if (auto found = kindTitles.find(*kind); found != kindTitles.end()) return found->second;
            }
            break;
        case A::name:
            if (comparator == C::contains) {
                const std::string* text = criterion.value.asText();
                if (text && !text->empty()) return "Named \u201C" + *text + "\u201D";
            }
            break;
        case A::whereItLives:
            if (comparator == C::matches) {
                if (auto place = criterion.value.asPlace()) return title(*place);
            }
            break;
        case A::alreadyUsedToInstall:
            if (comparator == C::holds) return "Installers already used";
            break;
        case A::copyInICloud:
            if (comparator == C::holds) return "Also in iCloud";
            break;
    }
    return std::nullopt;
}

std::string suggestedName(const std::vector<Criterion>& criteria, const std::vector<DiskCategoryID>& places,
                          const KindTitles& kindTitles) {
    if (criteria.empty()) return places.size() == 1 ? title(places.front()) : "Everything on this computer";
    std::vector<std::string> names;
    for (const auto& criterion : criteria)
        if (auto name = shortName(criterion, kindTitles)) names.push_back(std::move(*name));
    std::string name;
    if (names.size() == 1) name = names[0];
    else if (names.size() == 2) name = names[0] + " \u00B7 " + names[1];
    else if (names.size() > 2) name = names[0] + " \u00B7 " + names[1] + " \u00B7 \u2026";
    else {
        const Criterion& first = criteria.front();
        name = label(first.attribute);
        const std::string* kind = first.value.asKind();
        const bool unknownKind = kind && (kindTitles.empty() || !kindTitles.contains(*kind));
        if (!unknownKind) {
            name += " " + label(first.comparator);
            if (takesValue(first.comparator)) name += " " + ScanValue::text(first.value);
        }
    }
    if (places.size() == 1) name += " in " + title(places.front());
    return name;
}

}  // namespace vantry
