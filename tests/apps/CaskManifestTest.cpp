#include "apps/CaskManifest.h"
#include "platform/Log.h"
#include "apps/AppsFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vantry {
namespace caskManifestTest {
namespace {

using test::FakeCommandRunner;
using test::TempFolder;

TEST(CaskManifestTest, CasksWithTargetsAndZapPaths) {
    auto manifests = CaskManifest::parse(R"({"casks": [
        {"token": "orbit", "installed": "2.1",
         "artifacts": [
            {"app": ["Orbit.app", {"odd": 1}, "Orbit Helper.app"]},
            {"app": ["Ignored.app"], "target": "~/Applications/Orbit Beta.app"},
            {"zap": [{"trash": "~/Library/Caches/orbit", "delete": "/x"},
                     {"trash": ["~/Library/Orbit*", "", 3]},
                     {"rmdir": "~/Library/Orbit"}]},
            "not an object"
         ]},
        {"token": "", "installed": "1"},
        {"installed": "1"},
        {"token": "fonts-only", "artifacts": [{"font": ["A.ttf"]}]}
    ]})");
    ASSERT_EQ(manifests.size(), 2u);
    EXPECT_EQ(manifests[0].token, "orbit");
    EXPECT_EQ(manifests[0].version, "2.1");
    EXPECT_EQ(manifests[0].appTargets,
              (std::vector<std::string>{"/Applications/Orbit.app", "/Applications/Orbit Helper.app",
                                        "~/Applications/Orbit Beta.app"}));
    EXPECT_EQ(manifests[0].zapPaths, (std::vector<std::string>{"~/Library/Caches/orbit", "~/Library/Orbit*"}));
    EXPECT_EQ(manifests[1].token, "fonts-only");
    EXPECT_EQ(manifests[1].version, "");
    EXPECT_TRUE(manifests[1].appTargets.empty());

    EXPECT_TRUE(CaskManifest::parse("not json").empty());
    EXPECT_TRUE(CaskManifest::parse(R"({"formulae": []})").empty());
    EXPECT_TRUE(CaskManifest::parse(R"({"casks": [{"token": "a"}, 3]})").empty());
}

TEST(CaskManifestTest, AppPathsMapToTheLastCaskThatClaimsThem) {
    TempFolder temp;
    const std::string home = temp.mkdir("home");
    temp.mkdir("Applications/Orbit.app");
    temp.mkdir("home/Applications/Beta.app");
    temp.symlink("Applications/Link.app", temp / "Applications/Orbit.app");
    std::vector<CaskManifest> manifests{
        {"orbit",
         "1",
         {temp / "Applications/Orbit.app", "~/Applications/Beta.app", temp / "Applications/Gone.app"},
         {}},
        {"orbit-link", "1", {temp / "Applications/Link.app"}, {}},
    };
    auto tokens = CaskManifest::tokensByAppPath(manifests, home);
    EXPECT_EQ(tokens, (std::map<std::string, std::string>{{temp / "Applications/Orbit.app", "orbit-link"},
                                                          {temp / "home/Applications/Beta.app", "orbit"}}));
}

TEST(CaskManifestTest, LoadingAsksHomebrewOnlyWhenItIsThere) {
    FakeCommandRunner missing;
    Log::clearRecent();
    EXPECT_TRUE(CaskManifest::loadInstalled(missing).empty());
    EXPECT_EQ(missing.calls().size(), 1u);

    FakeCommandRunner runner;
    test::answerLocate(runner, "brew", "/usr/local/bin/brew");
    runner.answer("/usr/local/bin/brew", {"info", "--json=v2", "--installed"},
                  test::output(R"({"formulae": [], "casks": [{"token": "a", "artifacts": [{"app": ["A.app"]}]},
                                                            {"token": "b"}]})"));
    EXPECT_EQ(CaskManifest::loadInstalled(runner).size(), 2u);
    bool logged = false;
    for (const auto& record : Log::recent()) {
        logged =
            logged || (record.category == "cask" && record.message == "brew reports 2 cask(s), 1 of them applications");
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace caskManifestTest
}  // namespace vantry
