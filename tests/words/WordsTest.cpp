// What a user reads speaks of this computer as it is: no screen that
// scripts/screens renders and no sentence catalogue names another system's
// places, programs or key glyphs. New screens join through ScreenCatalog,
// new tables through SentenceCatalogues.cpp.
#include "gallery/ScreenCatalog.h"
#include "support/TestEnvironment.h"
#include "words/ForbiddenWords.h"
#include "words/ScreenTexts.h"
#include "words/SentenceCatalogues.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace vantry::words {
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
        {"In System Settings ▸ Login Items", {"System Settings"}},
        {"Settings (⌘,)", {"⌘"}},
        {"⌥⇧⌃W", {"⌥", "⇧", "⌃"}},
        {"This Computer", {}},
        {"reopen from the dock or panel", {}},
        {"Docker engine", {}},
        {"MacBook-free iMac text: Macintosh", {}},
        {"Show in Files (Ctrl+Shift+W)", {}},
        {"System settings", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(forbiddenWordsIn(QString::fromUtf8(c.text)), c.found) << c.text;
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
    const QStringList texts = readableTexts(&root);
    for (const char* expected : {"label text", "button text", "tip text", "described text", "submenu title",
                                 "nested action", "context action"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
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

}  // namespace
}  // namespace vantry::words
