#include "clean/services/CleanSelectionStore.h"

#include "clean/CleanReviewLayout.h"

#include <QtConcurrent/QtConcurrentRun>

#include <unordered_map>

namespace vantry {

namespace {

QString qid(const std::string& id) { return QString::fromStdString(id); }

CleanRowSelection makeRow(const CleanFinding& finding, const CleanSelection& selection) {
    std::string id = finding.id();
    const bool ticked = selection.isTicked(finding.target, id);
    return {std::move(id), CleanSelection::isSelectable(finding), ticked};
}

// A section by its target and, for big untouched files, its kind.
std::size_t sectionKey(CleanTarget target, std::optional<CleanFileKind> kind) {
    constexpr std::size_t kinds = RawNames<CleanFileKind>::names.size() + 1;
    return static_cast<std::size_t>(target) * kinds + (kind ? static_cast<std::size_t>(*kind) + 1 : 0);
}

CleanSectionSelection makeCard(const CleanReviewSection& section, const CleanSelection& selection) {
    auto summary = CleanTargetSelectionSummary::of(section.findings, selection);
    return {section.id, summary, summary.selectedCount > 0};
}

// Whether two lists hold the same tickable findings in the same order,
// compared in place rather than listed.
bool sameSelectable(const std::vector<CleanFinding>& a, const std::vector<CleanFinding>& b) {
    auto nextIn = [](const std::vector<CleanFinding>& list, std::size_t at) {
        while (at < list.size() && !CleanSelection::isSelectable(list[at])) ++at;
        return at;
    };
    std::size_t i = nextIn(a, 0);
    std::size_t j = nextIn(b, 0);
    for (; i < a.size() && j < b.size(); i = nextIn(a, i + 1), j = nextIn(b, j + 1)) {
        if (!(a[i] == b[j])) return false;
    }
    return i == a.size() && j == b.size();
}

}  // namespace

CleanSelectionStore::CleanSelectionStore(QObject* parent) : QObject(parent) {}

void CleanSelectionStore::apply(const std::optional<CleanScanSnapshot>& snapshot) {
    const std::vector<CleanFinding> none;
    const std::vector<CleanFinding>& given = snapshot ? snapshot->findings : none;
    const bool selectableChanged = !sameSelectable(given, findings_);
    findings_ = given;

    // The layout and the page's view of it only read the findings: a worker
    // makes them while this thread makes the rows, which need nothing of the
    // layout but where each section stands, filled in once both are done.
    struct Layout {
        std::vector<CleanReviewBand> all;
        std::vector<CleanReviewBand> visible;
    };
    QFuture<Layout> layout =
        QtConcurrent::run([&findings = findings_, lane = lane_, query = query_, order = order_, ascending = isAscending_] {
            Layout made;
            made.all = CleanReviewLayout::bands(findings);
            made.visible = CleanReviewLayout::visibleBands(made.all, lane, query, order, ascending);
            return made;
        });

    rowIndex_ = {};
    rows_ = {};
    cards_ = {};
    sectionIDs_ = {};
    findingsByCard_ = {};
    rowIndex_.reserve(findings_.size());
    sharedIDs_ = false;
    // Rows in scan order: a repeated id is the same target and path, so the
    // first of them is also the first its section lists.
    std::vector<std::size_t> rowSections;
    rowSections.reserve(findings_.size());
    for (const auto& finding : findings_) {
        if (addRow(makeRow(finding, selection), kNoSection, finding).second) {
            rowSections.push_back(sectionKey(finding.target, CleanReviewLayout::sectionKind(finding)));
        } else {
            sharedIDs_ = true;
        }
    }

    Layout made = layout.takeResult();
    allBands_ = std::move(made.all);
    std::unordered_map<std::size_t, std::size_t> places;
    for (std::size_t b = 0; b < allBands_.size(); ++b) {
        const auto& band = allBands_[b];
        for (std::size_t s = 0; s < band.sections.size(); ++s) {
            const auto& section = band.sections[s];
            places.emplace(sectionKey(section.target, section.kind), sectionIDs_.size());
            sectionIDs_.push_back(section.id);
            findingsByCard_.emplace(section.id, SectionPlace{b, s});
            cards_.emplace(section.id, makeCard(section, selection));
        }
    }
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        if (auto place = places.find(rowSections[at]); place != places.end()) rows_[at].section = place->second;
    }

    selectableFindings_.reset();
    if (selectableChanged) emit selectableFindingsChanged();
    setPreviewing(std::nullopt);
    setAboutSection(std::nullopt);
    emit loaded();
    recomputePlan();
    showBands(std::move(made.visible));
}

const std::vector<CleanFinding>& CleanSelectionStore::selectableFindings() const {
    if (!selectableFindings_) {
        std::vector<CleanFinding> selectable;
        for (const auto& finding : findings_) {
            if (CleanSelection::isSelectable(finding)) selectable.push_back(finding);
        }
        selectableFindings_ = std::move(selectable);
    }
    return *selectableFindings_;
}

const CleanReviewSection* CleanSelectionStore::sectionAt(const SectionPlace& place) const {
    if (place.band >= allBands_.size() || place.section >= allBands_[place.band].sections.size()) return nullptr;
    return &allBands_[place.band].sections[place.section];
}

