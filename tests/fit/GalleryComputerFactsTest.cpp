// The live checkup and the feedback summary read the gallery computer's
// facts (tests/data/apps/machine/root: a ThinkPad on battery, its packages,
// hosts file and startup units), never those of the machine they are drawn
// on, which has neither its battery, its recorded apt nor its units. The
// uninstall review measures its disk.
#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "checkup/services/CheckupServicing.h"
#include "checkup/views/CheckupPage.h"
#include "fit/ScreenFit.h"
#include "gallery/GalleryMachine.h"
#include "gallery/ScreenCatalog.h"
#include "model/services/AppServices.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vantry::fit {
namespace galleryComputerFactsTest {
namespace {

const CheckResult* resultOf(const CheckupReport& report, const std::string& id) {
    const auto found = std::find_if(report.results.begin(), report.results.end(),
                                    [&](const CheckResult& result) { return result.id.rawValue == id; });
    return found == report.results.end() ? nullptr : &*found;
}

TEST(GalleryComputerFacts, TheLiveCheckupJudgesTheGalleryComputer) {
    test::ensureApp();
    const auto page = screenNamed(QStringLiteral("checkup-report-live"));
    ASSERT_NE(page, nullptr);
    auto* checkup = page->findChild<CheckupPage*>();
    ASSERT_NE(checkup, nullptr);
    const AppServices* services = KitEnvironment::of(checkup).services;
    ASSERT_TRUE(services && services->checkup);
    const auto& report = services->checkup->report();
    ASSERT_TRUE(report.has_value());

    // Its firmware's model, its battery and its NVMe drive.
    EXPECT_EQ(report->machine.modelIdentifier, "ThinkPad X13 Gen 3");
    EXPECT_TRUE(report->machine.isPortable);
    EXPECT_TRUE(report->machine.hasNVMeSMART);
    const struct {
        const char* id;
        std::string value;
    } expected[] = {
        // 51.87 of the 57 Wh it was made for.
        {"battery.health", "91% of new"},
        // Its hosts file points its studio's tile server at the local network.
        {"security.hosts", "1 redirect"},
        // The notes app's autostart entry and user unit; its administrator's sky-catalogue unit.
        {"startup.inventory", "2 yours, 1 system"},
    };
    for (const auto& [id, value] : expected) {
        const CheckResult* result = resultOf(*report, id);
        ASSERT_NE(result, nullptr) << id << " is missing from the report";
        EXPECT_EQ(result->reading.value, value) << id;
    }
    EXPECT_EQ(resultOf(*report, "security.hosts")->reading.subjects,
              std::vector<std::string>{"tiles.orrery.lan \u2192 192.168.1.40"});
    // The security upgrade its recorded apt lists.
    const CheckResult* updates = resultOf(*report, "security.xprotect");
    ASSERT_NE(updates, nullptr);
    EXPECT_NE(updates->reading.detail.find("imagemagick-6.q16"), std::string::npos) << updates->reading.detail;
    // The notes app's unit starts a program its own /usr/bin has.
    const CheckResult* broken = resultOf(*report, "startup.orphaned");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->verdict.severity, Severity::info) << broken->reading.detail;
}

TEST(GalleryComputerFacts, TheCheckupNamesTheGalleryComputer) {
    test::ensureApp();
    // Its host name (its etc/hostname); it gave no pretty name.
    const struct {
        const char* screen;
        const char* heading;
    } cases[] = {{"checkup-start", "Check orrery-laptop"},
                 {"checkup-running", "Checking orrery-laptop"},
                 // The main window's Checkup page, reached from its sidebar.
                 {"main-checkup", "Check orrery-laptop"}};
    for (const auto& [screen, heading] : cases) {
        const auto page = screenNamed(QString::fromUtf8(screen));
        ASSERT_NE(page, nullptr) << screen;
        const QStringList texts = textsOf(page.get());
        EXPECT_TRUE(texts.contains(QString::fromUtf8(heading)))
            << screen << ": " << texts.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST(GalleryComputerFacts, TheUninstallReviewMeasuresTheGalleryComputersDisk) {
    test::ensureApp();
    for (const char* name : {"uninstall-review", "uninstall-review-here"}) {
        SCOPED_TRACE(name);
        const auto page = screenNamed(QString::fromUtf8(name));
        ASSERT_NE(page, nullptr);
        auto* model = page->findChild<VantryModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->apps().reviewDrive().total, 512'000'000'000);
        EXPECT_EQ(model->apps().reviewDrive().free, 143'000'000'000);
    }
}

// The gallery computer's os-release for the length of one test: the private
// copy the gallery reads, changed to a system no machine runs, then put back.
class OwnSystemName {
public:
    explicit OwnSystemName(std::string name) : path_(GalleryMachine::shared().root() + "/etc/os-release") {
        std::ifstream in(path_);
        std::ostringstream text;
        text << in.rdbuf();
        saved_ = text.str();
        std::ofstream(path_, std::ios::trunc) << "PRETTY_NAME=\"" << name << "\"\nNAME=\"Orrery\"\nID=orrery\n";
    }
    ~OwnSystemName() { std::ofstream(path_, std::ios::trunc) << saved_; }

private:
    std::string path_;
    std::string saved_;
};

TEST(GalleryComputerFacts, FeedbackDetailsDescribeTheGalleryComputer) {
    test::ensureApp();
    const OwnSystemName system("Orrery Linux 7 (meridian)");
    const auto page = screenNamed(QStringLiteral("feedback-details"));
    ASSERT_NE(page, nullptr);
    const QStringList texts = textsOf(page.get());
    for (const char* shown : {"Orrery Linux 7 (meridian)", "ThinkPad X13 Gen 3", "17 GB", "143 GB of 512 GB"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown << " is not among "
                                                              << texts.join(QStringLiteral(" | ")).toStdString();
}

// The Overview's machine sheet names the gallery computer's firmware model,
// and, as it gives no serial number, shows none.
TEST(GalleryComputerFacts, TheMachineSheetNamesTheGalleryComputer) {
    test::ensureApp();
    const auto page = screenNamed(QStringLiteral("overview-sheet-profile"));
    ASSERT_NE(page, nullptr);
    const QStringList texts = textsOf(page.get());
    EXPECT_TRUE(texts.join(QStringLiteral(" | ")).contains(QStringLiteral("ThinkPad X13 Gen 3")))
        << texts.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
}  // namespace galleryComputerFactsTest
}  // namespace vantry::fit
