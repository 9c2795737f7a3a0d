#include "ai/AIResidueScan.h"
#include "ai/AIToolFolders.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace aiResidueScanTest {
namespace {

using test::TempFolder;
using Kind = AIResidueKind;
using Action = AIResidueAction;

// A file of a given length that takes no disk space (the scan reads its size attribute).
std::string sparse(TempFolder& home, const std::string& relative, std::uintmax_t bytes) {
    const std::string path = home.write(relative);
    std::filesystem::resize_file(path, bytes);
    return path;
}

// A file whose bytes are really on disk, so the directory sizer counts them.
std::string filled(TempFolder& home, const std::string& relative, std::size_t bytes) {
    return home.write(relative, std::string(bytes, 'x'));
}

TEST(AIResidueClassify, FollowsTheRulesInOrder) {
    struct Case {
        const char* name;
        const char* path;
        const char* folder;
        Kind kind;
        const char* detail;
    };
    const Case cases[] = {
        {"ShaderCache", "/h/.cursor/ShaderCache", "/h/.cursor", Kind::caches, "cache — regenerates on demand"},
        {"_tmp", "/h/.cursor/_tmp", "/h/.cursor", Kind::caches, "cache — regenerates on demand"},
        {"data", "/h/.tool/Cached/data", "/h/.tool", Kind::caches, "cache — regenerates on demand"},
        {"Projects", "/h/.claude/Projects", "/h/.claude", Kind::transcripts, "session transcripts"},
        {"run.jsonl", "/h/.claude/run.jsonl", "/h/.claude", Kind::transcripts, "session transcripts"},
        {"models", "/h/.ollama/models", "/h/.ollama", Kind::models, "local model weights"},
        {"llama.GGUF", "/h/.ollama/llama.GGUF", "/h/.ollama", Kind::models, "local model weights"},
        {"w.safetensors", "/h/.lmstudio/w.safetensors", "/h/.lmstudio", Kind::models, "local model weights"},
        {"settings.db", "/h/.claude/settings.db", "/h/.claude", Kind::config, "config"},
        // The home's own name never makes a cache.
        {"projects", "/home/cachet/.claude/projects", "/home/cachet/.claude", Kind::transcripts, "session transcripts"},
        {"models", "/home/cache/.ollama/models", "/home/cache/.ollama", Kind::models, "local model weights"},
    };
    for (const Case& c : cases) {
        const auto got = AIResidueScan::classify(c.name, c.path, c.folder);
        EXPECT_EQ(got.kind, c.kind) << c.path;
        EXPECT_EQ(got.detail, c.detail) << c.path;
        const Action action = c.kind == Kind::caches        ? Action::reclaim
                              : c.kind == Kind::transcripts ? Action::archive
                              : c.kind == Kind::models      ? Action::manage
                                                            : Action::review;
        EXPECT_EQ(got.action, action) << c.path;
    }
}

TEST(AIToolFolders, NamesTheToolAfterTheLastComponent) {
    const auto folders = aiToolFolders("/home/u");
    ASSERT_EQ(folders.size(), 14u);
    EXPECT_EQ(folders[1], (AIToolFolder{"/home/u/.claude", "Claude"}));
    EXPECT_EQ(folders[7], (AIToolFolder{"/home/u/.config/opencode", "Opencode"}));
    EXPECT_EQ(folders[8].tool, "Amazonq");
    EXPECT_EQ(folders[9], (AIToolFolder{"/home/u/.aws/amazonq", "Amazonq"}));
    EXPECT_EQ(folders[11].tool, "Lmstudio");
}

class AIResidueScanTest : public ::testing::Test {
protected:
    AIResidueReport scan(std::vector<DesktopEntry> apps = {}, std::string cacheHome = "") {
        Places::Sources sources;
        sources.home = home.path();
        sources.systemRoot = root.path();
        sources.xdgCacheHome = std::move(cacheHome);
        const Places places(sources);
        AIResidueScan scanner(places, std::move(apps), ScanScope{true});
        return scanner.scan();
    }
    const AIResidueItem* find(const AIResidueReport& report, const std::string& relative) {
        for (const auto& item : report.items)
            if (item.path == home / relative) return &item;
        return nullptr;
    }
    TempFolder home;
    TempFolder root;
};

TEST_F(AIResidueScanTest, SplitsToolFoldersAtTheSmallEntryThreshold) {
    filled(home, ".claude/projects/-home-u-app/a.jsonl", 12 * 1024 * 1024);
    sparse(home, ".claude/exact.jsonl", AIResidueScan::kSmallEntryBytes);
    sparse(home, ".claude/below.jsonl", AIResidueScan::kSmallEntryBytes - 1);
    sparse(home, ".claude/exact.gguf", AIResidueScan::kSmallEntryBytes);
    sparse(home, ".claude/below.gguf", AIResidueScan::kSmallEntryBytes - 1);
    sparse(home, ".claude/settings.db", 2'000'000'000);
    filled(home, ".claude/ShaderCache/blob", 11 * 1024 * 1024);
    sparse(home, ".ollama/llama.GGUF", 20'000'000);
    filled(home, ".amazonq/a.json", 100);
    filled(home, ".aws/amazonq/b.json", 100);
    for (const auto& folder : aiToolFolders(home.path())) home.write(folder.path.substr(home.path().size() + 1) + "/c.json", "{}");

    const auto report = scan();
    const auto* projects = find(report, ".claude/projects");
    ASSERT_NE(projects, nullptr);
    EXPECT_EQ(projects->kind, Kind::transcripts);
    EXPECT_EQ(projects->tool, "Claude");
    EXPECT_GE(projects->sizeBytes, 12 * 1024 * 1024);
    const auto* exact = find(report, ".claude/exact.jsonl");
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->sizeBytes, AIResidueScan::kSmallEntryBytes);
    // A transcript is its own item, however small.
    ASSERT_NE(find(report, ".claude/below.jsonl"), nullptr);
    EXPECT_EQ(find(report, ".claude/below.jsonl")->kind, Kind::transcripts);
    ASSERT_NE(find(report, ".claude/exact.gguf"), nullptr);
    EXPECT_EQ(find(report, ".claude/below.gguf"), nullptr);
    EXPECT_EQ(find(report, ".claude/settings.db"), nullptr);
    const auto* shader = find(report, ".claude/ShaderCache");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->action, Action::reclaim);
    const auto* rest = find(report, ".claude");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->detail, "config + small data");
    EXPECT_EQ(rest->kind, Kind::config);
    EXPECT_EQ(rest->sizeBytes, 2'000'000'000 + AIResidueScan::kSmallEntryBytes - 1 + 2);
    EXPECT_EQ(find(report, ".ollama/llama.GGUF")->kind, Kind::models);
    // Two folders, one tool name.
    ASSERT_NE(find(report, ".amazonq"), nullptr);
    ASSERT_NE(find(report, ".aws/amazonq"), nullptr);
    EXPECT_EQ(find(report, ".aws/amazonq")->tool, "Amazonq");
    // Every tool folder with something in it gives its small-data item.
    for (const auto& folder : aiToolFolders(home.path()))
        EXPECT_NE(find(report, folder.path.substr(home.path().size() + 1)), nullptr) << folder.path;
    EXPECT_TRUE(std::ranges::is_sorted(report.items, std::greater<>{}, &AIResidueItem::sizeBytes));
}

