#include "system/HostFacts.h"

#include "SystemTrees.h"
#include "platform/HostKernel.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace hostFactsTest {
namespace {

using test::systemTree;

TEST(HostFactsTest, SysctlNamesAreAnsweredFromTheirLinuxSources) {
    auto laptop = systemTree("laptop");
    EXPECT_EQ(sysctlString("machdep.cpu.brand_string", laptop), "12th Gen Intel(R) Core(TM) i7-1260P");
    EXPECT_EQ(sysctlString("kernel.ostype", laptop), "Linux");
    // An empty value is the empty string, not absent; an unknown name is absent.
    EXPECT_EQ(sysctlString("kernel.domainname", laptop), "");
    EXPECT_EQ(sysctlString("kernel.no_such_value", laptop), std::nullopt);
    EXPECT_EQ(sysctlInteger("hw.memsize", laptop), 16777216LL * 1024);
    EXPECT_EQ(sysctlInteger("kernel.pid_max", laptop), 4194304);
    EXPECT_EQ(sysctlInteger("kernel.ostype", laptop), std::nullopt);
    EXPECT_EQ(sysctlInteger("hw.optional.arm64", laptop), std::nullopt);
}

TEST(HostFactsTest, SysctlNamesCannotLeaveTheSysctlTree) {
    test::TempFolder root;
    root.write("etc/secret", "42\n");
    root.write("proc/sys/kernel/ostype", "Linux\n");
    for (const char* name : {"../../etc.secret", "kernel..ostype", ".kernel.ostype", "kernel/ostype", "", ".."}) {
        EXPECT_EQ(sysctlString(name, root.path()), std::nullopt) << name;
    }
    EXPECT_EQ(sysctlString("kernel.ostype", root.path()), "Linux");
}

TEST(HostFactsTest, CoreCountsReportProcessorLevelsOnlyWhereThereAreAny) {
    EXPECT_EQ(coreCounts(systemTree("laptop")), (CoreCounts{16, 8, 8}));
    EXPECT_EQ(coreCounts(systemTree("desktop")), (CoreCounts{32, 0, 0}));
    // An unreadable online list falls back to the processors this process sees.
    auto broken = coreCounts(systemTree("broken"));
    EXPECT_GE(broken.logical, 1);
    EXPECT_EQ(broken.performance, 0);
    EXPECT_EQ(broken.efficiency, 0);
    EXPECT_EQ(countCpuList("0-3,8-11"), 8);
    EXPECT_EQ(countCpuList("5"), 1);
    EXPECT_EQ(countCpuList("3-1"), std::nullopt);
}

TEST(HostFactsTest, UptimeRunsFromTheBootTimeAndNeverGoesBelowZero) {
    auto laptop = systemTree("laptop");
    auto boot = bootTime(laptop);
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->time_since_epoch(), std::chrono::seconds(1700000000));
    EXPECT_DOUBLE_EQ(uptimeSeconds(laptop, *boot + std::chrono::seconds(100)), 100.0);
    // The clock was set back before the boot time.
    EXPECT_DOUBLE_EQ(uptimeSeconds(laptop, *boot - std::chrono::hours(1)), 0.0);

    // Without a boot time the kernel's own uptime answers.
    test::TempFolder root;
    root.write("proc/uptime", "321.50 999.00\n");
    EXPECT_EQ(bootTime(root.path()), std::nullopt);
    EXPECT_DOUBLE_EQ(uptimeSeconds(root.path()), 321.5);
    root.write("proc/stat", "cpu 1 2 3 4\nbtime 0\n");
    EXPECT_EQ(bootTime(root.path()), std::nullopt);
}

TEST(HostFactsTest, OperatingSystemNameAndLoadAverage) {
    EXPECT_EQ(osVersionText(systemTree("laptop")), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(osVersionText(systemTree("desktop")), "Fedora Linux");
    EXPECT_EQ(osVersionText(systemTree("broken")), "Linux");
    EXPECT_EQ(loadAverageOneMinute(systemTree("laptop")), 1.25);
    // Only two of three averages: nothing.
    EXPECT_EQ(loadAverageOneMinute(systemTree("broken")), std::nullopt);
}

TEST(HostFactsTest, TheLiveMachineAnswersWithoutErrors) {
    auto counts = coreCounts();
    EXPECT_GE(counts.logical, 1);
    EXPECT_TRUE(bootTime().has_value());
    EXPECT_GT(uptimeSeconds(), 0.0);
    EXPECT_FALSE(osVersionText().empty());
}

}  // namespace
}  // namespace hostFactsTest
}  // namespace vantry
