// Counts spelled in a sentence are words of the sentence's language (the
// app's translation), whatever locale the process runs in; only digits take
// the number format the user set in LC_NUMERIC (or LC_ALL). Each sentence
// that spells a count is made in a process of its own under C, en_US, de_DE
// and fr_FR, as a user's session would start the app, and must read the
// same English words in all of them.
#include "apps/LeftoversOffers.h"
#include "checkup/CheckupFixtures.h"
#include "base/CountWording.h"
#include "base/SentenceLanguage.h"
#include "checkup/CheckupPageWording.h"
#include "docket/DocketBuilders.h"
#include "docket/DocketLeftoversNotices.h"
#include "leftovers/LeftoversAnswerFigures.h"
#include "overview/OverviewVerdict.h"
#include "running/AppDetailContent.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace vantry {
namespace countsInTheSentenceLanguageTest {
namespace {

// One sentence that spells a count, made for a count.
struct Sentence {
    const char* name;
    std::function<std::string(std::int64_t)> make;
};

std::vector<LeftoversSubject> subjects(std::int64_t count) {
    std::vector<LeftoversSubject> out;
    for (std::int64_t i = 0; i < count; ++i) out.push_back({"id" + std::to_string(i), "App", {}, 0, {}, {}});
    return out;
}

std::vector<BTMItem> loginItems(std::int64_t count) {
    BTMItem item;
    item.name = "Chat";
    item.section = BTMItem::Section::openAtLogin;
    item.enabled = true;
    item.appPath = "/chat";
    return std::vector<BTMItem>(static_cast<std::size_t>(count), item);
}

std::vector<InstalledApp> unusedApps(std::int64_t count) {
    const Date longAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 400);
    const InstalledApp old("old", "Old", "/old", {}, "1", 5, 0, {}, longAgo, {}, false, false, "", false, {});
    return std::vector<InstalledApp>(static_cast<std::size_t>(count), old);
}

CheckupReport findings(std::int64_t count) {
    CheckupReport report;
    for (std::int64_t i = 0; i < count; ++i)
        report.results.push_back(test::resultOf("x." + std::to_string(i), CheckCategory::storage, Severity::advisory));
    report.results.front().reading.titleKey = "First";
    return report;
}

const std::vector<Sentence>& sentences() {
    static const std::vector<Sentence> all{
        {"overview verdict", [](std::int64_t n) { return OverviewVerdict::countPhrase(n); }},
        {"checkup summary", [](std::int64_t n) { return CheckupPageWording::summary(findings(n), "just now"); }},
        {"checkup count word", [](std::int64_t n) { return CheckupPageWording::countWord(n); }},
        {"uninstalled headline", [](std::int64_t n) { return LeftoversAnswerWording::uninstalledHeadline({}, n); }},
        {"leftovers offer", [](std::int64_t n) { return LeftoversOffers::offer(subjects(n), false).title; }},
        {"leftovers access offer", [](std::int64_t n) { return LeftoversOffers::accessOffer(subjects(n)).title; }},
        {"leftovers notice", [](std::int64_t n) { return DocketLeftoversNotices::looking(subjects(n)).lede; }},
        {"login items claim",
         [](std::int64_t n) {
             return DocketReadings::loginItemsTask(loginItems(n), true, true, {}, std::chrono::system_clock::now())
                 ->claim;
         }},
        {"login items lede",
         [](std::int64_t n) {
             return DocketReadings::loginItemsTask(loginItems(n), true, true, {}, std::chrono::system_clock::now())
                 ->lede;
         }},
        {"unused apps verb", [](std::int64_t n) { return DocketReadings::unusedAppsTask(unusedApps(n), false)->verb; }},
        {"unused apps row", [](std::int64_t n) { return DocketReadings::unusedAppsTask(unusedApps(n), false)->row; }},
        {"backup claim",
         [](std::int64_t n) {
             const Date now = std::chrono::system_clock::now();
             const Date latest = now - std::chrono::hours(24 * 7 * n + 1);
             return DocketReadings::backupTask(BackupStatus{BackupStates::Idle{latest}}, now, true)->claim;
         }},
        {"memory rank", [](std::int64_t n) { return ordinalText(static_cast<int>(n)); }},
        // A count set as a plain number takes the digits "#" takes.
        {"plain number", [](std::int64_t n) { return formatCountMessage("{count, number, integer} of {count, plural, one {# item} other {# items}}", n); }},
    };
    return all;
}

// Every sentence for four (spelled) and for 1234 (in digits), one line each.
constexpr std::int64_t kSpelled = 4;
constexpr std::int64_t kInDigits = 1234;
constexpr const char* kMark = "sentence\t";

// What each sentence must read, whatever the locale: "{digits}" stands for
// 1234 in the environment's number format.
const std::map<std::string, std::pair<std::string, std::string>>& expected() {
    static const std::map<std::string, std::pair<std::string, std::string>> all{
        {"overview verdict", {"four things are worth doing", "{digits} things are worth doing"}},
        {"checkup summary",
         {"Four things need you, starting with First. Checked just now \u00B7 nothing has changed yet.",
          "{digits} things need you, starting with First. Checked just now \u00B7 nothing has changed yet."}},
        {"checkup count word", {"Four", "{digits}"}},
        {"uninstalled headline", {"four apps were uninstalled", "{digits} apps were uninstalled"}},
        {"leftovers offer", {"Four apps left none behind.", "{digits} apps left none behind."}},
        {"leftovers access offer",
         {"Four apps may have left files behind", "{digits} apps may have left files behind"}},
        {"leftovers notice", {"Four apps were uninstalled", "{digits} apps were uninstalled"}},
        {"login items claim",
         {"Four apps open themselves when you log in", "{digits} apps open themselves when you log in"}},
        {"login items lede", {"four apps open themselves at login", "{digits} apps open themselves at login"}},
        {"unused apps verb", {"Review the four apps", "Review the {digits} apps"}},
        {"unused apps row", {"Four apps unopened in a year", "{digits} apps unopened in a year"}},
        {"backup claim", {"The last backup was four weeks ago", "The last backup was {digits} weeks ago"}},
        {"memory rank", {"4th", "1,234th"}},
        {"plain number", {"4 of 4 items", "{digits} of {digits} items"}},
    };
    return all;
}

// In the child: writes every sentence, marked, on standard output.
TEST(CountsInTheSentenceLanguage, DISABLED_WriteEverySentence) {
    for (const Sentence& sentence : sentences()) {
        for (const std::int64_t count : {kSpelled, kInDigits})
            std::cout << kMark << sentence.name << '\t' << count << '\t' << sentence.make(count) << '\n';
    }
    std::cout.flush();
}

// The sentences a process started with `variable`=`value` writes, by name and count.
std::map<std::pair<std::string, std::int64_t>, std::string> sentencesUnder(const char* variable, const char* value) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* each : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_CTYPE"})
        environment.remove(QString::fromLatin1(each));
    environment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
    child.setProcessEnvironment(environment);
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=CountsInTheSentenceLanguage.DISABLED_WriteEverySentence")});
    std::map<std::pair<std::string, std::int64_t>, std::string> out;
    if (!child.waitForFinished(60'000)) return out;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
        if (!line.startsWith(QLatin1String(kMark))) continue;
        const QStringList parts = line.mid(int(std::strlen(kMark))).split('\t');
        if (parts.size() == 3) out[{parts[0].toStdString(), parts[1].toLongLong()}] = parts[2].toStdString();
    }
    return out;
}

std::string withDigits(std::string text, const std::string& digits) {
    const std::string mark = "{digits}";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + digits.size()))
        text.replace(at, mark.size(), digits);
    return text;
}

