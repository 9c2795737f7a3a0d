/*
 * Runs the standard checks on the machine at hand and compares the page with the report they give.
 * What the checks find differs from machine to machine, so the assertions tie the page to the
 * report and name no expected results.
 */
#include "support/TestEnvironment.h"

#include "checkup/CheckRegistry.h"
#include "checkup/services/CheckupService.h"
#include "checkup/services/StandardCheckRegistry.h"
#include "checkup/views/CheckupHeader.h"
#include "checkup/views/CheckupPage.h"
#include "checkup/views/CheckupSection.h"
#include "checkup/views/CheckupTriage.h"
#include "model/services/AppServices.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QApplication>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace vantry {
namespace checkupPageLiveTest {
namespace {

// The page over a real checkup of this machine: every result the standard
// checks read here has its card in its category, and what was left out is
// counted in the footer.
TEST(CheckupPageLiveTest, ThisMachinesCheckupHasACardPerResultAndWordsItsOmissions) {
    test::ensureApp();
    // Keeps the ledger in a fresh folder that is deleted afterwards, so the run neither reads nor
    // changes one kept elsewhere.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CheckupServiceParts parts;
    parts.checks = CheckRegistry::standard();
    parts.ledger = std::make_shared<FileCheckupLedgerStore>(folder.filePath("ledger.json").toStdString());
    parts.profileProvider = [] { return MachineProfile::current(false); };
    // Fixed grants, so the report does not depend on what this process has really been given.
    parts.grantsProvider = [] { return GrantedTiers{true, false}; };
    CheckupService service(std::move(parts));
    // Declared before the page, as the service is, so both outlive it when the test ends.
    AppServices services;
    services.checkup = &service;

    CheckupPageContext context;
    context.checkCount = static_cast<int>(CheckRegistry::standard().size());
    CheckupPage page(std::move(context));
    KitEnvironment::setOverrides(&page, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    page.resize(1100, 900);
    page.show();
    ASSERT_TRUE(page.startPanel());

    // Runs the event loop until the checkup is done. The rounds after it deliver what the page
    // posted in response.
    QCoro::waitFor(service.run());
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    ASSERT_TRUE(service.report());
    const CheckupReport& report = *service.report();
    // No check may vanish: each ends up as a result or as an omission.
    EXPECT_EQ(report.results.size() + report.omitted.size(), CheckRegistry::standard().size());

    EXPECT_FALSE(page.startPanel());
    ASSERT_TRUE(page.header());
    EXPECT_EQ(page.triage() != nullptr, !report.findings().empty());
    std::size_t cards = 0;
    ASSERT_EQ(page.sections().size(), report.categoriesWithResults().size());
    for (auto* section : page.sections()) {
        const auto results = report.resultsIn(section->category());
        // Must stop on a mismatch, since the loop indexes both lists. It also fixes the order of
        // cards within a category.
        ASSERT_EQ(section->cards().size(), results.size());
        for (std::size_t index = 0; index < results.size(); ++index)
            EXPECT_EQ(section->cards()[index]->result().id, results[index].id);
        cards += section->cards().size();
    }
    // Catches a result that has no section, which the loop over sections alone would miss.
    EXPECT_EQ(cards, report.results.size());
    if (report.omitted.empty()) {
        EXPECT_TRUE(page.footer()->isHidden());
    } else {
        ASSERT_TRUE(page.footer()->sentence());
        const QString count = QString::number(report.omitted.size());
        // Stops at "check" so that both "1 check" and "3 checks" match.
        EXPECT_TRUE(page.footer()->sentence()->text().startsWith(count + QStringLiteral(" check")))
            << page.footer()->sentence()->text().toStdString();
        EXPECT_TRUE(page.footer()->sentence()->text().endsWith(
            QStringLiteral("A check that cannot run is never counted as one that passed.")));
    }
}

}  // namespace
}  // namespace checkupPageLiveTest
}  // namespace vantry
