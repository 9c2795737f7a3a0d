/*
 * Pins down the values of the checkup model: how they order, compare and hash, how they turn into
 * JSON and back, and which lists a report derives from its results. Decoding failures go through
 * one helper that turns a thrown JSON exception into text, so a test can tell a wrong number of
 * keys from some other fault. Reports are put together from small results and omissions made by
 * the fixture helpers. The last test feeds an inconsistent report to the reconciliation and
 * compares its messages word for word. The tests share no changing state and can run in whatever
 * order.
 */
#include "CheckupFixtures.h"

#include "checkup/AccessTier.h"
#include "checkup/Check.h"
#include "checkup/CheckupReport.h"
#include "checkup/CheckupVerdict.h"
#include "checkup/ReportReconciliation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantry {
namespace checkupModelTest {
namespace {

using nlohmann::json;
using test::omissionOf;
using test::resultOf;

// The tests search for this phrase and do not compare whole messages, because nlohmann puts its
// own prefix with the exception name and number in front of the text.
constexpr const char* kCountError = "Invalid number of keys found, expected one.";

// What decoding `text` as T throws, or "" when it decodes.
template <class T>
std::string decodeError(const std::string& text) {
    // Parsing and conversion share the try block, and both throw types derived from
    // json::exception. A typing slip in a test's JSON therefore also comes back as an error, so
    // the text must be well formed for a check on a non-empty message to mean anything.
    try {
        (void)json::parse(text).get<T>();
    } catch (const json::exception& error) {
        // The library's messages carry a prefix and so are not empty, which leaves "" free to mean
        // that decoding worked.
        return error.what();
    }
    return {};
}

bool mentionsCountError(const std::string& what) { return what.find(kCountError) != std::string::npos; }

TEST(CheckVocabularyTest, TiersOrderAndTheirKeyedForm) {
    // The order is part of the contract: unprivileged < fullDiskAccess < privilegedHelper, so
    // reordering the tiers breaks these two lines.
    EXPECT_LT(AccessTier::unprivileged, AccessTier::fullDiskAccess);
    EXPECT_LT(AccessTier::fullDiskAccess, AccessTier::privilegedHelper);
    EXPECT_EQ(json(AccessTier::fullDiskAccess).dump(), R"({"fullDiskAccess":{}})");
    // Only known keys count towards the one that is expected: "other" is passed over here.
    EXPECT_EQ(json::parse(R"({"privilegedHelper":{},"other":1})").get<AccessTier>(), AccessTier::privilegedHelper);
    // The three ways to miss exactly one known key: no key at all, two known ones, and a single
    // key that names no tier and so counts as zero.
    for (const char* bad : {"{}", R"({"unprivileged":{},"fullDiskAccess":{}})", R"({"admin":{}})"})
        EXPECT_TRUE(mentionsCountError(decodeError<AccessTier>(bad))) << bad;

    // An id is written as a bare JSON string, not as an object with a member.
    CheckID id{"storage.free"};
    EXPECT_EQ(json(id).dump(), R"("storage.free")");
    EXPECT_EQ(json::parse(R"("storage.free")").get<CheckID>(), id);
    // Hashes a second, separately built id, since equal ids must hash alike to be found again in
    // an unordered container.
    EXPECT_EQ(std::hash<CheckID>()(id), std::hash<CheckID>()(CheckID{"storage.free"}));
}

class PlainCheck final : public Check {
public:
    // Leaves appliesTo alone, so the test below reaches the default of the base class.
    PlainCheck() : Check(CheckID{"x.plain"}, CheckCategory::storage, "Plain", AccessTier::unprivileged) {}
    ProbeResult probe(const ProbeContext&) const override { return CheckOutcome::needsHistory(); }
};

TEST(CheckVocabularyTest, DefaultApplicabilityAndOutcomeEquality) {
    // The barest machine the profile can describe, with each flag false and the number zero. The
    // default must accept even this one.
    MachineProfile bare{"unknown", MachineProfile::Architecture::intel, false, false, false, false, false, 0};
    EXPECT_TRUE(PlainCheck().appliesTo(bare));

    Reading reading{"Hosts file", "Clean", "Nothing redirected.", Reading::ValueKind::state, std::nullopt};
    // The two verdicts differ in their action alone, so the EXPECT_NE on the two readings shows
    // that outcome equality reaches down through the verdict to the verb.
    CheckupVerdict plain{Severity::info, EvidenceClass::measured, ActionVerb::none()};
    CheckupVerdict labelled{Severity::info, EvidenceClass::measured, ActionVerb::reveal("Show me what it is")};
    EXPECT_EQ(CheckOutcome::needsHistory(), CheckOutcome::needsHistory());
    EXPECT_NE(CheckOutcome::reading(reading, plain), CheckOutcome::reading(reading, labelled));
    EXPECT_NE(CheckOutcome::reading(reading, plain), CheckOutcome::needsHistory());
}

TEST(CheckupVerdictTest, OrderAndEquality) {
    // Starts out of order so that the sort has to move something; the result runs from the mildest
    // to the gravest.
    std::vector<Severity> severities{Severity::critical, Severity::info, Severity::warning, Severity::advisory};
    std::sort(severities.begin(), severities.end());
    EXPECT_EQ(severities,
              (std::vector<Severity>{Severity::info, Severity::advisory, Severity::warning, Severity::critical}));
    EXPECT_GT(Severity::critical, Severity::warning);
    // Checks <= separately from < and >, with neighbouring severities where a reversed comparison
    // would show.
    EXPECT_FALSE(Severity::advisory <= Severity::info);
    EXPECT_LT(EvidenceClass::heuristic, EvidenceClass::measured);

    // Same severity and same action, so only the evidence class can make these two unequal.
    CheckupVerdict a{Severity::warning, EvidenceClass::derived, ActionVerb::none()};
    CheckupVerdict b{Severity::warning, EvidenceClass::measured, ActionVerb::none()};
    EXPECT_NE(a, b);
    // The label belongs to a verb's identity: two reveals with different wording are different
    // verbs.
    EXPECT_NE(ActionVerb::reveal("Look"), ActionVerb::reveal("Look closer"));
    // freesSpace is what separates a verb that may back a figure of freeable bytes from one that
    // may not; the reconciliation test below reports a claim without such an action.
    EXPECT_FALSE(ActionVerb::reveal("Look").freesSpace());
    EXPECT_TRUE(ActionVerb::tuneUp("Rebuild", MaintenanceTaskID::spotlight).freesSpace());
}

// Each verb and verdict part with its JSON text, both ways.
TEST(CheckupVerdictTest, JSONShapesBothWays) {
    struct Case {
        ActionVerb verb;
        const char* text;
    };
    // Payload members are named by position, and the position differs by verb: most put the label
    // in "_0", but settings puts the pane there and the label in "_1". The stored words are not
    // always the enumerator names either: launchServices is written "launchservices" and
    // appsRunning is written "processes".
    const std::vector<Case> cases{
        {ActionVerb::none(), R"({"none":{}})"},
        {ActionVerb::act("Restart", CheckupAct::restartMac), R"({"act":{"_0":"Restart","_1":"restartMac"}})"},
        {ActionVerb::tuneUp("Reset", MaintenanceTaskID::launchServices),
         R"({"tuneUp":{"_0":"Reset","_1":"launchservices"}})"},
        {ActionVerb::reveal("Show me what it is"), R"({"reveal":{"_0":"Show me what it is"}})"},
        {ActionVerb::navigate("Show me", CheckupDestination::appsRunning),
         R"({"navigate":{"_0":"Show me","_1":"processes"}})"},
        {ActionVerb::settings(SettingsPane::battery, "Open Battery settings"),
         R"({"settings":{"_0":"battery","_1":"Open Battery settings"}})"},
    };
    for (const auto& [verb, text] : cases) {
        // Comparing exact text works because nlohmann's default json keeps object keys sorted,
        // whatever order they were added in.
        EXPECT_EQ(json(verb).dump(), text);
        EXPECT_EQ(json::parse(text).get<ActionVerb>(), verb) << text;
    }
    CheckupVerdict verdict{Severity::warning, EvidenceClass::heuristic, ActionVerb::none()};
    // Sorted keys again: action, evidence, severity, which is not the order of the constructor's
    // arguments. Severity and evidence use the keyed form with an empty object, like the verbs.
    EXPECT_EQ(json(verdict).dump(), R"({"action":{"none":{}},"evidence":{"heuristic":{}},"severity":{"warning":{}}})");
    EXPECT_EQ(json::parse(json(verdict).dump()).get<CheckupVerdict>(), verdict);
}

TEST(CheckupVerdictTest, MalformedVerbsAndSeveritiesFail) {
    struct Case {
        const char* text;
        bool countError;  // the failure is the keyed-case one
    };
    // Two kinds of failure are told apart. In the first three the verb is recognised and its
    // payload is wrong; in the last three the number of known verbs is not one, being 0, 2 and 0.
    const std::vector<Case> verbs{
        {R"({"settings":{"_0":"Open Battery settings","_1":"battery"}})", false},  // label where the pane goes
        {R"({"navigate":{"_0":"Show me","_1":"apps"}})", false},
        {R"({"act":{"_0":"Restart"}})", false},  // a payload member missing
        {R"({})", true},
        {R"({"none":{},"reveal":{"_0":"x"}})", true},
        {R"({"open":{}})", true},
    };
    for (const auto& [text, countError] : verbs) {
        // Both checks are needed: a text that decoded would give "", which also lacks the count
        // phrase and would otherwise pass for a payload failure.
        auto what = decodeError<ActionVerb>(text);
        EXPECT_FALSE(what.empty()) << text;
        EXPECT_EQ(mentionsCountError(what), countError) << text;
    }
    EXPECT_TRUE(mentionsCountError(decodeError<Severity>(R"({"warning":{},"critical":{}})")));
    // A surplus payload member is ignored, while a missing one fails, as the act case above shows.
    EXPECT_EQ(json::parse(R"({"navigate":{"_0":"Go","_1":"processes","_2":"extra"}})").get<ActionVerb>(),
              ActionVerb::navigate("Go", CheckupDestination::appsRunning));
}

TEST(CheckupReportTest, ReadingAndOmissionJSONShapes) {
    Reading reading{"Hosts file", "Clean", "Nothing.", Reading::ValueKind::count, std::nullopt};
    // A figure that is not set leaves its key out altogether and is not written as null.
    EXPECT_EQ(json(reading).dump(), R"({"detail":"Nothing.","title":"Hosts file","value":"Clean","valueKind":"count"})");
    reading.freeableBytes = 4096;
    EXPECT_EQ(json(reading)["freeableBytes"], 4096);
    // Decoding is more lenient than encoding: an explicit null is read as no figure, the same as a
    // missing key.
    EXPECT_EQ(
        json::parse(R"({"title":"T","value":"v","detail":"d","valueKind":"state","freeableBytes":null})").get<Reading>(),
        (Reading{"T", "v", "d", Reading::ValueKind::state, std::nullopt}));
    // The title is required: under another key it counts as missing and the whole reading fails.
    EXPECT_FALSE(decodeError<Reading>(R"({"titleKey":"T","value":"v","detail":"d","valueKind":"state"})").empty());

    struct Case {
        OmissionReason reason;
        const char* text;
    };
    const std::vector<Case> reasons{
        {OmissionReason::inapplicable(), R"({"inapplicable":{}})"},
        {OmissionReason::tierNotGranted(AccessTier::fullDiskAccess), R"({"tierNotGranted":{"_0":{"fullDiskAccess":{}}}})"},
        {OmissionReason::needsHistory(), R"({"needsHistory":{}})"},
        {OmissionReason::probeFailed(), R"({"probeFailed":{}})"},
    };
    // The tier inside tierNotGranted is itself in keyed form, so that reason nests one keyed
    // object in another's "_0".
    for (const auto& [reason, text] : reasons) {
        EXPECT_EQ(json(reason).dump(), text);
        EXPECT_EQ(json::parse(text).get<OmissionReason>(), reason);
    }
    EXPECT_EQ(json::parse(R"({"needsHistory":{},"later":3})").get<OmissionReason>(), OmissionReason::needsHistory());
    EXPECT_TRUE(mentionsCountError(decodeError<OmissionReason>("{}")));
    EXPECT_TRUE(mentionsCountError(decodeError<OmissionReason>(R"({"inapplicable":{},"needsHistory":{}})")));
    // Here the outer key is fine and the inner tier is empty. The count error of the tier must
    // come through the reason's decoder unchanged.
    EXPECT_TRUE(mentionsCountError(decodeError<OmissionReason>(R"({"tierNotGranted":{"_0":{}}})")));
    EXPECT_NE(OmissionReason::tierNotGranted(AccessTier::fullDiskAccess),
              OmissionReason::tierNotGranted(AccessTier::privilegedHelper));
}

TEST(CheckupReportTest, AWholeReportRoundTripsAndAnyBadPartFailsIt) {
    CheckupReport report;
    // A fixed instant: 1'743'984'000 seconds is 20185 days of 86400 seconds, so it falls exactly
    // on midnight UTC. With no fraction of a second, nothing can be lost in the text form and the
    // round trip can compare equal.
    report.ranAt = Date(std::chrono::seconds(1'743'984'000));
    report.duration = 2.5;
    report.machine =
        MachineProfile{"Debian", MachineProfile::Architecture::intel, true, false, true, false, true, 12};
    report.grants = GrantedTiers{true, false};
    report.results = {resultOf("security.hosts", CheckCategory::security, Severity::advisory,
                               ActionVerb::reveal("Show me what it is")),
                      resultOf("storage.free", CheckCategory::storage, Severity::info)};
    report.omitted = {omissionOf("drive.smart", CheckCategory::driveHealth,
                                 OmissionReason::tierNotGranted(AccessTier::privilegedHelper))};
    json encoded = report;
    EXPECT_EQ(encoded["ranAt"], "2025-04-07T00:00:00Z");
    EXPECT_EQ(encoded["results"][0]["category"], "security");
    EXPECT_EQ(encoded["machine"]["architecture"], "intel");
    EXPECT_EQ(encoded["grants"], json::parse(R"({"fullDiskAccess":true,"privilegedHelper":false})"));
    // Whole-report equality covers the fields not checked one by one above, such as the duration
    // and the omissions.
    EXPECT_EQ(encoded.get<CheckupReport>(), report);

    json broken = encoded;
    // Two known reasons at once, buried in a list entry. One bad part must fail the whole report;
    // skipping the entry would hide it.
    broken["omitted"][0]["reason"] = json::parse(R"({"inapplicable":{},"probeFailed":{}})");
    EXPECT_TRUE(mentionsCountError(decodeError<CheckupReport>(broken.dump())));
    // Starts again from the intact copy, so the second failure cannot be due to the first.
    broken = encoded;
    // An unknown category has to throw. An enum mapping that falls back to a default value would
    // decode this quietly into the wrong category.
    broken["results"][1]["category"] = "Memory";
    EXPECT_FALSE(decodeError<CheckupReport>(broken.dump()).empty());
}

TEST(CheckupReportTest, DerivedListsAndUrgencyOrder) {
    CheckupReport report;
    // The list is mixed on purpose in severity, category and value kind. Kept order, category
    // order and urgency order then give different answers, and a method that used the wrong one
    // would fail.
    report.results = {
        resultOf("storage.free", CheckCategory::storage, Severity::advisory, ActionVerb::none(),
                 Reading::ValueKind::measurement),
        resultOf("network.signal", CheckCategory::network, Severity::warning),
        resultOf("security.filevault", CheckCategory::security, Severity::warning,
                 ActionVerb::tuneUp("Rebuild", MaintenanceTaskID::spotlight)),
        resultOf("drive.smart", CheckCategory::driveHealth, Severity::info, ActionVerb::none(),
                 Reading::ValueKind::count),
        resultOf("network.critical", CheckCategory::network, Severity::critical,
                 ActionVerb::tuneUp("Flush", MaintenanceTaskID::dns)),
        resultOf("storage.purgeable", CheckCategory::storage, Severity::info),
    };
    auto ids = [](const std::vector<CheckResult>& results) {
        std::vector<std::string> found;
        for (const auto& result : results) found.push_back(result.id.rawValue);
        return found;
    };
    // Findings are the results above info and passed holds the info ones; both keep the order of
    // the results and do not sort by urgency.
    EXPECT_EQ(ids(report.findings()),
              (std::vector<std::string>{"storage.free", "network.signal", "security.filevault", "network.critical"}));
    EXPECT_EQ(ids(report.passed()), (std::vector<std::string>{"drive.smart", "storage.purgeable"}));
    // Follows a fixed order of categories, not first appearance: storage comes first in the
    // results but third here. Storage and network have two or more results and are still listed
    // once.
    EXPECT_EQ(report.categoriesWithResults(), (std::vector<CheckCategory>{CheckCategory::driveHealth,
                                                                           CheckCategory::security,
                                                                           CheckCategory::storage,
                                                                           CheckCategory::network}));
    EXPECT_EQ(ids(report.resultsIn(CheckCategory::storage)),
              (std::vector<std::string>{"storage.free", "storage.purgeable"}));

    // A critical finding in network outranks every warning; between warnings
    // the category decides before the id.
    auto ordered = report.findings();
    // By id alone, network.signal would come before security.filevault; the expected order has
    // them the other way round. The advisory storage.free comes last although it was first in the
    // results.
    std::stable_sort(ordered.begin(), ordered.end(), urgencyOrder);
    EXPECT_EQ(ids(ordered), (std::vector<std::string>{"network.critical", "security.filevault", "network.signal",
                                                      "storage.free"}));
    // Steps come in urgency order too: dns belongs to the critical result and precedes spotlight,
    // though its result stands later in the list.
    auto steps = report.tuneUpSteps();
    // Has to stop the test here, as the lines below index into the steps.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].task, MaintenanceTaskID::dns);
    EXPECT_EQ(steps[1].task, MaintenanceTaskID::spotlight);
    EXPECT_EQ(steps[1].because.id.rawValue, "security.filevault");

    // Severity decides first: this result is a measurement, yet its advisory severity makes it
    // improvable. Only at info does the value kind matter, giving neutral for a count and inRange
    // for a measurement.
    EXPECT_EQ(report.results[0].chipTier(), ChipTier::improvable);
    EXPECT_EQ(report.results[1].chipTier(), ChipTier::wrong);
    EXPECT_EQ(report.results[3].chipTier(), ChipTier::neutral);
    EXPECT_EQ(report.results[5].chipTier(), ChipTier::confirmed);
    EXPECT_EQ(resultOf("x.y", CheckCategory::thermal, Severity::info, ActionVerb::none(),
                       Reading::ValueKind::measurement)
                  .chipTier(),
              ChipTier::inRange);

    // An empty report must give empty lists, not fail.
    CheckupReport empty;
    EXPECT_TRUE(empty.findings().empty());
    EXPECT_TRUE(empty.categoriesWithResults().empty());
    EXPECT_TRUE(empty.tuneUpSteps().empty());
}

TEST(CheckupReportTest, OmissionCountsKeepTiersApart) {
    CheckupReport report;
    report.omitted = {omissionOf("a.a", CheckCategory::stability, OmissionReason::tierNotGranted(AccessTier::fullDiskAccess)),
                      omissionOf("a.b", CheckCategory::stability, OmissionReason::tierNotGranted(AccessTier::fullDiskAccess)),
                      omissionOf("a.c", CheckCategory::storage, OmissionReason::tierNotGranted(AccessTier::privilegedHelper)),
                      omissionOf("a.d", CheckCategory::storage, OmissionReason::inapplicable())};
    auto counts = report.omissionCounts();
    // Checked before the lookups below, because [] on a map adds a missing key and would change
    // the size. The same goes for the last check, which uses contains. The key includes the tier,
    // so the four omissions split into 2 + 1 + 1.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[OmissionReason::tierNotGranted(AccessTier::fullDiskAccess)], 2);
    EXPECT_EQ(counts[OmissionReason::tierNotGranted(AccessTier::privilegedHelper)], 1);
    EXPECT_EQ(counts[OmissionReason::inapplicable()], 1);
    EXPECT_FALSE(counts.contains(OmissionReason::needsHistory()));

    // Needs a hash and an equality that agree. The first two omissions differ only by id and must
    // still count as two.
    std::unordered_set<OmittedCheck> distinct(report.omitted.begin(), report.omitted.end());
    EXPECT_EQ(distinct.size(), 4u);
}

TEST(ReportReconciliationTest, FailuresInTheirOrderWithTheirWords) {
    CheckupReport report;
    auto spaceClaim = resultOf("storage.free", CheckCategory::storage, Severity::warning);
    spaceClaim.reading.freeableBytes = 4096;
    // Has an action, so the zero figure is the only thing wrong with it.
    auto zeroClaim = resultOf("storage.purgeable", CheckCategory::storage, Severity::warning,
                              ActionVerb::tuneUp("Run", MaintenanceTaskID::dns));
    zeroClaim.reading.freeableBytes = 0;
    // The control case: a restart is accepted as backing a claim of 10 bytes, so this result must
    // add no message.
    auto honest = resultOf("storage.snapshots", CheckCategory::storage, Severity::warning,
                           ActionVerb::act("Restart", CheckupAct::restartMac));
    honest.reading.freeableBytes = 10;
    // storage.free now occurs twice here and once more among the omissions, which gives two
    // separate messages. The sizes are 4 + 1 = 5 against a registry of 10.
    report.results = {spaceClaim, zeroClaim, honest, resultOf("storage.free", CheckCategory::storage, Severity::info)};
    report.omitted = {omissionOf("storage.free", CheckCategory::storage, OmissionReason::probeFailed())};

    std::vector<std::string> described;
    // Compares the messages in sequence, so both their wording and the order of the checks are
    // fixed: totals first, then repeated ids, then the figures.
    for (const auto& failure : ReportReconciliation::failures(report, 10)) described.push_back(failure.description());
    EXPECT_EQ(described, (std::vector<std::string>{
                             "results (4) + omitted (1) != registry (10)",
                             "storage.free appears twice in results",
                             "storage.free is both a result and an omission",
                             "storage.free claims 4096 freeable bytes with no action that frees them",
                             "storage.purgeable carries a zero byte figure; omit the figure instead",
                         }));

    // Built by hand to test its wording, since the report above does not produce this kind. The
    // numbers are findings, passed and results, and 3 + 5 = 8 does not match 7.
    ReportReconciliation::Failure sums{ReportReconciliation::Failure::Kind::findingsAndPassesDoNotSumToResults, 3, 5, 7};
    EXPECT_EQ(sums.description(), "findings (3) + passed (5) != results (7)");

    CheckupReport fine;
    fine.results = {resultOf("a.a", CheckCategory::battery, Severity::info)};
    fine.omitted = {omissionOf("a.b", CheckCategory::battery, OmissionReason::inapplicable())};
    // One result and one omission make 2, the size of the registry, so there is nothing to report.
    EXPECT_TRUE(ReportReconciliation::failures(fine, 2).empty());
}

}  // namespace
}  // namespace checkupModelTest
}  // namespace vantry
