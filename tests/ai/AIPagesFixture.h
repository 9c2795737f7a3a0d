#pragma once

// The AI pages over a recording AI service, for their tests.
#include "ai/AIUsageFigures.h"
#include "ai/services/AIServicing.h"
#include "ai/services/AIState.h"
#include "ai/views/AIResidueView.h"
#include "ai/views/AISectionView.h"
#include "ai/views/AIUsageHeader.h"
#include "ai/views/DesktopFleetView.h"
#include "ai/views/FleetRows.h"
#include "ai/views/TranscriptsView.h"
#include "model/services/AppServices.h"
#include "processes/services/ProcessState.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/DeltaPill.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SegmentedMeter.h"
#include "ui/views/StatCard.h"
#include "ui/views/TintPillButton.h"
#include "ui/views/VantryButton.h"
#include "ui/views/VitalEyebrow.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <fstream>

namespace vantry::aipagestest {

using namespace std::chrono_literals;
using test::findButton;
using test::findText;

class RecordingAI final : public AIServicing {
public:
    std::vector<std::string> calls;
    std::vector<AIResidueItem> lastItems;
    void refreshAgentUsage() override { calls.push_back("usage"); }
    void refreshInstalledAgents() override { calls.push_back("installed"); }
    void refreshResidue() override { calls.push_back("residue"); }
    void reclaimCaches(const std::vector<AIResidueItem>& items) override {
        calls.push_back("reclaim");
        lastItems = items;
    }
    void archiveTranscripts(const std::vector<AIResidueItem>& items) override {
        calls.push_back("archive");
        lastItems = items;
    }
    void removeTranscript(const std::string& path) override { calls.push_back("remove " + path); }
    long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
};

constexpr std::int64_t GB = 1'000'000'000;  // a gigabyte as every page counts it

inline AIResidueItem item(std::string tool, AIResidueKind kind, AIResidueAction action, double gigabytes) {
    return {"/h/" + tool, tool, "/h/" + tool, kind, action, static_cast<std::int64_t>(gigabytes * GB), "~/" + tool};
}

class AIPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        services.ai = &ai;
        services.processes = &processes;
    }
    template <class Page>
    void host(Page& page, bool withServices = true) {
        if (withServices) KitEnvironment::setOverrides(&page, {.services = &services});
        page.resize(1000, 800);
        page.show();
        QCoreApplication::processEvents();
    }
    AIState state;
    ProcessState process;
    RecordingAI ai;
    test::RecordingProcesses processes;
    AppServices services;
};

}  // namespace vantry::aipagestest
