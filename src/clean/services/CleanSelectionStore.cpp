#include "clean/services/CleanSelectionStore.h"

#include "clean/CleanReviewLayout.h"

#include <QtConcurrent/QtConcurrentRun>

#include <unordered_map>

namespace vantry {

namespace {

QString qid(const std::string& id) { return QString::fromStdString(id); }

CleanRowSelection makeRow(const CleanFinding& finding, const CleanSelection& selection) {
    std::string id = finding.id();
    const bool ticked = selection.isTicked(tickClass(finding), id);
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

CleanSelectionStore::Layout CleanSelectionStore::layOut(const std::vector<CleanFinding>& findings,
                                                        const CleanSelection& selection, const Controls& controls) {
    // The layout and the page's view of it only read the findings: a worker
    // makes them while this thread makes the rows, which need nothing of the
    // layout but where each section stands, filled in once both are done.
    struct Bands {
        std::vector<CleanReviewBand> all;
        std::vector<CleanReviewBand> visible;
    };
    QFuture<Bands> bands = QtConcurrent::run([&findings, &controls] {
        Bands made;
        made.all = CleanReviewLayout::bands(findings);
        made.visible = CleanReviewLayout::visibleBands(made.all, controls.lane, controls.query, controls.order,
                                                       controls.ascending);
        return made;
    });

    Layout laid;
    laid.rowIndex.reserve(findings.size());
    // Rows in scan order: a repeated id is the same target and path, so the
    // first of them is also the first its section lists.
    std::vector<std::size_t> rowSections;
    rowSections.reserve(findings.size());
    for (const auto& finding : findings) {
        CleanRowSelection row = makeRow(finding, selection);
        // The plan counts every ticked finding, a repeated one too.
        if (row.isSelected) laid.plan.add(finding);
        if (laid.addRow(std::move(row), kNoSection, finding).second) {
            rowSections.push_back(sectionKey(finding.target, CleanReviewLayout::sectionKind(finding)));
        } else {
            laid.sharedIDs = true;
        }
    }

    Bands made = bands.takeResult();
    laid.allBands = std::move(made.all);
    laid.visible = std::move(made.visible);
    std::unordered_map<std::size_t, std::size_t> places;
    for (std::size_t b = 0; b < laid.allBands.size(); ++b) {
        const auto& band = laid.allBands[b];
        for (std::size_t s = 0; s < band.sections.size(); ++s) {
            const auto& section = band.sections[s];
            places.emplace(sectionKey(section.target, section.kind), laid.sectionIDs.size());
            laid.sectionIDs.push_back(section.id);
            laid.findingsByCard.emplace(section.id, SectionPlace{b, s});
            laid.cards.emplace(section.id, makeCard(section, selection));
        }
    }
    for (std::size_t at = 0; at < laid.rows.size(); ++at) {
        if (auto place = places.find(rowSections[at]); place != places.end()) laid.rows[at].section = place->second;
    }
    return laid;
}

CleanSelectionStore::Prepared CleanSelectionStore::prepare(std::vector<CleanFinding> findings, LayoutInputs inputs) {
    Prepared prepared;
    const Controls controls{inputs.lane, inputs.query, inputs.order, inputs.ascending};
    prepared.layout_ = layOut(findings, inputs.selection, controls);
    prepared.findings_ = std::move(findings);
    prepared.inputs_ = std::move(inputs);
    return prepared;
}

void CleanSelectionStore::takeFindings(std::vector<CleanFinding> findings) {
    const bool selectableChanged = !sameSelectable(findings, findings_);
    findings_ = std::move(findings);
    selectableFindings_.reset();
    if (selectableChanged) emit selectableFindingsChanged();
    setPreviewing(std::nullopt);
    setAboutSection(std::nullopt);
}

void CleanSelectionStore::apply(const std::optional<CleanScanSnapshot>& snapshot) {
    takeFindings(snapshot ? snapshot->findings : std::vector<CleanFinding>{});
    laid_ = layOut(findings_, selection, controls());
    std::vector<CleanReviewBand> visible = std::move(laid_.visible);
    emit loaded();
    setPlan(laid_.plan);
    showBands(std::move(visible));
}

void CleanSelectionStore::load(Prepared prepared) {
    takeFindings(std::move(prepared.findings_));
    laid_ = std::move(prepared.layout_);
    std::vector<CleanReviewBand> visible = std::move(laid_.visible);
    emit loaded();
    if (selection == prepared.inputs_.selection) {
        setPlan(laid_.plan);
    } else {
        resync();
    }
    const LayoutInputs& then = prepared.inputs_;
    if (controls() == Controls{then.lane, then.query, then.order, then.ascending}) {
        showBands(std::move(visible));
    } else {
        refreshBands();
    }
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
    const auto& bands = laid_.allBands;
    if (place.band >= bands.size() || place.section >= bands[place.band].sections.size()) return nullptr;
    return &bands[place.band].sections[place.section];
}

std::pair<CleanSelectionStore::RowEntry&, bool> CleanSelectionStore::Layout::addRow(CleanRowSelection row,
                                                                                    std::size_t section,
                                                                                    const CleanFinding& finding) {
    auto& added =
        rows.emplace_back(RowEntry{std::move(row), section, finding.target, finding.bytes, tickClass(finding), laneOf(finding)});
    auto [place, inserted] = rowIndex.emplace(added.row.id, rows.size() - 1);
    if (!inserted) {
        // A second finding with the same id is the same item: keep the first.
        const std::size_t first = place->second;
        rows.pop_back();
        return {rows[first], false};
    }
    return {added, true};
}

CleanSelectionStore::RowEntry* CleanSelectionStore::entry(const std::string& findingID) {
    auto found = laid_.rowIndex.find(findingID);
    return found == laid_.rowIndex.end() ? nullptr : &laid_.rows[found->second];
}

const CleanSelectionStore::RowEntry* CleanSelectionStore::entry(const std::string& findingID) const {
    auto found = laid_.rowIndex.find(findingID);
    return found == laid_.rowIndex.end() ? nullptr : &laid_.rows[found->second];
}

const CleanRowSelection& CleanSelectionStore::row(const CleanFinding& finding) {
    if (auto* found = entry(finding.id())) return found->row;
    return laid_.addRow(makeRow(finding, selection), kNoSection, finding).first.row;
}

const CleanSectionSelection& CleanSelectionStore::card(const CleanReviewSection& section) {
    auto found = laid_.cards.find(section.id);
    if (found != laid_.cards.end()) return found->second;
    return laid_.cards.emplace(section.id, makeCard(section, selection)).first->second;
}

const CleanRowSelection* CleanSelectionStore::rowWithID(const std::string& findingID) const {
    const auto* found = entry(findingID);
    return found ? &found->row : nullptr;
}

const CleanSectionSelection* CleanSelectionStore::cardWithID(const std::string& sectionID) const {
    auto found = laid_.cards.find(sectionID);
    return found == laid_.cards.end() ? nullptr : &found->second;
}

std::string CleanSelectionStore::cardOfRow(const std::string& findingID) const {
    const auto* found = entry(findingID);
    if (!found || found->section == kNoSection) return {};
    return laid_.sectionIDs[found->section];
}

const std::vector<CleanFinding>* CleanSelectionStore::cardFindings(const std::string& sectionID) const {
    auto found = laid_.findingsByCard.find(sectionID);
    if (found == laid_.findingsByCard.end()) return nullptr;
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
            if (auto card = laid_.cards.find(laid_.sectionIDs[found->section]); card != laid_.cards.end()) {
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
    if (laid_.sharedIDs) {
        resyncFindingByFinding();
        return;
    }
    // One pass over the rows, whose ids are made already: each row's tick,
    // and the card summaries and the plan summed on the way.
    std::vector<CleanTargetSelectionSummary> summaries(laid_.sectionIDs.size());
    CleanPlan plan;
    std::vector<const RowEntry*> changed;
    std::size_t changes = 0;
    for (auto& entry : laid_.rows) {
        const bool ticked = selection.isTicked(entry.tick, entry.row.id);
        if (entry.row.isSelected != ticked) {
            entry.row.isSelected = ticked;
            if (++changes <= kRowSignalLimit) changed.push_back(&entry);
        }
        if (entry.section == kNoSection) continue;
        auto& summary = summaries[entry.section];
        summary.totalBytes += entry.bytes;
        if (entry.tick == CleanTickClass::reportOnly) continue;
        ++summary.selectableCount;
        if (!ticked) continue;
        ++summary.selectedCount;
        summary.selectedBytes += entry.bytes;
        if (entry.lane == CleanDisposal::trash) {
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
    for (std::size_t index = 0; index < laid_.sectionIDs.size(); ++index) {
        auto card = laid_.cards.find(laid_.sectionIDs[index]);
        if (card != laid_.cards.end()) setSummary(card->second, summaries[index]);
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
    for (const auto& [id, place] : laid_.findingsByCard) {
        auto card = laid_.cards.find(id);
        const auto* section = sectionAt(place);
        if (card == laid_.cards.end() || !section) continue;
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
    showBands(CleanReviewLayout::visibleBands(laid_.allBands, lane_, query_, order_, isAscending_));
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
