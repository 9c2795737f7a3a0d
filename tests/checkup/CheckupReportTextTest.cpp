/*
 * Pins down the plain-text export of a checkup report: the full text of one fixed report, the
 * action lines, an empty run, and the wording of file name, headline and duration. The tests build
 * a CheckupReport by hand with resultOf and omissionOf, pass it to CheckupReportText with a
 * CheckupVerbContext and compare strings. The context decides which actions are offered, and the
 * action test holds the export to the same answer as CheckupPageWording::verbLabel. Computer name
 * and date go in as ready strings, so the expected text does not depend on the clock or the
 * machine.
 */
#include "CheckupFixtures.h"

#include "checkup/CheckupPageWording.h"
#include "checkup/CheckupReportText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace checkupReportTextTest {
namespace {

using test::omissionOf;
using test::resultOf;

// Every action offered: the sheet's and the export's.
const CheckupVerbContext everything{true, [](SettingsPane) { return true; }, true};

// Holds four results of different severity and four omissions with different reasons, so a single
// export shows the tags ok, look, fix and urgent and four left-out phrasings.
// TheExportOfOneFixedReport matches these texts letter for letter, so the two must change
// together.
CheckupReport fixedReport() {
    CheckupReport report;
    report.duration = 3.2;
    auto drive = resultOf("drive.smart", CheckCategory::driveHealth, Severity::info);
    drive.reading = Reading{"Drive faults", "None", "The drive reports no faults.", Reading::ValueKind::state, {}};
    // The reveal label does not turn up in the expected export, even with the context that offers
    // everything; the two items below are printed as dotted lines instead. The settings and
    // navigate verbs further down do get an arrow line.
    auto hosts = resultOf("security.hosts", CheckCategory::security, Severity::advisory,
                          ActionVerb::reveal("Show me what it is"));
    // These arrows belong to the item text and are not action lines. The action test can search
    // for a bare arrow because its own reading has no items.
    hosts.reading = Reading{"Hosts file", "2 redirects", "Two names are sent elsewhere.", Reading::ValueKind::count, {},
                            {"bank.example \u2192 10.0.0.4", "mail.example \u2192 10.0.0.5"}};
    auto encryption = resultOf("security.filevault", CheckCategory::security, Severity::critical,
                               ActionVerb::settings(SettingsPane::privacyAndSecurity, "Turn on encryption"));
    encryption.reading = Reading{"Disk encryption", "Off", "Anyone with the disk can read it.", Reading::ValueKind::state, {}};
    auto space = resultOf("storage.free", CheckCategory::storage, Severity::warning,
                          ActionVerb::navigate("Open Disk", CheckupDestination::disk));
    space.reading = Reading{"Available storage", "9 GB of 500 GB", "Below a tenth free.", Reading::ValueKind::measurement, {}};
    // The export's first section lists these as urgent, fix, look: encryption, space, hosts. It
    // goes by severity and not by the order given here, and it skips the healthy drive; the
    // sections after it group by category.
    report.results = {drive, encryption, hosts, space};
    // Given as Restarts, Battery health, Battery cycles, Battery condition and printed the other
    // way round, which is the order by title. An export that kept the report's order would fail.
    report.omitted = {omissionOf("stability.panics", CheckCategory::stability,
                                 OmissionReason::tierNotGranted(AccessTier::fullDiskAccess)),
                      omissionOf("battery.health", CheckCategory::battery, OmissionReason::inapplicable()),
                      omissionOf("battery.cycles", CheckCategory::battery, OmissionReason::probeFailed()),
                      omissionOf("battery.condition", CheckCategory::battery, OmissionReason::needsHistory())};
    report.omitted[0].titleKey = "Restarts";
    report.omitted[1].titleKey = "Battery health";
    report.omitted[2].titleKey = "Battery cycles";
    report.omitted[3].titleKey = "Battery condition";
    // Printed after the reason and a colon; the three omissions given no such text here print
    // their reason alone.
    report.omitted[2].why = "/sys/class/power_supply/BAT0/cycle_count could not be read";
    return report;
}

TEST(CheckupReportTextTest, TheExportOfOneFixedReport) {
    // An item that needs attention appears twice, under NEEDS YOU and again under its category, so
    // a change to the item layout has to be made in both places. The counts follow the same split:
    // critical, warning and advisory make 3 that need you, info makes 1 healthy.
    const std::string expected =
        "Vantry Checkup — Studio\n"
        "Apr 7, 2025 at 9:30 · Read-only scan · 3 seconds · Nothing was changed on this computer\n"
        "\n"
        "Good, with one urgent item\n"
        "3 need you · 1 came back healthy\n"
        "\n"
        "NEEDS YOU\n"
        "  [urgent] Disk encryption — Off\n"
        "      Anyone with the disk can read it.\n"
        "      → Turn on encryption\n"
        "  [fix] Available storage — 9 GB of 500 GB\n"
        "      Below a tenth free.\n"
        "      → Open Disk\n"
        "  [look] Hosts file — 2 redirects\n"
        "      Two names are sent elsewhere.\n"
        "      · bank.example → 10.0.0.4\n"
        "      · mail.example → 10.0.0.5\n"
        "\n"
        "DRIVE HEALTH\n"
        "  [ok] Drive faults — None\n"
        "      The drive reports no faults.\n"
        "\n"
        "SECURITY\n"
        "  [urgent] Disk encryption — Off\n"
        "      Anyone with the disk can read it.\n"
        "      → Turn on encryption\n"
        "  [look] Hosts file — 2 redirects\n"
        "      Two names are sent elsewhere.\n"
        "      · bank.example → 10.0.0.4\n"
        "      · mail.example → 10.0.0.5\n"
        "\n"
        "STORAGE & MAINTENANCE\n"
        "  [fix] Available storage — 9 GB of 500 GB\n"
        "      Below a tenth free.\n"
        "      → Open Disk\n"
        "\n"
        "LEFT OUT\n"
        "  Battery condition — needs a week of readings\n"
        "  Battery cycles — could not be read: /sys/class/power_supply/BAT0/cycle_count could not be read\n"
        "  Battery health — does not apply to this computer\n"
        "  Restarts — needs access to every folder\n";
    EXPECT_EQ(CheckupReportText::exportText(fixedReport(), "Studio", "Apr 7, 2025 at 9:30", everything), expected);
}

// The export prints an action only where the sheet offers it on this
// computer: a pane the desktop has no panel for, a tune-up run from
// elsewhere, a restart this app cannot make, the Network page switched off.
TEST(CheckupReportTextTest, AnActionTheSheetDoesNotOfferHereIsNotPrinted) {
    // In the table this context refuses a restart but still lets the disk page through: opening
    // that page does not depend on the context, unlike the Network page, which panesOnly turns
    // off.
    const CheckupVerbContext nothing{};
    const CheckupVerbContext panesOnly{false, [](SettingsPane pane) { return pane == SettingsPane::loginItems; }, false};
    struct Case {
        const char* note;
        ActionVerb verb;
        // A reference, so the contexts have to outlive the table: two are locals declared above it
        // and the third has namespace scope.
        const CheckupVerbContext& context;
        std::optional<std::string> line;
    };
    const std::vector<Case> cases = {
        {"a pane with a panel", ActionVerb::settings(SettingsPane::loginItems, "Open startup settings"), panesOnly,
         "      \u2192 Open startup settings"},
        {"a pane without one", ActionVerb::settings(SettingsPane::privacyAndSecurity, "Turn on disk encryption"), panesOnly,
         std::nullopt},
        {"a tune-up", ActionVerb::tuneUp("Check for updates", MaintenanceTaskID::dns), everything, std::nullopt},
        {"a restart offered", ActionVerb::act("Restart now", CheckupAct::restartMac), everything, "      \u2192 Restart now"},
        {"a restart this app cannot make", ActionVerb::act("Restart now", CheckupAct::restartMac), nothing, std::nullopt},
        {"the Network page off", ActionVerb::navigate("See traffic", CheckupDestination::network), panesOnly, std::nullopt},
        {"another page", ActionVerb::navigate("Open Disk", CheckupDestination::disk), nothing, "      \u2192 Open Disk"},
        {"nothing to do", ActionVerb::none(), everything, std::nullopt},
    };
    for (const auto& c : cases) {
        auto result = resultOf("security.example", CheckCategory::security, Severity::warning, c.verb);
        result.reading = Reading{"Example", "Off", "Detail.", Reading::ValueKind::state, {}};
        const auto lines = result.exportLines(c.context);
        // Without items a result gives a title line and a detail line, so a third line can only be
        // the action. With just two lines, lines.back() would be the detail, hence the size test.
        const std::optional<std::string> arrow =
            lines.size() > 2 ? std::optional(lines.back()) : std::nullopt;
        EXPECT_EQ(arrow, c.line) << c.note;
        // The sheet's own answer and the export's agree.
        EXPECT_EQ(arrow.has_value(), CheckupPageWording::verbLabel(c.verb, c.context).has_value()) << c.note;
        CheckupReport report;
        report.results = {result};
        const std::string text = CheckupReportText::exportText(report, "Box", "today", c.context);
        // The expected line begins with six spaces, so the arrow sits 6 bytes after the place
        // where the line is found: a line at 200 puts the first arrow at 206. With no expected
        // line the search must give npos, so no other part of the text may bring in an arrow.
        EXPECT_EQ(text.find("\u2192"), c.line ? text.find(*c.line) + 6 : std::string::npos) << c.note << "\n" << text;
    }
}

TEST(CheckupReportTextTest, AnEmptyRunHasOnlyItsHeaderAndWhatWasLeftOut) {
    CheckupReport cancelled;
    // Comparing the whole string shows that section headings disappear when they have nothing to
    // list, while the headline and the zero counts stay.
    EXPECT_EQ(CheckupReportText::exportText(cancelled, "Box", "today", everything),
              "Vantry Checkup — Box\ntoday · Read-only scan · under a second · Nothing was changed on this computer\n\n"
              "Everything checks out\n0 need you · 0 came back healthy\n");
    cancelled.omitted = {omissionOf("battery.sleep", CheckCategory::battery,
                                    OmissionReason::tierNotGranted(AccessTier::privilegedHelper))};
    cancelled.omitted[0].titleKey = "Sleep";
    auto text = CheckupReportText::exportText(cancelled, "Box", "today", everything);
    // ends_with also shows that nothing follows the left-out section, and the leading newline puts
    // its heading at the start of a line.
    EXPECT_TRUE(text.ends_with("\nLEFT OUT\n  Sleep — needs the privileged helper\n")) << text;
    EXPECT_EQ(text.find("NEEDS YOU"), std::string::npos);
}

TEST(CheckupReportTextTest, FileNameHeadlineAndDurationWords) {
    // Slash and colon become hyphens in both the name and the date, while spaces stay: "Main: 2"
    // turns into "Main- 2". A slash left in would be read as a folder separator.
    EXPECT_EQ(CheckupReportText::exportFileName("Studio/Main: 2", "4/7/2025"),
              "Vantry Checkup — Studio-Main- 2 4-7-2025.txt");
    // The replacement is confined to the file name; the heading inside the text keeps the name as
    // given.
    EXPECT_TRUE(CheckupReportText::exportText(CheckupReport{}, "A/B: c", "d", everything).starts_with("Vantry Checkup — A/B: c\n"));

    struct Headline {
        std::vector<Severity> severities;
        const char* words;
    };
    // The worst severity present picks the wording, and just the results of that severity are
    // counted: one critical with two warnings reads "one urgent item", not three. Several
    // advisories read "a few" with no number.
    const std::vector<Headline> headlines{
        {{}, "Everything checks out"},
        {{Severity::info, Severity::info}, "Everything checks out"},
        {{Severity::advisory}, "Good, with one thing worth a look"},
        {{Severity::advisory, Severity::advisory}, "Good, with a few things worth a look"},
        {{Severity::warning, Severity::advisory, Severity::advisory, Severity::advisory}, "Good, with something to fix"},
        {{Severity::warning, Severity::warning}, "Good, with 2 things to fix"},
        {{Severity::critical, Severity::warning, Severity::warning}, "Good, with one urgent item"},
        {{Severity::critical, Severity::critical, Severity::critical}, "Good, with 3 urgent items"},
    };
    for (const auto& [severities, words] : headlines) {
        CheckupReport report;
        int index = 0;
        for (Severity severity : severities)
            report.results.push_back(resultOf("x." + std::to_string(index++), CheckCategory::storage, severity));
        EXPECT_EQ(CheckupReportText::headline(report), words);
    }

    struct Duration {
        double seconds;
        const char* words;
    };
    // At 90 the text is in minutes: 90 / 60 = 1.5 gives 2 and 150 / 60 = 2.5 gives 3, which rules
    // out rounding halves to even. A negative duration reads like a very short one instead of
    // printing a minus sign.
    for (const auto& [seconds, words] : std::vector<Duration>{{0.4, "under a second"},
                                                             {-3, "under a second"},
                                                             {0.5, "1 second"},
                                                             {89.4, "89 seconds"},
                                                             {90, "2 minutes"},
                                                             {150, "3 minutes"}})
        EXPECT_EQ(CheckupReportText::durationText(seconds), words) << seconds;
}

}  // namespace
}  // namespace checkupReportTextTest
}  // namespace vantry
