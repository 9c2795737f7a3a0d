#include "clean/services/CleanSelectionStore.h"

#include "clean/CleanReviewLayout.h"

namespace vantry {

namespace {

QString qid(const std::string& id) { return QString::fromStdString(id); }

CleanRowSelection makeRow(const CleanFinding& finding, const CleanSelection& selection) {
    return {finding.id(), CleanSelection::isSelectable(finding), selection.isTicked(finding)};
}

CleanSectionSelection makeCard(const CleanReviewSection& section, const CleanSelection& selection) {
    auto summary = CleanTargetSelectionSummary::of(section.findings, selection);
    return {section.id, summary, summary.selectedCount > 0};
}

}  // namespace

CleanSelectionStore::CleanSelectionStore(QObject* parent) : QObject(parent) {}

void CleanSelectionStore::apply(const std::optional<CleanScanSnapshot>& snapshot) {
    findings_ = snapshot ? snapshot->findings : std::vector<CleanFinding>{};
    allBands_ = CleanReviewLayout::bands(findings_);

    std::vector<CleanFinding> selectable;
    for (const auto& finding : findings_) {
        if (CleanSelection::isSelectable(finding)) selectable.push_back(finding);
    }
    if (selectable != selectableFindings_) {
        selectableFindings_ = std::move(selectable);
        emit selectableFindingsChanged();
    }

    rows_ = {};
    cards_ = {};
    cardOfRow_ = {};
    findingsByCard_ = {};
    rows_.reserve(findings_.size());
    cardOfRow_.reserve(findings_.size());
    for (std::size_t b = 0; b < allBands_.size(); ++b) {
        const auto& band = allBands_[b];
        for (std::size_t s = 0; s < band.sections.size(); ++s) {
            const auto& section = band.sections[s];
            findingsByCard_.emplace(section.id, SectionPlace{b, s});
            cards_.emplace(section.id, makeCard(section, selection));
            for (const auto& finding : section.findings) {
                auto row = makeRow(finding, selection);
                cardOfRow_.emplace(row.id, section.id);
                std::string key = row.id;
                rows_.emplace(std::move(key), std::move(row));
            }
        }
    }
    setPreviewing(std::nullopt);
    setAboutSection(std::nullopt);
    emit loaded();
    recomputePlan();
    refreshBands();
}

const CleanReviewSection* CleanSelectionStore::sectionAt(const SectionPlace& place) const {
    if (place.band >= allBands_.size() || place.section >= allBands_[place.band].sections.size()) return nullptr;
    return &allBands_[place.band].sections[place.section];
}

const CleanRowSelection& CleanSelectionStore::row(const CleanFinding& finding) {
    auto id = finding.id();
    auto found = rows_.find(id);
    if (found != rows_.end()) return found->second;
    return rows_.emplace(id, makeRow(finding, selection)).first->second;
}

const CleanSectionSelection& CleanSelectionStore::card(const CleanReviewSection& section) {
    auto found = cards_.find(section.id);
    if (found != cards_.end()) return found->second;
    return cards_.emplace(section.id, makeCard(section, selection)).first->second;
}

const CleanRowSelection* CleanSelectionStore::rowWithID(const std::string& findingID) const {
    auto found = rows_.find(findingID);
    return found == rows_.end() ? nullptr : &found->second;
}

const CleanSectionSelection* CleanSelectionStore::cardWithID(const std::string& sectionID) const {
    auto found = cards_.find(sectionID);
    return found == cards_.end() ? nullptr : &found->second;
}

std::string CleanSelectionStore::cardOfRow(const std::string& findingID) const {
    auto found = cardOfRow_.find(findingID);
    return found == cardOfRow_.end() ? std::string() : found->second;
}

void CleanSelectionStore::setSummary(CleanSectionSelection& card, const CleanTargetSelectionSummary& summary) {
    const bool ready = summary.selectedCount > 0;
    if (card.summary == summary && card.isReady == ready) return;
    card.summary = summary;
    card.isReady = ready;
    emit cardChanged(qid(card.id));
}

void CleanSelectionStore::toggle(const CleanFinding& finding) {
    const bool before = selection.isTicked(finding);
    selection.toggle(finding);
    const bool after = selection.isTicked(finding);
    if (before == after) return;
    const int delta = after ? 1 : -1;
    const std::string id = finding.id();
    if (auto row = rows_.find(id); row != rows_.end()) {
        row->second.isSelected = after;
        emit rowChanged(qid(id));
    }
    if (auto owner = cardOfRow_.find(id); owner != cardOfRow_.end()) {
        if (auto card = cards_.find(owner->second); card != cards_.end()) {
            auto summary = card->second.summary;
            summary.selectedCount += delta;
            summary.selectedBytes += delta * finding.bytes;
            setSummary(card->second, summary);
        }
    }
    auto plan = plan_;
    plan.add(finding, delta);
    setPlan(plan);
}

void CleanSelectionStore::resync() {
    for (const auto& finding : findings_) {
        auto row = rows_.find(finding.id());
        if (row == rows_.end()) continue;
        const bool ticked = selection.isTicked(finding);
        if (row->second.isSelected == ticked) continue;
        row->second.isSelected = ticked;
        emit rowChanged(qid(row->first));
    }
    for (const auto& [id, place] : findingsByCard_) {
        auto card = cards_.find(id);
        const auto* section = sectionAt(place);
        if (card == cards_.end() || !section) continue;
        setSummary(card->second, CleanTargetSelectionSummary::of(section->findings, selection));
    }
    recomputePlan();
}

void CleanSelectionStore::setPlan(const CleanPlan& plan) {
    if (plan == plan_) return;
    plan_ = plan;
    emit planChanged();
}

void CleanSelectionStore::recomputePlan() { setPlan(CleanPlan::of(selection.tickedFindings(findings_))); }

void CleanSelectionStore::refreshBands() {
    auto visible = CleanReviewLayout::visibleBands(allBands_, lane_, query_, order_, isAscending_);
    if (visible == bands_) return;
    bands_ = std::move(visible);
    emit bandsChanged();
}

void CleanSelectionStore::setPreviewing(std::optional<CleanFinding> finding) {
    if (finding == previewing_) return;
    previewing_ = std::move(finding);
    emit previewingChanged();
}

void CleanSelectionStore::setAboutSection(std::optional<CleanReviewSection> section) {
    if (section == aboutSection_) return;
    aboutSection_ = std::move(section);
    emit aboutSectionChanged();
}

void CleanSelectionStore::setLane(CleanLaneScope lane) {
    if (lane == lane_) return;
    lane_ = lane;
    emit laneChanged();
    refreshBands();
}

void CleanSelectionStore::setQuery(std::string query) {
    if (query == query_) return;
    query_ = std::move(query);
    emit queryChanged();
    refreshBands();
}

bool CleanSelectionStore::hasQuery() const {
    return query_.find_first_not_of(" \t") != std::string::npos;
}

void CleanSelectionStore::setOrder(CleanRowOrder order) {
    if (order == order_) return;
    order_ = order;
    emit orderChanged();
    refreshBands();
}

void CleanSelectionStore::setAscending(bool ascending) {
    if (ascending == isAscending_) return;
    isAscending_ = ascending;
    emit ascendingChanged();
    refreshBands();
}

}  // namespace vantry