// Small transcripts are never folded into a tool's small data, so the
// transcripts section (and its Browse) shows whenever a log is there.
TEST_F(AIResidueScanTest, ListsTranscriptsWhateverTheirSize) {
    filled(home, ".claude/projects/-home-u-app/a.jsonl", 300);
    filled(home, ".claude/projects/-home-u-app/b.jsonl", 300);
    filled(home, ".claude/settings.json", 300);
    filled(home, ".codex/sessions/s.jsonl", 10);
    filled(home, ".gemini/notes.txt", 10);
    const auto report = scan();
    for (const char* transcripts : {".claude/projects", ".codex/sessions"}) {
        const auto* item = find(report, transcripts);
        ASSERT_NE(item, nullptr) << transcripts;
        EXPECT_EQ(item->kind, Kind::transcripts);
        EXPECT_EQ(item->action, Action::archive);
    }
    EXPECT_GE(find(report, ".claude/projects")->sizeBytes, 600);
    // What is not a transcript still folds.
    ASSERT_NE(find(report, ".claude"), nullptr);
    EXPECT_EQ(find(report, ".claude")->detail, "config + small data");
    EXPECT_EQ(find(report, ".gemini/notes.txt"), nullptr);
    ASSERT_NE(find(report, ".gemini"), nullptr);
    EXPECT_EQ(find(report, ".gemini")->kind, Kind::config);
}

