#include "clean/MacOSInstallerPolicy.h"
#include "model/MachineProfile.h"
#include "model/MacModelName.h"
#include "platform/MachineArchitecture.h"
#include "platform/Log.h"
#include "platform/MachineFacts.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

namespace vantry {
namespace machineProfileTest {
namespace {

// A laptop's /sys and /proc: a battery of its own, a mouse's battery, an
// NVMe controller, a Wi-Fi card, its model and serial.
void buildLaptop(test::TempFolder& root) {
    root.write("sys/class/power_supply/BAT0/type", "Battery\n");
    root.write("sys/class/power_supply/BAT0/present", "1\n");
    root.write("sys/class/power_supply/BAT0/capacity", "80\n");
    root.write("sys/class/power_supply/BAT0/status", "Discharging\n");
    root.write("sys/class/nvme/nvme0/model", "Samsung SSD\n");
    root.write("sys/class/net/wlp2s0/wireless/.keep", "");
    root.write("sys/class/net/lo/type", "772\n");
    root.write("sys/class/dmi/id/product_name", "ThinkPad X1 Carbon (Gen 11)\n");
    root.write("sys/class/dmi/id/product_serial", "PF3ABCDE\n");
}

TEST(MachineProfileTest, TheMachineFromItsTrees) {
    test::TempFolder laptop;
    buildLaptop(laptop);
    auto profile = MachineProfile::current(true, laptop.path());
    EXPECT_EQ(profile.modelIdentifier, "ThinkPad X1 Carbon (Gen 11)");
    EXPECT_EQ(profile.architecture,
              hasArm64Processor() ? MachineProfile::Architecture::appleSilicon : MachineProfile::Architecture::intel);
    EXPECT_TRUE(profile.isPortable);
    EXPECT_TRUE(profile.hasInternalBattery);
    EXPECT_TRUE(profile.hasFans);
    EXPECT_TRUE(profile.hasNVMeSMART);
    EXPECT_TRUE(profile.hasWiFi);
    EXPECT_EQ(profile.osMajor, 0);

    // A desktop: only a wireless mouse's battery (scope Device), a SATA disk,
    // wired network, no model name at all.
    test::TempFolder desktop;
    desktop.write("sys/class/power_supply/hidpp_battery_0/type", "Battery\n");
    desktop.write("sys/class/power_supply/hidpp_battery_0/scope", "Device\n");
    desktop.write("sys/class/power_supply/AC/type", "Mains\n");
    desktop.write("sys/class/net/enp3s0/type", "1\n");
    desktop.write("sys/class/dmi/id/product_name", " \n");
    auto quiet = MachineProfile::current(false, desktop.path());
    EXPECT_EQ(quiet.modelIdentifier, "unknown");
    EXPECT_FALSE(quiet.isPortable);
    EXPECT_FALSE(quiet.hasInternalBattery);
    EXPECT_FALSE(quiet.hasNVMeSMART);
    EXPECT_FALSE(quiet.hasWiFi);
    EXPECT_FALSE(quiet.hasFans);
    EXPECT_FALSE(MachineProfile::probeNVMeSMART(desktop.path()));
    EXPECT_TRUE(MachineProfile::probeNVMeSMART(laptop.path()));
}

TEST(MachineProfileTest, TheSerialNumberStaysOnTheMachineSheet) {
    test::TempFolder laptop;
    buildLaptop(laptop);
    Log::clearRecent();
    auto identity = MachineIdentity::read(laptop.path());
    EXPECT_EQ(identity.serialNumber, "PF3ABCDE");
    EXPECT_EQ(identity.productName, "ThinkPad X1 Carbon (Gen 11)");
    auto profile = MachineProfile::current(false, laptop.path());
    const std::string json = nlohmann::json(profile).dump();
    EXPECT_EQ(json.find("PF3ABCDE"), std::string::npos);
    for (const auto& record : Log::recent()) EXPECT_EQ(record.message.find("PF3ABCDE"), std::string::npos);
    // The process-wide record is read once and kept.
    EXPECT_EQ(&MachineIdentity::shared(), &MachineIdentity::shared());
}

TEST(MachineProfileTest, RegistryTexts) {
    test::TempFolder root;
    EXPECT_EQ(machineModelText(root.path()), std::nullopt);
    root.write("proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4\0\n", 32));
    root.write("sys/class/dmi/id/product_name", "Some Board\n");
    // The device tree's model wins over DMI.
    EXPECT_EQ(machineModelText(root.path()), std::optional<std::string>("Raspberry Pi 4 Model B Rev 1.4"));
    root.write("proc/device-tree/model", std::string("\0\0\0", 3));
    EXPECT_EQ(deviceTreeString("", "model", root.path()), std::nullopt);
    EXPECT_EQ(machineModelText(root.path()), std::optional<std::string>("Some Board"));
    root.write("proc/device-tree/product/product-name", "Pi\n");
    EXPECT_EQ(deviceTreeString("product", "product-name", root.path()), std::optional<std::string>("Pi"));
    // A registry file that opens but fails to read (this process's memory
    // read from address 0 fails with EIO) is no text, and DMI answers.
    std::filesystem::remove(root.path() + "/proc/device-tree/model");
    std::filesystem::create_symlink("/proc/self/mem", root.path() + "/proc/device-tree/model");
    EXPECT_EQ(deviceTreeString("", "model", root.path()), std::nullopt);
    EXPECT_EQ(machineModelText(root.path()), std::optional<std::string>("Some Board"));

