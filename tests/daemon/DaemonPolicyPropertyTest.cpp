// The helper's own policy over generated cases, its expected answers built
// from what was generated: the fan floor from the generated board, the kept
// logs from the generated names, ages and writers.
#include "daemon/LiveLogPolicy.h"
#include "daemon/SMCFanCore.h"
#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace vantry::test {
namespace daemonPolicyPropertyTest {
namespace {

using daemon::KeptLog;

std::int64_t readNumber(const std::string& path) {
    std::ifstream in(path);
    std::int64_t value = -1;
    in >> value;
    return value;
}

// A forced fan lands between its floor and its maximum, whatever is asked:
// the board's minimum when it reads above 0, else three tenths of the
// maximum (rounded up), and a duty of 0 never.
VANTRY_PROPERTY(DaemonPolicyProperty, AForcedFanNeverRunsBelowItsFloor, ()) {
    const auto minimum = *rc::gen::oneOf(rc::gen::just<std::int64_t>(0), rc::gen::inRange<std::int64_t>(1, 2500));
    const auto maximum = *rc::gen::inRange<std::int64_t>(minimum + 1, 8000);
    const auto target = *rc::gen::inRange<std::int64_t>(-100, 9000);
    const bool dutyFan = *rc::gen::arbitrary<bool>();
    TempFolder folder;
    const std::string chip = folder.mkdir("hwmon/hwmon0");
    folder.write("hwmon/hwmon0/fan1_input", "700\n");
    folder.write("hwmon/hwmon0/fan1_min", std::to_string(minimum) + "\n");
    folder.write("hwmon/hwmon0/fan1_max", std::to_string(maximum) + "\n");
    folder.write("hwmon/hwmon0/pwm1_enable", "2\n");
    folder.write(dutyFan ? "hwmon/hwmon0/pwm1" : "hwmon/hwmon0/fan1_target", "0\n");
    auto core = daemon::SMCFanCore::open(folder / "hwmon", folder / "record");
    RC_ASSERT(core.has_value());
    auto [ok, error] = core->setFan(0, true, target);
    RC_ASSERT(ok);
    const double floor = minimum > 0 ? static_cast<double>(minimum) : std::ceil(0.3 * static_cast<double>(maximum));
    if (dutyFan) {
        const auto duty = readNumber(chip + "/pwm1");
        RC_ASSERT(duty > 0);
        RC_ASSERT(duty <= 255);
        // The duty stands for a speed of duty/255 of the maximum (rounded).
        RC_ASSERT(static_cast<double>(duty) >= 255.0 * floor / static_cast<double>(maximum) - 0.5);
    } else {
        const auto written = readNumber(chip + "/fan1_target");
        RC_ASSERT(static_cast<double>(written) >= floor);
        RC_ASSERT(written <= maximum);
        if (target >= floor && target <= maximum) RC_ASSERT(written == target);
    }
}

// A log goes only when nobody writes it, it is over a day old, and it is a
// rotated or compressed one, or a file no service writes under that name
// that nobody has written for a week.
VANTRY_PROPERTY(DaemonPolicyProperty, OnlyRotatedOrStaleLogsNobodyWritesGo, ()) {
    const std::string base = *rc::gen::element<std::string>("syslog", "kern.log", "app.log", "auth.log", "Xorg.0.log",
                                                           "custom");
    const int rotation = *rc::gen::element(0, 1, 2, 3);  // 0 as it is, 1 ".N", 2 ".N.gz", 3 "-YYYYMMDD"
    const auto ageHours = *rc::gen::element(1, 12, 23, 25, 72, 167, 169, 500);
    const bool siblingRotated = *rc::gen::arbitrary<bool>();
    const bool openForWriting = *rc::gen::arbitrary<bool>();
    std::string name = base;
    if (rotation == 1) name += ".2";
    if (rotation == 2) name += ".3.gz";
    if (rotation == 3) name += "-20240101";
    TempFolder folder;
    const std::string logs = folder.mkdir("var/log");
    const std::string onDisk = folder.write("var/log/" + name, "lines\n");
    if (siblingRotated && rotation == 0) folder.write("var/log/" + base + ".1", "older\n");
    int writer = openForWriting ? ::open(onDisk.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC) : -1;
    const auto now = std::chrono::system_clock::now();
    const auto when = std::chrono::system_clock::to_time_t(now - std::chrono::hours(ageHours));
    const timeval stamps[2] = {{when, 0}, {when, 0}};
    ::utimes(onDisk.c_str(), stamps);

    auto kept = daemon::whyLogIsKept("/var/log/" + name, onDisk, now);
    if (writer >= 0) ::close(writer);

    const bool namedLive = base == "syslog" || base == "kern.log" || base == "auth.log" || base == "Xorg.0.log";
    std::optional<KeptLog> expected;
    if (openForWriting) {
        expected = KeptLog::beingWritten;
    } else if (ageHours < 24) {
        expected = KeptLog::writtenToday;
    } else if (rotation == 0 && (namedLive || siblingRotated || ageHours < 24 * 7)) {
        expected = KeptLog::currentLog;
    }
    RC_ASSERT(kept == expected);
}

TEST(DaemonPolicyProperty, RotatedAndCompressedNamesAreTold) {
    for (const char* rotated : {"syslog.1", "syslog.2.gz", "dpkg.log.12", "auth.log-20240101", "kern.log-20240101.gz",
                                "Xorg.0.log.old", "mail.err.xz", "boot.log.zst"}) {
        EXPECT_TRUE(daemon::isRotatedLogName(rotated)) << rotated;
    }
    for (const char* current : {"syslog", "auth.log", "dpkg.log", "Xorg.0.log", "kern.log-2024", "gz", ".1", "log.x1"}) {
        EXPECT_FALSE(daemon::isRotatedLogName(current)) << current;
    }
}

}  // namespace
}  // namespace daemonPolicyPropertyTest
}  // namespace vantry::test
