#include "KeptHomeFixture.h"

#include "clean/CleanWording.h"
#include "clean/views/CleanCoverageNote.h"
#include "clean/views/CleanReviewView.h"
#include "clean/views/CleanSectionView.h"
#include "model/services/AppServices.h"
#include "support/CleanFleetRun.h"
#include "support/FakeCleanService.h"
#include "ui/KitTesting.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace baseSetAsideNoteTest {
namespace {

using test::KeptHome;

void settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
}

// The Clean page after a real look through a cache base that was set aside
// says, under what was missed, which one and what it cleaned instead.
TEST(BaseSetAsideNoteTest, TheCleanPageSaysInOneSentenceWhichBaseWasSetAsideAndWhy) {
    test::ensureApp();
    struct Case {
        const char* name;
        bool byLink;  // ~/.cache made a link to ~/Projects, XDG_CACHE_HOME unset
        QString sentence;
    };
    const std::vector<Case> cases{
        {"variable", false,
         "XDG_CACHE_HOME points at ~/Projects, a folder of your own, so Vantry cleans ~/.cache instead."},
        {"link", true, "~/.cache leads to ~/Projects, a folder of your own, so Vantry cleans nothing there."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeptHome fixture;
        if (c.byLink) fixture.folder.symlink("homes/ada/.cache", fixture.home + "/Projects");
        auto places = std::make_shared<const Places>(fixture.sources(c.byLink ? "" : fixture.home + "/Projects"));
        test::FakeCleanService fake;
        fake.setSnapshot(test::scanStandardFleet(fixture.home, places));
        ASSERT_EQ(fake.snapshot()->setAsideBases.size(), 1u);
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            AppServices services;
            services.clean = &fake;
            CleanSectionView page;
            KitEnvironment::setOverrides(&page, {.colorScheme = scheme, .reduceMotion = true, .services = &services});
            page.resize(1000, 900);
            page.show();
            settle();
            ASSERT_NE(page.review(), nullptr);
            CleanCoverageNote* note = page.review()->coverageNote();
            ASSERT_NE(note, nullptr);
            EXPECT_TRUE(note->listLines().isEmpty());  // folded until asked
            QTest::mouseClick(note->listLink(), Qt::LeftButton);
            settle();
            // After the targets out of reach, once.
            EXPECT_EQ(note->listLines().count(c.sentence), 1);
            EXPECT_EQ(note->listLines().back(), c.sentence);
            test::snapshot(&page, QStringLiteral("clean-base-set-aside-%1-%2")
                                      .arg(QLatin1String(c.name), scheme == ColorScheme::dark ? "dark" : "light"));
        }
    }
}

TEST(BaseSetAsideNoteTest, EachKindOfSetAsideReadsAsOneSentence) {
    const std::string home = "/home/ada";
    auto base = [&](std::string given, std::optional<BaseUnfitness> givenWhy, std::string resolved,
                    std::optional<BaseUnfitness> fallbackWhy) {
        SetAsideBase made;
        made.which = BaseFolder::cache;
        made.given = given;
        made.givenResolved = given.starts_with('/') ? given : std::string();
        made.givenUnfit = givenWhy;
        made.fallback = home + "/.cache";
        made.fallbackResolved = resolved;
        made.fallbackUnfit = fallbackWhy;
        return made;
    };
    using U = BaseUnfitness;
    struct Case {
        SetAsideBase base;
        std::string sentence;
    };
    const std::vector<Case> cases{
        {base("cache", U::notAbsolute, home + "/.cache", std::nullopt),
         "XDG_CACHE_HOME points at cache, not a full path, so Vantry cleans ~/.cache instead; it reads nothing there."},
        {base("/tmp", U::systemFolder, home + "/.cache", std::nullopt),
         "XDG_CACHE_HOME points at /tmp, a folder of the system, so Vantry cleans ~/.cache instead."},
        {base("", std::nullopt, home + "/.cache", U::workTree),
         "~/.cache is a folder in or holding a version-control work tree, so Vantry cleans nothing there."},
        {base(home + "/code", U::ownFolder, home, U::homeOrAbove),
         "XDG_CACHE_HOME points at ~/code, a folder of your own, and ~/.cache leads to ~, your home folder or a "
         "folder above it, so Vantry cleans neither."},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanPhrases::setAsideSentence(c.base), c.sentence);

    // The data base's Trash is still read and emptied where a usable
    // variable leads, and the sentence says so.
    SetAsideBase data = base(home + "/Documents", U::userFolder, home + "/.local/share", std::nullopt);
    data.which = BaseFolder::data;
    data.fallback = home + "/.local/share";
    EXPECT_EQ(CleanPhrases::setAsideSentence(data),
              "XDG_DATA_HOME points at ~/Documents, " + std::string(baseUnfitnessPhrase(U::userFolder)) +
                  ", so Vantry cleans ~/.local/share instead; it still reads and empties the Trash in ~/Documents.");
}

}  // namespace
}  // namespace baseSetAsideNoteTest
}  // namespace vantry
