// A system error inside an English sentence is said in the C locale's words,
// whatever the user's locale: under LANG=de_DE a toast once read "Couldn't
// signal pid 28682 (Kein passender Prozess gefunden)".
#include "base/SystemErrorText.h"
#include "platform/CommandRunner.h"
#include "support/GenLocales.h"
#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <sstream>

namespace vantry {
namespace systemErrorTextTest {
namespace {

constexpr int kLastErrorNumber = 133;  // EHWPOISON, the last Linux gives a name

// What Python's os.strerror answers for every number under LC_ALL=C: the C
// library's own English, read by another program.
const std::map<int, std::string>& cLocaleTexts() {
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> read;
        const ShellResult listed = runCommand(
            "/usr/bin/env", {"-i", "LC_ALL=C", "/usr/bin/python3", "-c",
                             "import os\nfor n in range(1, " + std::to_string(kLastErrorNumber + 1) +
                                 "):\n    print(n, os.strerror(n))\n"},
            60.0);
        std::istringstream lines(listed.out);
        for (std::string line; std::getline(lines, line);) {
            const auto space = line.find(' ');
            if (space != std::string::npos) read[std::stoi(line.substr(0, space))] = line.substr(space + 1);
        }
        return read;
    }();
    return texts;
}

// The numbers the app puts in its sentences most, in the words a person reads.
TEST(SystemErrorText, NamedErrorsUnderAGermanDesktop) {
    test::ScopedLocale german({"de_DE.UTF-8", std::nullopt, std::nullopt});
    if (!german.problem().empty()) GTEST_SKIP() << german.problem();
    const struct {
        int number;
        const char* text;
    } cases[] = {
        {ESRCH, "No such process"},
        {EPERM, "Operation not permitted"},
        {EACCES, "Permission denied"},
        {ENOENT, "No such file or directory"},
        {ENOSPC, "No space left on device"},
        {EROFS, "Read-only file system"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(systemErrorText(c.number), c.text);
        EXPECT_EQ(systemErrorText(std::error_code(c.number, std::generic_category())), c.text);
        EXPECT_EQ(systemErrorText(std::error_code(c.number, std::system_category())), c.text);
    }
    // A library's own category keeps its own words.
    EXPECT_EQ(systemErrorText(std::make_error_code(std::future_errc::no_state)),
              std::make_error_code(std::future_errc::no_state).message());
}

TEST(SystemErrorText, EveryNumberReadsAsTheCLocaleSaysItUnderEveryLocale) {
    if (auto compiled = test::compiledLocales(); !compiled) GTEST_SKIP() << compiled.error();
    const auto& texts = cLocaleTexts();
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(kLastErrorNumber));
    auto run = test::runProperty("system errors under generated locales", [&texts] {
        const auto setting = *test::genLocaleSetting();
        const int number = *rc::gen::inRange(1, kLastErrorNumber + 1);
        test::ScopedLocale scoped(setting);
        RC_ASSERT(scoped.problem() == std::string());
        RC_ASSERT(systemErrorText(number) == texts.at(number));
    });
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace systemErrorTextTest
}  // namespace vantry
