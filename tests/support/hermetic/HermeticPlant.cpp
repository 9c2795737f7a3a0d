// The hermetic lane's plant: a test that reads this machine's package
// database, as a test that forgot its fixture does. It passes wherever it
// runs; the lane must fail it, naming the file it opened.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

TEST(HermeticPlant, ReadsThePackageDatabase) {
    std::ifstream status("/var/lib/dpkg/status");
    std::string first;
    std::getline(status, first);
    EXPECT_TRUE(status.is_open()) << "no /var/lib/dpkg/status here";
}