TEST_F(AIResidueScanTest, CountsEachSharedCacheOnceAcrossItsPlaces) {
    filled(home, ".npm/_npx/1/pkg.js", 5000);
    filled(home, ".cache/uv/wheel", 5000);
    filled(home, "Library/Caches/ms-playwright/chromium", 5000);
    home.mkdir(".cache/puppeteer");  // empty: no item
    filled(home, ".cache/huggingface/hub/m", 5000);
    filled(home, ".xdg-cache/huggingface/hub/m", 5000);
    filled(home, ".xdg-cache/ms-playwright/firefox", 5000);

    // The ".cache" rows follow the cache home: while the variable stands
    // elsewhere the default is no cache home, and its leftovers are not offered.
    const auto elsewhere = scan({}, home / ".xdg-cache");
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& item : elsewhere.items) {
        EXPECT_EQ(item.action, Action::reclaim);
        found.emplace_back(item.tool, item.path.substr(home.path().size() + 1));
    }
    std::ranges::sort(found);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Hugging Face", ".xdg-cache/huggingface"},
        {"Playwright", ".xdg-cache/ms-playwright"},
        {"Playwright", "Library/Caches/ms-playwright"},
        {"npx", ".npm/_npx"},
    };
    EXPECT_EQ(found, expected);

    // A cache home the place table sets aside (a visible folder of the home)
    // offers nothing: the default applies.
    filled(home, "xdg-cache/huggingface/hub/m", 5000);
    const auto setAside = scan({}, home / "xdg-cache");
    EXPECT_EQ(find(setAside, "xdg-cache/huggingface"), nullptr);
    EXPECT_NE(find(setAside, ".cache/huggingface"), nullptr);

    // The default cache home is ~/.cache: the same folder is not counted twice.
    const auto standard = scan();
    EXPECT_EQ(std::ranges::count(standard.items, std::string("Hugging Face"), &AIResidueItem::tool), 1);
}

TEST_F(AIResidueScanTest, TakesVendorFoldersOnlyForInstalledAIApplications) {
    filled(home, ".config/Cursor/User/settings.json", 5000);
    filled(home, ".local/share/lm-studio/x", 5000);
    filled(home, ".config/notes/x", 5000);
    DesktopEntry cursor{.id = "cursor.desktop", .name = "Cursor", .exec = "/usr/share/cursor/cursor %F"};
    DesktopEntry lmStudio{.id = "ai.lmstudio.desktop", .name = "LM Studio", .exec = "/opt/lm-studio %U"};
    DesktopEntry notes{.id = "notes.desktop", .name = "Notes", .exec = "notes"};

    const auto report = scan({cursor, lmStudio, notes});
    const auto* cursorItem = find(report, ".config/Cursor");
    ASSERT_NE(cursorItem, nullptr);
    EXPECT_EQ(cursorItem->tool, "Cursor");
    const auto* lmItem = find(report, ".local/share/lm-studio");
    ASSERT_NE(lmItem, nullptr);
    EXPECT_EQ(lmItem->tool, "LM Studio");
    EXPECT_EQ(find(report, ".config/notes"), nullptr);
    // Without an installed AI application no such folder is taken.
    EXPECT_TRUE(scan({}).items.empty());
}

TEST_F(AIResidueScanTest, NeverFollowsLinks) {
    TempFolder outside;
    filled(outside, "big/weights.bin", 12 * 1024 * 1024);
    home.mkdir(".gemini");
    home.symlink(".gemini/models", outside / "big");
    home.symlink(".gemini/tokens.jsonl", outside / "big/weights.bin");
    home.symlink(".cache/huggingface", outside / "big");
    const auto report = scan();
    for (const auto& item : report.items) EXPECT_LT(item.sizeBytes, 1024 * 1024) << item.path;
    EXPECT_EQ(find(report, ".gemini/models"), nullptr);
}

TEST_F(AIResidueScanTest, LeavesOutAFolderThatCannotBeListed) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    filled(home, ".codex/sessions/s.jsonl", 12 * 1024 * 1024);
    ::chmod((home / ".codex").c_str(), 0);
    const auto locked = scan();
    ::chmod((home / ".codex").c_str(), 0755);
    EXPECT_EQ(find(locked, ".codex/sessions"), nullptr);
    EXPECT_EQ(find(locked, ".codex"), nullptr);
}

}  // namespace
}  // namespace aiResidueScanTest
}  // namespace vantry
