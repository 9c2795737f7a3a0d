// A new user's way through the Footprint lens on the real AI service: a model
// cache in the home is found, offered and, once confirmed, moved to the Trash.
#include "ai/services/AIService.h"
#include "ai/services/AIState.h"
#include "ai/views/AIResidueView.h"
#include "model/AuditLog.h"
#include "model/services/AppServices.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"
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

}  // namespace
}  // namespace aiFootprintFlowTest
}  // namespace vantry
