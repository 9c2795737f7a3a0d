#include "CleanDetectorFixture.h"
#include "files/FilesTestSupport.h"

#include "clean/CleanDateText.h"
#include "clean/DeviceBackupDetectors.h"
#include "clean/IOSBackupManifest.h"

#include <gtest/gtest.h>

#include <ctime>

namespace vantry {
namespace deviceBackupDetectorsTest {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;
using namespace std::chrono;

// Noon of that day in the process's time zone, where its dates are read:
// the day reads the same in every zone, +13:45 and -10:00 among them.
Date day(int year, unsigned month, unsigned dayOfMonth) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = static_cast<int>(month) - 1;
    local.tm_mday = static_cast<int>(dayOfMonth);
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local));
}

// The moment as a property list writes a date: in UTC.
std::string plistDate(Date at) {
    const std::time_t seconds = system_clock::to_time_t(at);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

class DeviceBackupDetectorsTest : public test::CleanDetectorFixture {
protected:
    const std::string backups = "Library/Application Support/MobileSync/Backup/";
};

TEST(CleanDateTextTest, DayMonthNameAndYear) {
    EXPECT_EQ(cleanDateText(day(2024, 3, 3)), "3 March 2024");
    EXPECT_EQ(cleanDateText(day(2023, 12, 25)), "25 December 2023");
}

TEST_F(DeviceBackupDetectorsTest, BackupsLabelledFromTheirManifest) {
    temp.write("home/" + backups + "a/Info.plist",
               plist("<key>Device Name</key><string>Ann's iPhone</string>"
                     "<key>Last Backup Date</key><date>" + plistDate(day(2024, 3, 3)) + "</date>"));
    temp.write("home/" + backups + "b/Info.plist", plist("<key>Product Type</key><string>iPad13,1</string>"));
    file(backups + "c/Manifest.db", 4096, 0);
    file("elsewhere/d/Info.plist", 100, 0);
    temp.symlink("home/" + backups + "d", home + "/elsewhere/d");
    dateTree(home + "/" + backups + "b", 20);
    dateTree(home + "/" + backups + "c", 40);

    auto findings = detect(IOSDeviceBackupDetector(iosDeviceBackups));
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].displayName, "Ann's iPhone backup: last used 3 March 2024");
    EXPECT_EQ(findings[0].evidence, CleanEvidence::staleFor(context.daysSince(day(2024, 3, 3))));
    EXPECT_EQ(findings[1].displayName, "iPad backup: last used " + cleanDateText(now - hours(24 * 20)));
    EXPECT_EQ(findings[1].evidence, CleanEvidence::staleFor(20));
    EXPECT_EQ(findings[2].displayName, "iPhone or iPad backup: last used " + cleanDateText(now - hours(24 * 40)));
}

TEST(IOSBackupManifestTest, FieldsThatCannotBeReadAreAbsent) {
    test::TempFolder folder;
    folder.write("a/Info.plist", plist("<key>Display Name</key><string></string><key>Product Type</key>"
                                       "<string>14,2</string><key>Last Backup Date</key><string>soon</string>"));
    auto manifest = IOSBackupManifest::read(folder / "a");
    EXPECT_EQ(manifest.deviceName, "") << "an empty name is still a name";
    EXPECT_FALSE(manifest.deviceFamily);
    EXPECT_FALSE(manifest.lastBackupDate);
    folder.write("b/Info.plist", "not a property list");
    EXPECT_EQ(IOSBackupManifest::read(folder / "b"), IOSBackupManifest{});
}

TEST_F(DeviceBackupDetectorsTest, FirmwareFilesLabelledByTheirVersion) {
    file("Library/iTunes/iPhone Software Updates/iPhone15,2_17.2_21C62_Restore.ipsw", 4096, 3);
    file("Library/iTunes/iPhone Software Updates/Firmware.IPSW", 4096, 3);
    file("Library/iTunes/iPhone Software Updates/notes.txt", 4096, 3);
    file("Library/iTunes/iPad Software Updates/iPad_Restore.ipsw", 4096, 3);
    auto findings = detect(DeviceFirmwareDetector(deviceFirmware));
    std::vector<std::string> labels;
    for (const auto& finding : findings) labels.push_back(finding.displayName);
    EXPECT_EQ(labels, (std::vector<std::string>{"iPhone firmware: Firmware.IPSW", "iPhone firmware 17.2",
                                                 "iPad firmware: iPad_Restore.ipsw"}));
    EXPECT_EQ(DeviceFirmwareDetector::firmwareLabel("iPhone", "iPhone14,2_17.1_21B74_Restore.ipsw"), "iPhone firmware 17.1");
    EXPECT_EQ(DeviceFirmwareDetector::firmwareLabel("iPhone", "Restore.ipsw"), "iPhone firmware: Restore.ipsw");
    EXPECT_EQ(DeviceFirmwareDetector::firmwareLabel("iPad", "x_17b_y.ipsw"), "iPad firmware: x_17b_y.ipsw");
}

