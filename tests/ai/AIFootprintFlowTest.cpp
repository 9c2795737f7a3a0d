// A new user's way through the Footprint lens on the real AI service: a model
// cache in the home is found, offered and, once confirmed, moved to the Trash.
#include "ai/LogLines.h"
#include "ai/services/AIService.h"
#include "ai/services/AIState.h"
#include "ai/views/AIResidueView.h"
#include "ai/views/TranscriptsView.h"
#include "model/AuditLog.h"
#include "model/services/AppServices.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"
#include "ui/KitTesting.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TintPillButton.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace aiFootprintFlowTest {
namespace {

namespace fs = std::filesystem;

TEST(AIFootprintFlow, AHuggingFaceCacheGoesToTheTrashFromFootprint) {
    test::ensureApp();
    const std::string home = Places::current().home();
    const fs::path cache = fs::path(home) / ".cache/huggingface";
    fs::create_directories(cache / "hub/models--tiny");
    std::ofstream(cache / "hub/models--tiny/weights.bin") << std::string(64 * 1024, 'w');

    test::TempFolder folder;
    AIState state;
    AuditLog audit(folder / "audit.jsonl");
    std::vector<std::string> toasts;
    AIServiceParts parts;
    parts.state = &state;
    parts.audit = &audit;
    parts.removalPermanent = [] { return false; };
    parts.showToast = [&](const std::string& text, ToastStyle, std::optional<std::string>) { toasts.push_back(text); };
    AIService service(std::move(parts));
    AppServices services;
    services.ai = &service;

    AIResidueView view(state, {});
    KitEnvironment::setOverrides(&view, {.services = &services});
    view.resize(900, 700);
    view.show();
    for (int i = 0; i < 500 && view.shown() != AIResidueView::Shown::report; ++i) QTest::qWait(10);
    ASSERT_EQ(view.shown(), AIResidueView::Shown::report);
    ASSERT_TRUE(view.reclaimButton());

    QSignalSpy finished(&service, &AIService::actionFinished);
    view.reclaimButton()->click();
    ASSERT_TRUE(view.dialog());
    view.dialog()->confirm();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10'000));

    EXPECT_FALSE(fs::exists(cache));
    const fs::path trash = fs::path(Places::current().readingBase(BaseFolder::data)) / "Trash";
    EXPECT_TRUE(fs::exists(trash / "files/huggingface/hub/models--tiny/weights.bin"));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(toasts[0].starts_with("Reclaimed ")) << toasts[0];
    EXPECT_TRUE(toasts[0].ends_with(" of AI cache")) << toasts[0];
    // The residue is looked at again afterwards.
    for (int i = 0; i < 500 && state.scanning(); ++i) QTest::qWait(10);
    ASSERT_TRUE(state.residue());
    for (const auto& item : state.residue()->items) EXPECT_NE(item.tool, "Hugging Face");
}

// Two small logs of the coding agent: the Footprint lens lists them as
// transcripts, and Browse opens the browser on both.
TEST(AIFootprintFlow, TwoSmallTranscriptsOpenInTheBrowser) {
    test::ensureApp();
    const Places& places = Places::current();
    const fs::path project = fs::path(places.home()) / ".claude/projects/-home-u-app";
    fs::create_directories(project);
    struct Removed {
        fs::path folder;
        ~Removed() { fs::remove_all(folder); }
    } removed{fs::path(places.home()) / ".claude"};
    for (const char* name : {"first", "second"}) {
        std::string line = R"({"type":"user","message":{"role":"user","content":"the )" + std::string(name) +
                           R"( question )";
        const std::string end = "\"}}\n";
        std::string words;
        while (words.size() < 300) words += "and some more ";
        line += words.substr(0, 300 - line.size() - end.size()) + end;
        ASSERT_EQ(line.size(), 300u);
        std::ofstream(project / (std::string(name) + ".jsonl")) << line;
    }

    test::TempFolder folder;
    AIState state;
    AuditLog audit(folder / "audit.jsonl");
    AIServiceParts parts;
    parts.state = &state;
    parts.audit = &audit;
    AIService service(std::move(parts));
    AppServices services;
    services.ai = &service;
    std::unique_ptr<TranscriptsView> browser;
    AIResidueView view(state, [&] {
        TranscriptsContext context;
        context.projectRoots = codingAgentProjectRoots(places.home(), places.readingBase(BaseFolder::config));
        browser = std::make_unique<TranscriptsView>(std::move(context));
        browser->show();
    });
    KitEnvironment::setOverrides(&view, {.services = &services});
    view.resize(900, 700);
    view.show();
    for (int i = 0; i < 500 && view.shown() != AIResidueView::Shown::report; ++i) QTest::qWait(10);
    ASSERT_EQ(view.shown(), AIResidueView::Shown::report);
    ASSERT_TRUE(view.browseButton());
    EXPECT_TRUE(view.browseButton()->isVisibleTo(&view));

    view.browseButton()->click();
    ASSERT_TRUE(browser);
    for (int i = 0; i < 500 && !browser->loaded(); ++i) QTest::qWait(10);
    ASSERT_TRUE(browser->loaded());
    ASSERT_EQ(browser->sessions().size(), 2u);
    for (const TranscriptSession& session : browser->sessions()) EXPECT_EQ(session.sizeBytes, 300);
    EXPECT_EQ(browser->countText()->text(), "2 sessions");

    // For people to look at: the lens and the browser in both schemes and three widths.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString name = scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        KitEnvironment::setOverrides(&view, {.colorScheme = scheme, .services = &services});
        KitEnvironment::setOverrides(browser.get(), {.colorScheme = scheme});
        for (const int width : {920, 1080, 1440}) {
            view.resize(width, 760);
            browser->resize(width, 640);
            QTest::qWait(20);
            test::snapshot(&view, QStringLiteral("ai-footprint-small-transcripts-%1-%2").arg(name).arg(width));
            test::snapshot(browser.get(), QStringLiteral("ai-transcripts-small-%1-%2").arg(name).arg(width));
        }
    }
}

}  // namespace
}  // namespace aiFootprintFlowTest
}  // namespace vantry
