#include "words/DiskSentences.h"

#include "words/CatalogueCases.h"
#include "clean/CleanDetecting.h"
#include "clean/CleanFailureReason.h"
#include "clean/CleanWording.h"
#include "clean/RemovalWording.h"
#include "disk/AllFilesBands.h"
#include "disk/DiskFileRowText.h"
#include "disk/DiskRule.h"
#include "disk/DiskUrgency.h"
#include "disk/DiskWording.h"
#include "disk/QuickLookWording.h"
#include "disk/ScanNaming.h"
#include "disk/ScanRail.h"
#include "disk/SystemDataItem.h"
#include "disk/TrashEmptyReport.h"
#include "disk/VersionComparison.h"
#include "disk/VolumePickerWording.h"
#include "disk/views/DiskAllFilesView.h"
#include "disk/views/DiskScanRail.h"
#include "disk/views/DiskSearchTokens.h"
#include "files/DeletionGuard.h"
#include "helper/PrivilegedRemovalReport.h"
#include "model/DiskCategoryID.h"
#include "ui/ArchivePeek.h"

namespace vantry::words {

Sentences cleanWords() {
    Sentences out;
    eachCase<CleanTarget>(out, [](CleanTarget t) { return plainTitle(t); });
    eachCase<CleanTarget>(out, [](CleanTarget t) { return plainExplanation(t); });
    eachCase<CleanTarget>(out, [](CleanTarget t) { return plainConsequence(t); });
    eachCase<CleanGroup>(out, [](CleanGroup g) { return title(g); });
    eachCase<CleanGroup>(out, [](CleanGroup g) { return detail(g); });
    eachCase<CleanDisposal>(out, [](CleanDisposal d) { return title(d); });
    eachCase<CleanDisposal>(out, [](CleanDisposal d) { return explanation(d); });
    eachCase<CleanDisposal>(out, [](CleanDisposal d) { return putBackNote(d); });
    eachCase<CleanEvidence::Case>(out, [](CleanEvidence::Case c) {
        CleanEvidence evidence = CleanEvidence::of(c);
        evidence.appName = "Reader";
        evidence.days = 40;
        return plainReason(evidence);
    });
    eachCase<CleanFileKind>(out, [](CleanFileKind k) { return plainTitle(k); });
    eachCase<CleanFileKind>(out, [](CleanFileKind k) { return plainExplanation(k); });
    out.push_back(CleanPhrases::partlyRead());
    out.push_back(CleanPhrases::userReviewTitle());
    out.push_back(CleanPhrases::userReviewDetail());
    return out;
}

Sentences cleanFailures() {
    Sentences out;
    eachCase<CleanFailureReason>(out, [](CleanFailureReason r) { return explanation(r); });
    return out;
}

Sentences diskWords() {
    Sentences out{RemovalWording::quietCacheReason(),         DiskWording::rebuiltFoldersReason(),
                  DiskWording::rebuiltFoldersExplanation(),   DiskWording::systemCachesTitle(),
                  DiskWording::quietCachesTitle(),            DiskWording::liveCachesTitle(),
                  DiskWording::cacheQuietDaysLabel(),         RemovalWording::copyElsewhereTitle(),
                  RemovalWording::copyElsewhereExplanation(), DiskWording::neverOpenedReason(),
                  DiskWording::neverOpenedExplanation(),      DiskWording::noOpeningRecorded()};
    eachCase<DiskCategoryID>(out, [](DiskCategoryID c) { return title(c); });
    eachCase<EvidenceKind>(out, [](EvidenceKind e) { return evidenceReason(e); });
    eachCase<EvidenceKind>(out, [](EvidenceKind e) { return evidenceExplanation(e); });
    {
        CategoryFile onlyCopy;
        onlyCopy.candidate.path = "/x";
        onlyCopy.concern = NeedsYouReason::onlyCopyOnThisMac;
        const DiskFileRow row = categoryRow(onlyCopy);
        out.push_back(*row.reason());
        out.push_back(*row.explanation());
    }
    eachCase<SystemDataItem>(out, [](SystemDataItem i) { return title(i); });
    eachCase<SystemDataItem>(out, [](SystemDataItem i) { return explanation(i); });
    for (DiskUrgency urgency : {DiskUrgency::low, DiskUrgency::critical}) {
        out.push_back(title(urgency));
        out.push_back(explanation(urgency));
        out.push_back(explanation(urgency, 1'400'000'000, 900'000'000));
    }
    for (const DiskRule& rule : DiskRule::catalog()) {
        out.push_back(rule.label);
        out.push_back(rule.why);
    }
    for (std::int64_t freed : {std::int64_t{0}, std::int64_t{3'000'000'000}}) {
        for (int left : {1, 4}) {
            for (auto [refused, notApproved] : {std::pair{true, false}, {false, true}, {false, false}}) {
                out.push_back(TrashEmptyReport::partialWording(freed, left, refused, notApproved));
            }
        }
    }
    // The walk through files one by one.
    for (auto mark : {QuickLookElsewhere::anotherCopyExists, QuickLookElsewhere::noOtherCopyFound}) {
        out.push_back(QuickLookWording::elsewhereNote(mark));
    }
    for (auto verdict : {FileReviewWalk::Verdict::kept, FileReviewWalk::Verdict::added}) {
        out.push_back(QuickLookWording::verdictActionName(verdict));
        out.push_back(QuickLookWording::announcement(verdict, "a.pdf", 3, 1'200));
    }
    out.push_back(QuickLookWording::refusedAnnouncement("a.pdf"));
    out.push_back(QuickLookWording::traySummary({}));
    out.push_back(QuickLookWording::previewLabel(std::nullopt));
    out.push_back(QuickLookWording::reviewTitle(2));
    for (auto refusal : {ArchivePeek::Refusal::wouldHaveToMount, ArchivePeek::Refusal::unreadable}) {
        out.push_back(QuickLookWording::insideRefusalMessage(refusal).value_or(""));
    }
    return out;
}

Sentences diskDocumentWords() {
    Sentences out;
    for (VersionVerdict verdict : {VersionVerdict::identical, VersionVerdict::differentSize,
                                   VersionVerdict::differentContent, VersionVerdict::unmeasured}) {
        out.push_back(headline(verdict));
        out.push_back(difference(verdict));
    }
    const FileCandidate a{.path = "/d/a v1.txt", .name = "a v1.txt", .bytes = 1};
    const FileCandidate b{.path = "/d/a v2.txt", .name = "a v2.txt", .bytes = 1};
    const FileCandidate c{.path = "/d/a v3.txt", .name = "a v3.txt", .bytes = 2};
    for (const DocumentDigests& digests : {DocumentDigests{}, DocumentDigests{{a.path, "x"}, {b.path, "x"}}}) {
        out.push_back(copiesSummary({a, b, c}, digests));
        out.push_back(copiesAdvice({a, b, c}, digests));
        out.push_back(copiesAdvice({a, b}, digests));
        out.push_back(readStatusLine(a.path, digests));
    }
    eachCase<DiskRecovery>(out, [](DiskRecovery r) { return recoveryTitle(r); });
    for (DiskAllLens lens : allCases<DiskAllLens>()) {
        const DiskFileRow row = allFilesRow(CategoryFile{a, std::nullopt, std::nullopt}, lens, "/h");
        if (row.reason()) out.push_back(*row.reason());
        if (row.explanation()) out.push_back(*row.explanation());
    }
    // The all-files page and its rail.
    for (bool poolIsEmpty : {true, false}) {
        for (DiskAllLens lens : allCases<DiskAllLens>()) {
            const auto wording = DiskAllFilesView::emptyWording(poolIsEmpty, lens);
            out.push_back(wording.title.toStdString());
            out.push_back(wording.description.toStdString());
        }
    }
    eachCase<DiskAllGrouping>(out, [](DiskAllGrouping g) { return DiskAllFilesView::groupingTitle(g).toStdString(); });
    eachCase<ScanRailSectionID>(out, [](ScanRailSectionID id) { return title(id); });
    for (const auto& scan : ScanRailSection::everyScan(ScanRailSection::rail({}, {}, {}, kAllFilesYearSeconds))) {
        out.push_back(scan.name);
        out.push_back(DiskSearchTokens::tokenAccessibleName(scan.name).toStdString());
    }
    for (const auto& count : {std::optional<ScanCount>{}, std::optional<ScanCount>{{1, 0}},
                              std::optional<ScanCount>{{12, 4'000}}})
        if (auto wording = DiskScanRail::tallyWording(count)) out.push_back(*wording);
    const KindTitles kinds{{"application/pdf", "PDF document"}};
    for (ScanAttribute attribute : allCases<ScanAttribute>()) {
        for (ScanComparator comparator : comparators(attribute)) {
            const Criterion rule{UUID::random(), attribute, comparator, defaultValue(attribute)};
            if (auto label = adjustLabel(rule)) out.push_back(*label);
            if (auto name = ScanNaming::shortName(rule, kinds)) out.push_back(*name);
            out.push_back(ScanNaming::suggestedName({rule}, {DiskCategoryID::downloads}, kinds));
        }
    }
    out.push_back(ScanNaming::suggestedName({}, {}, kinds));
    return out;
}

// Every name the new-scan sheet may propose for one rule, with and without a place.
Sentences scanNamingWords() {
    Sentences out{ScanNaming::suggestedName({}, {}, {})};
    for (ScanAttribute attribute : allCases<ScanAttribute>()) {
        for (ScanComparator comparator : comparators(attribute)) {
            const Criterion rule{UUID::random(), attribute, comparator, defaultValue(attribute).fitted(attribute, comparator)};
            out.push_back(ScanNaming::suggestedName({rule}, {}, {}));
            out.push_back(ScanNaming::suggestedName({rule, rule}, {DiskCategoryID::downloads}, {}));
        }
    }
    return out;
}

Sentences diskPickerWords() {
    using namespace VolumePickerWording;
    const Date now = std::chrono::system_clock::now();
    DiskVolume refused;
    refused.name = "Share";
    refused.stance = VolumeStance::refused("On the network. Vantry can't tell when these files were last opened.");
    DiskVolume stick;
    stick.name = "Stick";
    return {heading(1, std::nullopt),
            heading(3, std::string("Stick")),
            subheading(1),
            subheading(3),
            actionLabel(std::string("Stick"), true),
            actionLabel(std::string("Stick"), false),
            reassurance(now - std::chrono::hours(30), now),
            scanAgain(),
            availableLine(1'000'000),
            capacityLine(1'000'000),
            ejectTitle(),
            ejectLabel(stick),
            selectedLabel(),
            tileAccessibilityLabel(refused),
            tileAccessibilityLabel(stick),
            workingTitle(std::nullopt),
            filesMeasured(2)};
}

Sentences removalWords() {
    Sentences out;
    for (auto reason : allCases<PrivilegedRemovalReport::HoldBack>()) {
        for (int count : {1, 3}) {
            PrivilegedRemovalReport report;
            for (int index = 0; index < count; ++index) report.heldBack["/held/" + std::to_string(index)] = reason;
            out.push_back(report.summary().value_or(""));
        }
    }
    using Kind = DeletionGuard::Refusal::Kind;
    for (const Kind& kind : {Kind::topLevelOfDisk(), Kind::topOfMountedDisk(), Kind::folderMacOSExpects(),
                             Kind::insideProtected("Documents"), Kind::outsideCleanupScope()}) {
        out.push_back(DeletionGuard::Refusal{"/somewhere", kind}.reason());
    }
    return out;
}

}  // namespace vantry::words
