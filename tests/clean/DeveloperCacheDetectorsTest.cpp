#include "CleanDetectorFixture.h"

#include "clean/DeveloperCacheDetectors.h"

#include <gtest/gtest.h>

namespace vantry {
namespace developerCacheDetectorsTest {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;

class DeveloperCacheDetectorsTest : public test::CleanDetectorFixture {
protected:
    void artifact(const std::string& relative, double days) {
        file(relative + "/lib/index.js", 5000, days);
        date(home + "/" + relative + "/lib", days);
        date(home + "/" + relative, days);
    }
};

TEST_F(DeveloperCacheDetectorsTest, ToolCachesWhileTheirMarkerExists) {
    file(".npm/_cacache/index-v5/blob");
    file(".yarn/cache/pkg.zip");       // Yarn's marker .yarn exists
    file(".cache/yarn/v6/pkg/blob");   // and Linux's marker .cache/yarn
    file(".cache/pip/http/blob");      // pip on Linux: the cache is its own marker
    file(".local/share/pnpm/store/v3/blob");
    file("Library/Caches/Homebrew/downloads/a.tar.gz");
    file("elsewhere/JetBrains/x");
    temp.symlink("home/Library/Application Support/JetBrains", home + "/elsewhere/JetBrains");
    file("Library/Caches/JetBrains/IdeaIC/blob");  // its marker is a link: not offered
    folder(".cache/uv");                            // marker there, nothing measured
    auto findings = detect(DevToolCachesDetector(devToolCaches));
    EXPECT_EQ(relativePaths(findings),
              (Paths{".npm/_cacache", ".yarn/cache", ".cache/pip", "Library/Caches/Homebrew/downloads",
                     ".local/share/pnpm/store", ".cache/yarn"}));
    ASSERT_EQ(findings.size(), 6u);
    EXPECT_EQ(findings[0].displayName, "npm: download cache");
    EXPECT_EQ(findings[2].displayName, "pip: download cache");
    EXPECT_EQ(findings[0].evidence, CleanEvidence::of(CleanEvidence::Case::regenerableBySystem));
}

TEST_F(DeveloperCacheDetectorsTest, AIToolsAndDownloadedModels) {
    file(".cache/huggingface/xet/chunks/blob");
    file(".cache/huggingface/hub/models--x/blob");
    file(".ollama/models/blobs/sha256-abc");
    auto ai = detect(AIToolCachesDetector(aiToolCaches));
    EXPECT_EQ(relativePaths(ai), (Paths{".cache/huggingface/xet"}));
    auto models = detect(DownloadedAIModelsDetector(downloadedAIModels));
    ASSERT_EQ(relativePaths(models), (Paths{".ollama/models"}));
    EXPECT_EQ(models[0].evidence, CleanEvidence::of(CleanEvidence::Case::userChoice));
    EXPECT_EQ(models[0].displayName, "Ollama: downloaded AI models");
}

TEST_F(DeveloperCacheDetectorsTest, BuildFoldersOfProjectsAWeekUntouched) {
    file("Projects/app/package.json");
    artifact("Projects/app/node_modules", 10);
    file("Projects/fresh/package.json");
    artifact("Projects/fresh/node_modules", 6);
    artifact("Projects/notes/build", 30);  // no marker: neither offered nor searched
    file("Projects/notes/build/nested/Cargo.toml");
    artifact("Projects/notes/build/nested/target", 30);
    folder("Code/tool/.git");
    artifact("Code/tool/.venv", 30);
    folder("Code/.cache/x/.git");
    artifact("Code/.cache/x/target", 30);
    folder("dev/a/b/c/.git");
    artifact("dev/a/b/c/target", 30);  // four levels below the root's parent: too deep
    folder("dev/a/b/.git");
    artifact("dev/a/b/dist", 30);
    file("elsewhere/proj/go.mod");
    artifact("elsewhere/proj/vendor-build/build", 30);
    temp.symlink("home/Repos", home + "/elsewhere");

    auto findings = detect(ProjectBuildArtifactsDetector(projectBuildArtifacts));
    EXPECT_EQ(relativePaths(findings), (Paths{"Projects/app/node_modules", "Code/tool/.venv", "dev/a/b/dist"}));
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].displayName, "app: old build files");
    EXPECT_EQ(findings[0].evidence, CleanEvidence::staleFor(10));
}

}  // namespace
}  // namespace developerCacheDetectorsTest
}  // namespace vantry
