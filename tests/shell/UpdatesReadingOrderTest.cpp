#include "FakeShellServices.h"
#include "docket/DocketFixtures.h"

#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "apps/services/UpdatesWaiting.h"
#include "apps/views/UpdatesListView.h"
#include "docket/services/DocketRefresh.h"
#include "docket/services/DocketState.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewRefresh.h"
#include "overview/services/OverviewState.h"
#include "app/views/DesktopSidebarList.h"
#include "app/views/OverviewGrid.h"
#include "app/views/SidebarRow.h"
#include "support/GenProperty.h"
#include "support/GenReadingOrders.h"
#include "support/TestEnvironment.h"
#include "system/services/VitalsState.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChrome.h"

#include <QApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace vantry {
namespace updatesReadingOrderTest {
namespace {

using test::ReadingOrder;

constexpr Date kNow = Date(std::chrono::seconds(1'798'700'000));

// What one surface says of the updates waiting: a number, or checking (no
// number, no verdict).
struct Said {
    std::string surface;
    std::optional<std::size_t> count;  // none: checking, or silent
    std::string words;                 // the text it shows, for the report
};

std::vector<PendingUpdate> aptUpdates(int count) {
    std::vector<PendingUpdate> made;
    for (int index = 0; index < count; ++index) {
        const std::string name = "lib-order-" + std::to_string(index);
        made.push_back({name, "2.0-1", "apt:" + name, true, 100'000, "1.0-1"});
    }
    return made;
}

std::vector<AppUpdate> flatpakUpdates(int count) {
    std::vector<AppUpdate> made;
    for (int index = 0; index < count; ++index) {
        const std::string id = "org.example.Order" + std::to_string(index);
        made.push_back({"flatpak:" + id, "Order " + std::to_string(index), "1.0", "2.0", "Flatpak", false, {},
                        std::nullopt});
    }
    return made;
}

void require(bool holds, const std::string& why) {
    if (!holds) RC_FAIL(why);
}

std::optional<std::size_t> leadingCount(const std::string& text, const QRegularExpression& pattern) {
    const auto match = pattern.match(QString::fromStdString(text));
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toULongLong();
}

// The surfaces every step reads, over one model: the sidebar's badge, the
// Overview's hero and Updates card, the Updates page.
struct Surfaces {
    test::FakeShellServices fake;
    VantryModel model;
    std::unique_ptr<DesktopSidebarList> sidebar;
    std::unique_ptr<OverviewGrid> grid;
    std::unique_ptr<UpdatesListView> page;
    std::unique_ptr<DocketRefresh> digest;

    Surfaces() {
        fake.apps.updaterName = "GNOME Software";
        sidebar = std::make_unique<DesktopSidebarList>(model);
        KitEnvironment::setOverrides(sidebar.get(), {.services = &fake.services});
        grid = std::make_unique<OverviewGrid>(model);
        KitEnvironment::setOverrides(grid.get(), {.services = &fake.services});
        grid->resize(1000, 800);
        page = std::make_unique<UpdatesListView>(model.apps());
        KitEnvironment::setOverrides(page.get(), {.services = &fake.services});
        page->resize(900, 700);
    }

    void startDigest() {
        DocketSources sources;
        sources.memory = &model.memory();
        sources.process = &model.process();
        sources.overview = &model.overview();
        sources.apps = &model.apps();
        sources.vitals = &model.vitals();
        sources.clock = [] { return kNow; };
        sources.isAlive = [](const ProcessToken&) { return false; };
        digest = std::make_unique<DocketRefresh>(model.docket(), std::move(sources));
        digest->refreshNow();
    }

    std::vector<Said> read() {
        QApplication::processEvents();
        if (digest) digest->refreshNow();
        grid->refresher().refreshNow();
        // The page rebuilds on a change of its query; a search of spaces filters nothing.
        page->setQuery(QStringLiteral(" "));
        page->setQuery(QString());
        QApplication::processEvents();
        std::vector<Said> said;

        const SidebarBadge& badge = sidebar->row(DesktopSection::updates)->badge();
        said.push_back({"badge",
                        badge.kind == SidebarBadge::Kind::progress ? std::nullopt : std::optional(badge.rowBadgeNumber()),
                        badge.kind == SidebarBadge::Kind::progress ? "progress" : std::to_string(badge.rowBadgeNumber())});

        const auto& cards = grid->boardState().board().cards;
        const auto card = std::ranges::find(cards, BentoWidget::updates, &BentoCard::widget);
        std::string headline;
        if (card != cards.end() && card->content)
            if (const auto* proposal = card->content->as<ProposalContent>(); proposal && proposal->headline)
                headline = *proposal->headline;
        static const QRegularExpression behind(QStringLiteral("^(\\d+) (?:is|are) behind$"));
        said.push_back({"card", leadingCount(headline, behind), headline.empty() ? "no card" : headline});

        const auto subtitle = PageChrome::of(page.get())->modifier().subtitle.value_or("");
        static const QRegularExpression available(QStringLiteral("^(\\d+) available"));
        said.push_back({"page", leadingCount(subtitle, available), subtitle});

        std::string listed = page->messageText().toStdString();
        for (const auto& section : page->sections()) listed += " | " + section.title;
        said.push_back({"page list", std::nullopt, listed});

        said.push_back({"hero", std::nullopt, grid->words(model.docket().docket()).verdict});
        return said;
    }
};

std::string described(const std::vector<Said>& said) {
    std::ostringstream out;
    for (const auto& s : said) out << "  " << s.surface << ": " << s.words << "\n";
    return out.str();
}

// The readings behind the surfaces answer in any order, the package system's
// perhaps with a failure: after each answer no two surfaces give different
// counts, a count is the one the readings make once both halves of the
// updates reading answered, and nothing says a verdict ("Up to date",
// "Nothing needs you", "Running well", a count) before its readings have.
void readingsInAnyOrder(int aptCount, int flatpakCount, const ReadingOrder& order, bool systemFails) {
    Surfaces surfaces;
    std::set<std::string> answered;
    const auto step = [&](const std::string& reading) {
        if (reading == "system") {
            SoftwareUpdateReading listed;
            listed.updates = aptUpdates(aptCount);
            listed.checkedAt = kNow;
            surfaces.model.overview().publishUpdates(systemFails ? std::nullopt : std::optional(listed), kNow);
        } else if (reading == "apps") {
            surfaces.model.apps().setUpdates(flatpakUpdates(flatpakCount));
            surfaces.model.apps().setUpdatesChecked(true);
        } else if (reading == "processes") {
            surfaces.model.process().setSnapshot(ProcessSnapshot(kNow, {}));
        } else if (reading == "disk") {
            VitalsSnapshot vitals;
            vitals.diskTotalGB = 500;
            vitals.diskFreeGB = 300;
            surfaces.model.vitals().setNow(vitals);
        } else if (reading == "digest") {
            surfaces.startDigest();
        }
        answered.insert(reading);
    };
    const auto check = [&](const std::string& after) {
        const auto said = surfaces.read();
        const bool updatesRead = answered.contains("system") && answered.contains("apps");
        const std::size_t expected = static_cast<std::size_t>((systemFails ? 0 : aptCount) + flatpakCount);
        const std::string context = "after " + after + (systemFails ? " (the package system failed)" : "") +
                                    ", " + std::to_string(aptCount) + " apt and " + std::to_string(flatpakCount) +
                                    " flatpak updates:\n" + described(said);
        for (const auto& s : said) {
            if (!s.count) continue;
            require(updatesRead, s.surface + " counts before the updates were read; " + context);
            require(*s.count == expected, s.surface + " counts other updates than were read; " + context);
        }
        const auto& page = said[3].words;
        const auto& hero = said[4].words;
        const bool digestRead = updatesRead && answered.contains("processes") && answered.contains("disk") &&
                                answered.contains("digest");
        if (!digestRead)
            for (const char* verdict : {"Running well", "nothing needs you", "Nothing needs you", "up to date"})
                require(hero.find(verdict) == std::string::npos,
                              std::string("the hero says a verdict before its readings answered; ") + context);
        if (!updatesRead) {
            require(said[0].words == "progress", "the badge is not checking; " + context);
            require(said[2].words.starts_with("Checking"), "the page is not checking; " + context);
            require(page.find("up to date") == std::string::npos && page.find("Up to date") == std::string::npos,
                          "the page says up to date; " + context);
        } else if (expected > 0) {
            require(said[0].count == expected, "the badge does not count; " + context);
            require(said[1].count == expected, "the card does not count; " + context);
            require(said[2].count == expected, "the page does not count; " + context);
            require(hero.find("nothing needs you") == std::string::npos,
                          "the hero says nothing needs you over waiting updates; " + context);
        } else {
            require(said[1].words == "no card", "a card over no updates; " + context);
        }
    };
    check("the start");
    for (const auto& answer : order) {
        step(answer.reading);
        check(answer.reading);
    }
}

TEST(UpdatesReadingOrder, EverySurfaceSaysTheOneCountOrChecking) {
    test::ensureApp();
    test::DefaultLocale locale;
    const auto run = test::runProperty(
        "UpdatesReadingOrder.EverySurfaceSaysTheOneCountOrChecking",
        [] {
            const int aptCount = *rc::gen::inRange(0, 4);
            const int flatpakCount = *rc::gen::inRange(0, 4);
            const bool systemFails = *rc::gen::weightedElement<bool>({{4, false}, {1, true}});
            const auto order =
                *test::genReadingOrder({"system", "apps", "processes", "disk", "digest"}, 0);
            readingsInAnyOrder(aptCount, flatpakCount, order, systemFails);
        },
        500);
    EXPECT_TRUE(run.passed) << run.report;
    EXPECT_GE(run.cases, 500);
}

// The fault users saw, named: three flatpak updates, and the package system
// answering before the app check. Until the app check answers every surface
// is checking; then all say three.
TEST(UpdatesReadingOrder, ThreeFlatpakUpdatesAreCheckingUntilTheAppCheckAnswers) {
    test::ensureApp();
    test::DefaultLocale locale;
    Surfaces surfaces;
    surfaces.startDigest();
    VitalsSnapshot vitals;
    vitals.diskTotalGB = 500;
    surfaces.model.vitals().setNow(vitals);
    surfaces.model.process().setSnapshot(ProcessSnapshot(kNow, {}));
    SoftwareUpdateReading none;
    none.checkedAt = kNow;
    surfaces.model.overview().publishUpdates(none, kNow);
    auto said = surfaces.read();
    EXPECT_EQ(said[0].words, "progress") << described(said);
    EXPECT_EQ(said[1].words, "no card") << described(said);
    EXPECT_TRUE(said[2].words.starts_with("Checking")) << described(said);
    EXPECT_EQ(said[4].words.find("Running well"), std::string::npos) << described(said);

    surfaces.model.apps().setUpdates(flatpakUpdates(3));
    surfaces.model.apps().setUpdatesChecked(true);
    said = surfaces.read();
    EXPECT_EQ(said[0].count, 3u) << described(said);
    EXPECT_EQ(said[1].words, "3 are behind") << described(said);
    EXPECT_TRUE(said[2].words.starts_with("3 available")) << described(said);
    EXPECT_EQ(said[4].words.find("nothing needs you"), std::string::npos) << described(said);
}

}  // namespace
}  // namespace updatesReadingOrderTest
}  // namespace vantry