std::pair<CleanSelectionStore::RowEntry&, bool> CleanSelectionStore::addRow(CleanRowSelection row, std::size_t section,
                                                                            const CleanFinding& finding) {
    auto& added = rows_.emplace_back(RowEntry{std::move(row), section, finding.target, finding.bytes});
    auto [place, inserted] = rowIndex_.emplace(added.row.id, rows_.size() - 1);
    if (!inserted) {
        // A second finding with the same id is the same item: keep the first.
        const std::size_t first = place->second;
        rows_.pop_back();
        return {rows_[first], false};
    }
    return {added, true};
}

CleanSelectionStore::RowEntry* CleanSelectionStore::entry(const std::string& findingID) {
    auto found = rowIndex_.find(findingID);
    return found == rowIndex_.end() ? nullptr : &rows_[found->second];
}

const CleanSelectionStore::RowEntry* CleanSelectionStore::entry(const std::string& findingID) const {
    auto found = rowIndex_.find(findingID);
    return found == rowIndex_.end() ? nullptr : &rows_[found->second];
}

const CleanRowSelection& CleanSelectionStore::row(const CleanFinding& finding) {
    if (auto* found = entry(finding.id())) return found->row;
    return addRow(makeRow(finding, selection), kNoSection, finding).first.row;
}

const CleanSectionSelection& CleanSelectionStore::card(const CleanReviewSection& section) {
    auto found = cards_.find(section.id);
    if (found != cards_.end()) return found->second;
    return cards_.emplace(section.id, makeCard(section, selection)).first->second;
}

const CleanRowSelection* CleanSelectionStore::rowWithID(const std::string& findingID) const {
    const auto* found = entry(findingID);
    return found ? &found->row : nullptr;
}

const CleanSectionSelection* CleanSelectionStore::cardWithID(const std::string& sectionID) const {
    auto found = cards_.find(sectionID);
    return found == cards_.end() ? nullptr : &found->second;
}

std::string CleanSelectionStore::cardOfRow(const std::string& findingID) const {
    const auto* found = entry(findingID);
    if (!found || found->section == kNoSection) return {};
    return sectionIDs_[found->section];
}

const std::vector<CleanFinding>* CleanSelectionStore::cardFindings(const std::string& sectionID) const {
    auto found = findingsByCard_.find(sectionID);
    if (found == findingsByCard_.end()) return nullptr;
    const auto* section = sectionAt(found->second);
    return section ? &section->findings : nullptr;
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
    if (auto* found = entry(id)) {
        found->row.isSelected = after;
        emit rowChanged(qid(id));
        if (found->section != kNoSection) {
            if (auto card = cards_.find(sectionIDs_[found->section]); card != cards_.end()) {
                auto summary = card->second.summary;
                summary.selectedCount += delta;
                summary.selectedBytes += delta * finding.bytes;
                setSummary(card->second, summary);
            }
        }
    }
    auto plan = plan_;
    plan.add(finding, delta);
    setPlan(plan);
}

void CleanSelectionStore::resync() {
    if (sharedIDs_) {
        resyncFindingByFinding();
        return;
    }
    // One pass over the rows, whose ids are made already: each row's tick,
    // and the card summaries and the plan summed on the way.
    std::vector<CleanTargetSelectionSummary> summaries(sectionIDs_.size());
    CleanPlan plan;
    std::vector<const RowEntry*> changed;
    std::size_t changes = 0;
    for (auto& entry : rows_) {
        const bool ticked = selection.isTicked(entry.target, entry.row.id);
        if (entry.row.isSelected != ticked) {
            entry.row.isSelected = ticked;
            if (++changes <= kRowSignalLimit) changed.push_back(&entry);
        }
        if (entry.section == kNoSection) continue;
        auto& summary = summaries[entry.section];
        summary.totalBytes += entry.bytes;
        if (tickClass(entry.target) == CleanTickClass::reportOnly) continue;
        ++summary.selectableCount;
        if (!ticked) continue;
        ++summary.selectedCount;
        summary.selectedBytes += entry.bytes;
        if (disposal(entry.target) == CleanDisposal::trash) {
            plan.trashBytes += entry.bytes;
        } else {
            plan.permanentBytes += entry.bytes;
        }
        ++plan.itemCount;
    }
    if (changes <= kRowSignalLimit) {
        for (const RowEntry* entry : changed) emit rowChanged(qid(entry->row.id));
    }
    if (changes > 0) emit ticksChanged();
    for (std::size_t index = 0; index < sectionIDs_.size(); ++index) {
        if (auto card = cards_.find(sectionIDs_[index]); card != cards_.end()) setSummary(card->second, summaries[index]);
    }
    setPlan(plan);
}

void CleanSelectionStore::resyncFindingByFinding() {
    bool any = false;
    for (const auto& finding : findings_) {
        auto* found = entry(finding.id());
        if (!found) continue;
        const bool ticked = selection.isTicked(finding);
        if (found->row.isSelected == ticked) continue;
        found->row.isSelected = ticked;
        any = true;
        emit rowChanged(qid(found->row.id));
    }
    if (any) emit ticksChanged();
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

void CleanSelectionStore::recomputePlan() {
    CleanPlan plan;
    for (const auto& finding : findings_) {
        if (selection.isTicked(finding)) plan.add(finding);
    }
    setPlan(plan);
}

void CleanSelectionStore::refreshBands() {
    showBands(CleanReviewLayout::visibleBands(allBands_, lane_, query_, order_, isAscending_));
}

void CleanSelectionStore::showBands(std::vector<CleanReviewBand> visible) {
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
