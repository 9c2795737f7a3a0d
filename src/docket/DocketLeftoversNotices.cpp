#include "docket/DocketLeftoversNotices.h"

#include "base/CountWording.h"
#include "ui/ValueFormatting.h"

namespace vantry {

namespace {

DocketTask common(const std::vector<LeftoversSubject>& subjects, const char* id) {
    DocketTask task;
    task.kind = DocketTaskKind::leftovers;
    task.id = id;
    task.irreversible = false;
    task.hero.archetype = subjects.size() == 1 ? DocketArchetype::culprit : DocketArchetype::roster;
    if (subjects.size() != 1) task.hero.count = static_cast<int>(subjects.size());
    for (std::size_t index = 0; index < subjects.size() && index < 3; ++index)
        task.artwork.push_back(WidgetArtworkRef::remembered(subjects[index].id));
    task.muteLabel = "Never offer this";
    for (const auto& subject : subjects) task.evidence.push_back({subject.id, subject.name, std::nullopt, std::nullopt});
    return task;
}

}  // namespace

namespace DocketLeftoversNotices {

DocketTask looking(const std::vector<LeftoversSubject>& subjects) {
    DocketTask task = common(subjects, "leftovers.looking");
    const bool one = subjects.size() == 1;
    task.lede = one ? subjects.front().name + " was uninstalled"
                    : capitalizingFirstLetter(spelledCount(static_cast<std::int64_t>(subjects.size())) +
                                              " apps were uninstalled");
    if (one) task.ledeEmphasis = {subjects.front().name};
    task.glyph = "internaldrive";
    task.running = "Looking for what was left behind\u2026";
    task.verb = *task.running;
    return task;
}

DocketTask offer(const LeftoversOffer& offer, DisposalPreference) {
    DocketTask task = common(offer.subjects, "leftovers.offer");
    const bool one = offer.subjects.size() == 1;
    const std::string size = formatByteCount(offer.foundBytes);
    task.lede = offer.title;
    task.ledeEmphasis = one ? std::vector<std::string>{offer.subjects.front().name, size} : std::vector<std::string>{size};
    task.note = offer.body;
    task.glyph = "internaldrive";
    task.verb = one ? "See what " + offer.subjects.front().name + " left" : "See what stayed";
    return task;
}

DocketTask access(const LeftoversAccessOffer& offer) {
    DocketTask task = common(offer.subjects, "leftovers.access");
    const bool one = offer.subjects.size() == 1;
    task.lede = offer.title;
    if (one) task.ledeEmphasis = {offer.subjects.front().name};
    task.note = offer.body;
    task.glyph = "eye";
    task.verb = offer.actLabel;
    if (one) task.muteLabel = "Never mention " + offer.subjects.front().name;
    return task;
}

}  // namespace DocketLeftoversNotices

}  // namespace vantry
