#include "words/CountedSentences.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace vantry::words {
namespace countedSentencesTest {
namespace {

TEST(CountedSentences, TheScanFindsEachHandWordedCountAndLeavesTheRestAlone) {
    const struct {
        const char* code;
        std::vector<int> lines;  // where a hand-worded count is found
    } cases[] = {
        {"auto a = n == 1 ? \"1 app\" : std::to_string(n) + \" apps\";", {1}},
        {"auto a = n != 1 ? \"s\" : \"\";", {1}},
        {"auto a = n==1?tr(\"One file\"):tr(\"%1 files\").arg(n);", {1}},
        {"auto a = n == 1 ? QObject::tr(\"1 file removed.\") : other;", {1}},
        {"auto a = n == 1 ? std::string(\"One thing\") : other;", {1}},
        {"auto a = n == 1 ? QStringLiteral(\"folder\") : other;", {1}},
        {"auto a = n == 1\n    ? tr(\"Uninstall\")\n    : tr(\"Uninstall %1 Apps\");", {1}},
        {"if (n == 1) return \"1 item opens at login\";", {1}},
        {"if (n == 1)\n    return QObject::tr(\"1 place behind a permission\");", {1}},
        {"if (n == 1) headline.tail = \"1 of them is running without you.\";", {1}},
        {"if (n == 1) summary += \" · 1 set\";", {1}},
        {"x = 2;\nparts.push_back(std::to_string(n) + \" related file(s)\");", {2}},
        // Not counts by hand: the pattern, a name, a day, a log template, a comment.
        {"auto a = formatCountMessage(\"{count, plural, one {# app} other {# apps}}\", n);", {}},
        {"auto a = n == 1 ? name : std::to_string(n) + \" apps\";", {}},
        {"if (n == 1) return QString::fromStdString(apps.front().name);", {}},
        {"if (days == 1) return \"Last open yesterday at \" + time;", {}},
        {"log.notice(\"{} path(s) left in place\", n);", {}},
        {"// n == 1 ? \"1 app\" : \"apps\"\n/* if (n == 1) return \"one\"; */", {}},
        {"auto a = n == 10 ? \"ten\" : \"more\"; auto b = n == 1 ? 2 : 3;", {}},
        {"auto q = '\"'; auto a = n == 1 ? count : 0; auto s = \"a\";", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> lines;
        for (const HandCount& found : handCountsIn(QStringLiteral("t.cpp"), QString::fromUtf8(c.code))) {
            lines.push_back(found.line);
        }
        EXPECT_EQ(lines, c.lines) << c.code;
    }
}

// Every counted sentence goes through formatCountMessage, so each count reads
// in the form the plural rules pick ("1 other thing", "Delete 1 File").
TEST(CountedSentences, NoSourceWordsACountByHand) {
    // Branches on one that name the one subject rather than count it.
    const struct {
        const char* file;
        const char* literal;
    } namesTheOne[] = {
        {"apps/UninstallReviewWording.cpp", "What "},  // "What <the app> Left Behind"
        {"disk/ScanNaming.cpp", " in "},               // "<the scan> in <the one place>"
    };
    const QString folder = QStringLiteral(VANTRY_SOURCE_DIR);
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/base/CountWording.h")))
        << "the sources were not found under " << folder.toStdString();
    QStringList offenders;
    for (const HandCount& found : handCounts(folder)) {
        const bool named = std::any_of(std::begin(namesTheOne), std::end(namesTheOne), [&](const auto& n) {
            return found.file == QLatin1String(n.file) && found.literal == QString::fromUtf8(n.literal);
        });
        if (!named) offenders << found.file + ":" + QString::number(found.line) + ": " + found.shape;
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.size()
                                     << " counts worded by hand; word them with formatCountMessage:\n"
                                     << offenders.join('\n').toStdString();
}

}  // namespace
}  // namespace countedSentencesTest
}  // namespace vantry::words