    EXPECT_EQ(trimmedRegistryText(std::string(" \tname\0\n", 8)), std::optional<std::string>("name"));
    EXPECT_EQ(trimmedRegistryText("   "), std::nullopt);
}

TEST(MachineProfileTest, JSONNeedsEveryKey) {
    using Architecture = MachineProfile::Architecture;
    MachineProfile profile{"ThinkPad", Architecture::appleSilicon, true, false, true, true, false, 0};
    nlohmann::json json = profile;
    EXPECT_EQ(json["architecture"], "appleSilicon");
    EXPECT_EQ(nlohmann::json(Architecture::intel), "intel");
    EXPECT_EQ(json.get<MachineProfile>(), profile);
    auto missing = json;
    missing.erase("hasWiFi");
    EXPECT_THROW(missing.get<MachineProfile>(), nlohmann::json::exception);
    auto odd = json;
    odd["architecture"] = "powerpc";
    EXPECT_THROW(odd.get<MachineProfile>(), nlohmann::json::exception);
}

TEST(MacModelNameTest, FamilyAndVariant) {
    struct Case {
        std::optional<std::string> name;
        MacModelName model;
    };
    for (const auto& c : std::vector<Case>{
             {std::nullopt, {"This Computer", std::nullopt}},
             {"", {"This Computer", std::nullopt}},
             {"ThinkPad X1 Carbon ( Gen 11 )", {"ThinkPad X1 Carbon", "Gen 11"}},
             {"Standard PC (Q35 + ICH9, 2009)", {"Standard PC", "Q35 + ICH9, 2009"}},
             {"XPS 13 9310", {"XPS 13 9310", std::nullopt}},
             {"Odd ) name (", {"Odd ) name (", std::nullopt}},
             {"(Board) Edition", {"(Board) Edition", "Board"}},
             {"\tFamily\t()", {"Family", std::nullopt}},
             {"Laptop (one) (two)", {"Laptop", "one) (two"}},
             {" Kept \n(x)", {"Kept \n", "x"}},
         }) {
        EXPECT_EQ(MacModelName::fromProductName(c.name), c.model) << c.name.value_or("<none>");
    }
}

// No macOS runs here (major version 0): every installer the table knows is
// for another version; one it does not know never is.
TEST(MacModelNameTest, InstallersOnThisComputer) {
    EXPECT_TRUE(MacOSInstallerPolicy::isForAnotherMajor("Install macOS SONOMA.app", 0));
    EXPECT_TRUE(MacOSInstallerPolicy::isForAnotherMajor("Install macOS Sequoia.app", 0));
    EXPECT_FALSE(MacOSInstallerPolicy::isForAnotherMajor("Install macOS Tahoe.app", 0));
    EXPECT_TRUE(MacOSInstallerPolicy::isForAnotherMajor("Install macOS SONOMA.app", 15));
    EXPECT_FALSE(MacOSInstallerPolicy::isForAnotherMajor("Install macOS sonoma.app", 14));
}

}  // namespace
}  // namespace machineProfileTest
}  // namespace vantry
