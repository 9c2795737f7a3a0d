// What a user reads speaks of this computer as it is: no screen that
// scripts/screens renders and no sentence catalogue names another system's
// places, programs or key glyphs. New screens join through ScreenCatalog,
// new tables through SentenceCatalogues.cpp.
#include "checkup/CheckRegistry.h"
#include "gallery/ScreenCatalog.h"
#include "support/TestEnvironment.h"
#include "words/ForbiddenWords.h"
#include "words/ScreenTexts.h"
#include "words/SentenceCatalogues.h"
#include "words/SourceLiterals.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantry::words {
namespace wordsTest {
namespace {

TEST(Words, TheMatcherFindsEachWordAndLeavesLinuxWordsAlone) {
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"This Mac", {"Mac"}},
        {"Files for older Intel Macs.", {"Macs"}},
        {"Your Mac's disk", {"Mac"}},
        {"macOS keeps it", {"macOS"}},
        {"Show in Finder", {"Finder"}},
        {"Reopen it from the Dock", {"Dock"}},
        {"Reindex Spotlight; open Launchpad", {"Spotlight", "Launchpad"}},
        {"In System Settings ▸ Login Items", {"System Settings", "Login Items"}},
        {"Settings (⌘,)", {"⌘"}},
        {"⌥⇧⌃W", {"⌥", "⇧", "⌃"}},
        {"This Computer", {}},
        {"reopen from the dock or panel", {}},
        {"Docker engine", {}},
        {"MacBook-free iMac text: Macintosh", {}},
        {"Show in Files (Ctrl+Shift+W)", {}},
        {"System settings", {}},
        {"Settings stay in your Library after the app is gone", {"Library"}},
        {"Let Vantry read the whole Library first.", {"Library"}},
        {"Also in iCloud", {"iCloud"}},
        {"Turn Vantry on in Privacy & Security ▸ Full Disk Access", {"Privacy & Security", "Full Disk Access"}},
        {"Panel under the menu bar; Menu Bar Only; the menu-bar panel", {"menu bar", "Menu Bar", "menu-bar"}},
        {"Chrome, Edge and Arc's cache", {"Arc"}},
        {"0 available · APT · Sparkle", {"Sparkle"}},
        {"opens x-apple.systempreferences:com.apple.LoginItems", {"x-apple."}},
        {"~/Library/Caches and Library/Application Support/Arc", {"Arc"}},
        {"Photos Library.photoslibrary", {}},
        {"a shared library, an archive, the arch, sparkles", {}},
        {"Open the panel or the tray", {}},
        {"Open Time Machine", {"Time Machine"}},
        {"Turn it on under Apple Intelligence & Siri", {"Apple Intelligence", "Siri"}},
        {"Everything in your Applications folders; drag it to the applications folder",
         {"Applications folders", "applications folder"}},
        {"a backup machine on the same time; sirius; the system's on-device model; ~/Applications", {}},
        {"Empty the Bin; the Bin is empty", {"Bin", "Bin"}},
        {"/usr/bin holds a binary, a bin of scraps, Binary", {}},
        {"General \u25B8 Startup Disk", {"Startup Disk"}},
        {"this computer's disk, the startup disks", {}},
        {"launchd toggle refused", {"launchd"}},
        {"Login items and services \u2014 2 broken; Background items", {"Login items", "Background items"}},
        {"Login Item \u00B7 Enabled; when an app you put in the Trash leaves things behind",
         {"Login Item", "put in the Trash"}},
        {"General \u25B8 Login Items & Extensions; Background Items; a Login item",
         {"Login Items", "Background Items", "Login item"}},
        {"Couldn't remove Tool from login items; reads login and background items; a background item",
         {"login items", "background items", "background item"}},
        {"STARTUP & BACKGROUND ITEMS; Only for removing a login item", {"BACKGROUND ITEMS", "login item"}},
        {"Startup apps and services; Services that fail to start; Autostart; LoginItems-Settings", {}},
        {"a login itemiser, background itemsets, log in items, background processes", {}},
        {"systemd toggle refused; launchctl list; launchd.conf", {"launchd"}},
        {"security.filevault \u00B7 measured \u00B7 read-only", {"security.filevault"}},
        {"stability.uptime, storage.timemachine and memory.pressure", {"stability.uptime", "storage.timemachine",
                                                                      "memory.pressure"}},
        {"Disk encryption \u00B7 measured \u00B7 read-only", {}},
        {"network.target, system.slice and storage.json failed; the system. It reads", {}},
        {"Quick Look 2 Files; Close Quick Look; Flat or Liquid Glass", {"Quick Look", "Quick Look", "Liquid Glass"}},
        {"without an icon in the dock or panel; no Icons in the Dock", {"icon in the dock", "Icons in the Dock"}},
        {"Preview 2 Files; a QuickLook cache; the liquid glass of a lamp; Show pinned apps in the dock", {}},
        {"Open Software Update; General \u25B8 Software Update", {"Software Update", "Software Update"}},
        {"Open Software Updater; iPhone Software Updates; a software update", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(forbiddenWordsIn(QString::fromUtf8(c.text)), c.found) << c.text;
}

// Every check's id, so none can reach a screen unnoticed.
TEST(Words, TheMatcherKnowsEveryCheckId) {
    for (const auto& check : CheckRegistry::build(CheckRegistry::Readers{})) {
        const QString id = QString::fromStdString(check->id().rawValue);
        EXPECT_EQ(forbiddenWordsIn(id), QStringList{id});
        EXPECT_TRUE(forbiddenWordsIn(QString::fromStdString(check->title())).isEmpty()) << check->title();
    }
}

TEST(Words, TheWalkReadsLabelsButtonsMenusTipsAndAccessibleTexts) {
    test::ensureApp();
    QWidget root;
    auto* label = new QLabel(QStringLiteral("label text"), &root);
    label->hide();  // not shown yet still counts
    auto* button = new QPushButton(QStringLiteral("button text"), &root);
    button->setToolTip(QStringLiteral("tip text"));
    button->setAccessibleDescription(QStringLiteral("described text"));
    auto* menu = new QMenu(&root);
    auto* submenu = menu->addMenu(QStringLiteral("submenu title"));
    submenu->addAction(QStringLiteral("nested action"));
    root.addAction(new QAction(QStringLiteral("context action"), &root));
    auto* console = new QPlainTextEdit(QStringLiteral("log line text"), &root);
    console->setReadOnly(true);
    auto* preview = new QPlainTextEdit(QStringLiteral("a file's own text"), &root);
    preview->setProperty("showsFileContents", true);
    const QStringList texts = readableTexts(&root);
    for (const char* expected : {"label text", "button text", "tip text", "described text", "submenu title",
                                 "nested action", "context action", "log line text"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_FALSE(texts.contains(QStringLiteral("a file's own text"))) << "a preview shows data, not wording";
}

TEST(Words, EveryScreenSpeaksOfThisComputer) {
    test::ensureApp();
    QStringList offenders;
    QStringList screensWithoutText;
    bool sawSidebarHeading = false;
    for (const Screen& screen : ScreenCatalog::screens()) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(screen, ColorScheme::light));
        page->show();
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
        const QStringList texts = readableTexts(page.get());
        if (texts.isEmpty()) screensWithoutText << screen.name;
        sawSidebarHeading = sawSidebarHeading || texts.contains(QStringLiteral("This Computer"));
        for (const QString& text : texts) {
            const QStringList found = forbiddenWordsIn(text);
            if (!found.isEmpty()) offenders << screen.name + ": \"" + text + "\" (" + found.join(", ") + ")";
        }
    }
    offenders.removeDuplicates();
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join('\n').toStdString();
    EXPECT_TRUE(screensWithoutText.isEmpty()) << screensWithoutText.join(", ").toStdString();
    // The walk reaches the main window's sidebar headings.
    EXPECT_TRUE(sawSidebarHeading);
}

TEST(Words, EverySentenceCatalogueSpeaksOfThisComputer) {
    test::ensureApp();
    for (const SentenceCatalogue& catalogue : sentenceCatalogues()) {
        SCOPED_TRACE(catalogue.name);
        const std::vector<std::string> sentences = catalogue.sentences();
        EXPECT_FALSE(sentences.empty());
        QStringList offenders;
        for (const std::string& sentence : sentences) {
            const QString text = QString::fromStdString(sentence);
            if (const QStringList found = forbiddenWordsIn(text); !found.isEmpty()) {
                offenders << "\"" + text + "\" (" + found.join(", ") + ")";
            }
        }
        EXPECT_TRUE(offenders.isEmpty()) << offenders.join('\n').toStdString();
    }
}

TEST(Words, TheLiteralReaderKeepsSpacedStringsAndSkipsComments) {
    const QString text = QStringLiteral(
        "// \"in a comment\"\n"
        "auto a = \"one word\"; /* \"block comment\" */ auto b = \"key\";\n"
        "auto c = '\"'; auto n = 1'000; auto d = \"escaped \\\" quote\";\n"
        "auto e = R\"x(raw \"text\")x\"; auto f = \"https://host.example/a b\";\n");
    std::vector<std::pair<int, QString>> found;
    for (const SourceLiteral& literal : spacedLiteralsIn(QStringLiteral("t.cpp"), text)) {
        found.emplace_back(literal.line, literal.text);
    }
    const std::vector<std::pair<int, QString>> expected = {
        {2, QStringLiteral("one word")},
        {3, QStringLiteral("escaped \\\" quote")},
        {4, QStringLiteral("raw \"text\"")},
        {4, QStringLiteral("https://host.example/a b")},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(withoutPaths(QStringLiteral("~/Library/Application Support/Arc is Arc")), QStringLiteral("is Arc"));
}

// Sentences, titles and log lines (the console shows them) live in string
// literals with a space. Paths keep their names; the matching keys below are
// the other system's own names, compared with what it reports, never shown.
TEST(Words, NoSpacedLiteralInTheSourcesNamesTheOtherSystem) {
    const struct {
        const char* file;
        const char* literal;
    } matchingKeys[] = {
        {"clean/MacOSInstallerPolicy.cpp", "Install macOS "},  // installer bundles' own names
        // The other system's names for its previewer's folders.
        {"files/FootprintSurface.cpp", "Quick Look Extension"},
        {"files/FootprintSurface.cpp", "Quick Look Extension (system)"},
    };
    const QString folder = QStringLiteral(VANTRY_SOURCE_DIR);
    const std::vector<SourceLiteral> literals = spacedLiterals(folder);
    ASSERT_GT(literals.size(), 1000u) << "the sources were not found under " << folder.toStdString();
    QStringList offenders;
    for (const SourceLiteral& literal : literals) {
        const QStringList found = forbiddenWordsIn(withoutPaths(literal.text));
        if (found.isEmpty()) continue;
        const bool key = std::any_of(std::begin(matchingKeys), std::end(matchingKeys), [&](const auto& k) {
            return literal.file == QLatin1String(k.file) && literal.text == QString::fromUtf8(k.literal);
        });
        if (!key) {
            offenders << literal.file + ":" + QString::number(literal.line) + ": \"" + literal.text + "\" (" +
                             found.join(", ") + ")";
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.size() << " literals:\n" << offenders.join('\n').toStdString();
}

}  // namespace
}  // namespace wordsTest
}  // namespace vantry::words