TEST_F(DeviceBackupDetectorsTest, AListingErrorAfterEarlierFindingsLosesThemAll) {
    test::ScopedFilePermissionsEnforced enforced;
    file("Library/iTunes/iPhone Software Updates/a.ipsw", 4096, 3);
    auto ipad = folder("Library/iTunes/iPad Software Updates");
    ::chmod(ipad.c_str(), 0);
    auto result = DeviceFirmwareDetector(deviceFirmware).detect(context, {});
    ::chmod(ipad.c_str(), 0755);
    EXPECT_FALSE(result.has_value());
}

TEST_F(DeviceBackupDetectorsTest, InstallersOfOtherReleasesTwoWeeksOld) {
    auto applications = temp.mkdir("Applications");
    for (const auto& [name, days] : std::vector<std::pair<std::string, double>>{{"Install macOS Sequoia.app", 20},
                                                                                  {"Install macOS Sonoma.app", 14},
                                                                                  {"Install macOS Ventura.app", 13.99},
                                                                                  {"Install macOS Big Sur.app", 90},
                                                                                  {"Install macOS Sonoma beta.app", 90},
                                                                                  {"Install macOS .app", 90}}) {
        temp.write("Applications/" + name + "/Contents/Info.plist", std::string(3000, 'i'));
        dateTree(applications + "/" + name, days);
    }
    auto labels = [&](std::int64_t running) {
        std::vector<std::string> result;
        for (const auto& finding : detect(MacOSInstallerDetector(macOSInstallers, applications, running))) {
            result.push_back(finding.displayName);
        }
        return result;
    };
    EXPECT_EQ(labels(15), (std::vector<std::string>{"Sonoma system installer"}));
    EXPECT_EQ(labels(14), (std::vector<std::string>{"Sequoia system installer"}));
}

TEST_F(DeviceBackupDetectorsTest, AppInstallersInDownloadsDesktopAndDocuments) {
    file("Downloads/App.DMG", 4096, 20);
    file("Downloads/.hidden.dmg", 4096, 20);
    file("Downloads/recent.pkg", 4096, 13.9);
    folder("Downloads/Tool.pkg/Contents");
    dateTree(home + "/Downloads/Tool.pkg", 40);
    file("Desktop/Setup.mpkg", 4096, 30);
    file("Documents/future.dmg", 4096, -2);
    auto findings = detect(AppInstallerDetector(appInstallers));
    EXPECT_EQ(relativePaths(findings), (Paths{"Downloads/App.DMG", "Desktop/Setup.mpkg"}));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].displayName, "App.DMG");
    EXPECT_EQ(findings[0].evidence, CleanEvidence::staleFor(20));
}

// This system's own installers are offered by name with the same age rule:
// two weeks untouched, a regular file, whatever the letter case.
TEST_F(DeviceBackupDetectorsTest, LinuxInstallersOfEachKindOnlyOnceTwoWeeksOld) {
    const struct {
        const char* name;
        double days;
        bool offered;
    } cases[] = {
        {"tool_1.2_amd64.deb", 20, true},      {"fresh_1.0_amd64.deb", 13.9, false},
        {"tool-1.2.x86_64.rpm", 15, true},     {"fresh-1.0.x86_64.rpm", 2, false},
        {"Editor-3.1.AppImage", 30, true},     {"Editor-3.2.appimage", 1, false},
        {"org.example.App.flatpakref", 14, true}, {"org.example.New.flatpakref", 13, false},
        {"example.flatpakrepo", 40, true},     {"recent.flatpakrepo", 0.5, false},
        {"tool_12.snap", 21, true},            {"fresh_13.snap", 10, false},
        {"NVIDIA-Linux-x86_64.run", 60, true}, {"driver-new.RUN", 3, false},
        {"notes.debian", 60, false},           {"tool.deb.part", 60, false},
        {"picture.png", 60, false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        file(std::string("Downloads/") + c.name, 4096, c.days);
        if (c.offered) expected.push_back(std::string("Downloads/") + c.name);
    }
    // A flatpak bundle folder named like a reference is not a file.
    folder("Downloads/bundle.flatpakref/files");
    dateTree(home + "/Downloads/bundle.flatpakref", 40);
    std::ranges::sort(expected);
    auto findings = detect(AppInstallerDetector(appInstallers));
    EXPECT_EQ(relativePaths(findings), expected);
    for (const auto& finding : findings) EXPECT_EQ(finding.displayName, finding.path.substr(finding.path.rfind('/') + 1));
}

}  // namespace
}  // namespace deviceBackupDetectorsTest
}  // namespace vantry
