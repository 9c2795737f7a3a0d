// The README says what the app does on this computer in this computer's
// words: above its list of what is left out on Linux, no word of another
// system, and none of the sentences it once had about features the code does
// not have (or has, where it said it had not).
#include "words/ForbiddenWords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vantry::words {
namespace readmeTest {
namespace {

std::string readme() {
    std::ifstream in(std::string(VANTRY_TEST_DATA_DIR) + "/../../README.md");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* kLeftOut = "## What Vantry does not do on Linux";

TEST(Readme, WhatTheAppDoesIsSaidInThisComputersWords) {
    const std::string text = readme();
    ASSERT_FALSE(text.empty()) << "README.md not found";
    const auto split = text.find(kLeftOut);
    ASSERT_NE(split, std::string::npos) << "the README lists what is left out under \"" << kLeftOut << "\"";
    std::istringstream lines(text.substr(0, split));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const QStringList found = forbiddenWordsIn(QString::fromStdString(line));
        EXPECT_TRUE(found.isEmpty()) << "README.md:" << number << ": " << found.join(", ").toStdString() << ": "
                                     << line;
    }
}

TEST(Readme, SaysNothingTheCodeDoesNotDo) {
    // What it said before the app was checked against it, each untrue.
    const struct {
        const char* said;
        const char* why;
    } untrue[] = {
        {"the GPU's load): the kernel reports neither", "the GPU's load is read where the driver publishes it"},
        {"\"menu bar only\"", "the setting is Status Panel Only"},
        {"no Dock icon", "there is no dock icon to speak of"},
        {"running apps are `.app` bundles", "running apps come from desktop entries"},
        {"Backups are read only from Déjà Dup and from Timeshift copies on another\n  disk;",
         "Timeshift's run logs and a flatpak Déjà Dup are read too"},
    };
    const std::string text = readme();
    ASSERT_FALSE(text.empty());
    for (const auto& sentence : untrue)
        EXPECT_EQ(text.find(sentence.said), std::string::npos) << sentence.said << ": " << sentence.why;
    // What it must say instead, as the code does it.
    for (const char* said : {"Status Panel Only", "gpu_busy_percent", "/var/log/timeshift", "~/.var/app",
                             "no Checkup finding offers them"})
        EXPECT_NE(text.find(said), std::string::npos) << said;
}

}  // namespace
}  // namespace readmeTest
}  // namespace vantry::words