TEST(CountsInTheSentenceLanguage, EverySpelledCountReadsInEnglishUnderEveryLocale) {
    const struct {
        const char* variable;
        const char* value;
        // 1234 as the digits are written there: LC_NUMERIC's (or LC_ALL's)
        // format when set, else the translation's, English.
        const char* digits;
    } environments[] = {
        {"LANG", "C", "1234"},
        {"LANG", "en_US.UTF-8", "1,234"},
        {"LANG", "de_DE.UTF-8", "1,234"},
        {"LANG", "fr_FR.UTF-8", "1,234"},
        {"LC_NUMERIC", "de_DE.UTF-8", "1.234"},
        // A user who set every category at once.
        {"LC_ALL", "fr_FR.UTF-8", "1\u202F234"},
    };
    for (const auto& environment : environments) {
        const auto written = sentencesUnder(environment.variable, environment.value);
        const std::string where = std::string(environment.variable) + "=" + environment.value;
        ASSERT_EQ(written.size(), 2 * sentences().size()) << where << ": the child wrote no sentences";
        for (const auto& [name, texts] : expected()) {
            EXPECT_EQ(written.at({name, kSpelled}), texts.first) << name << " under " << where;
            // An ordinal is a word of the sentence, its digits included.
            const std::string digits = name == "memory rank" ? texts.second : withDigits(texts.second, environment.digits);
            EXPECT_EQ(written.at({name, kInDigits}), digits) << name << " under " << where;
        }
    }
}

// The words follow the translation in use, not a fixed English: a German
// translation spells its counts in German and picks its plural rules,
// while the digits still follow the number format asked for.
TEST(CountsInTheSentenceLanguage, TheWordsFollowTheTranslationInUse) {
    const std::string before = sentenceLanguage();
    const std::string pattern = "{count, plural, one {# file} other {# files}}";
    const struct {
        const char* language;
        std::int64_t count;
        const char* locale;
        const char* spelled;
        const char* counted;
    } cases[] = {
        {"en", 4, "de_DE", "four", "4 files"},
        {"de", 4, "en_US", "vier", "4 files"},
        {"de", 1, "en_US", "eins", "1 file"},
        {"de", 1234, "en_US", "1,234", "1,234 files"},
        {"en", 1234, "de_DE", "1.234", "1.234 files"},
        // French rules count 0 as one; English ones do not.
        {"fr", 0, "fr_FR", "z\u00E9ro", "0 file"},
        {"en", 0, "fr_FR", "zero", "0 files"},
    };
    for (const auto& c : cases) {
        setSentenceLanguage(c.language);
        EXPECT_EQ(spelledCount(c.count, c.locale), c.spelled) << c.language << " " << c.count;
        EXPECT_EQ(formatCountMessage(pattern, c.count, c.locale), c.counted) << c.language << " " << c.count;
    }
    setSentenceLanguage(before);
}

}  // namespace
}  // namespace countsInTheSentenceLanguageTest
}  // namespace vantry
