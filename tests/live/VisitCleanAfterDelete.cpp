// A removal reaches every page: a person looks around on Clean and reads
// what it found, deletes one of its findings (a file lying in the Trash)
// from Explore's All Files, and goes back to Clean, whose total must have
// fallen by that file, with no new look.
#include "live/JourneyReading.h"
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"

#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <optional>

namespace vantry::live {
namespace {

using visitReading::pressStartingWith;
using visitReading::waitForText;

namespace fs = std::filesystem;

// A thrown-away file big enough that its going shows in Clean's rounded total.
const char* const kThrown = "vantry-fixture-sketches.bin";
constexpr std::size_t kThrownBytes = 4'800'000;

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        const fs::path trash = home / ".local/share/Trash";
        fs::create_directories(trash / "files");
        fs::create_directories(trash / "info");
        std::ofstream(trash / "files" / kThrown, std::ios::binary) << std::string(kThrownBytes, 's');
        std::ofstream(trash / "info" / (std::string(kThrown) + ".trashinfo"))
            << "[Trash Info]\nPath=" << (home / "Pictures" / kThrown).string()
            << "\nDeletionDate=2026-11-02T10:00:00\n";
    });
}

void fail(LiveRun& run, const std::string& detail) { run.need(false, "clean-after-delete: " + detail); }

// Clean's headline total in bytes as it reads ("Vantry found 4.9 MB it can clean up").
std::optional<double> cleanTotal(LiveRun& run, QString& said) {
    static const QRegularExpression headline(QStringLiteral("found [0-9][0-9.,]* (bytes?|kB|MB|GB|TB)"));
    const auto found = waitForText(run, headline, 30000);
    if (!found) return std::nullopt;
    said = found->captured(0);
    const auto size = journey::readSize(said);
    if (!size) return std::nullopt;
    return size->bytes;
}

void steps(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Clean"))) return;
    run.settle(900);
    if (!run.press(QStringLiteral("Look Around"))) return;
    QString before;
    const auto first = cleanTotal(run, before);
    run.shoot(scheme + "/clean-after-delete/clean-before.png");
    if (!first) return fail(run, "Clean's look says no total; on screen: " + run.pressableNow());

    if (!steps::openAllFiles(run)) return;
    bool pressed = false;
    for (int waited = 0; !pressed && waited <= 6000; waited += 500) {
        pressed = pressStartingWith(run, QString::fromLatin1(kThrown));
        if (!pressed) run.settle(500);
    }
    if (!pressed) {
        run.shoot(scheme + "/clean-after-delete/all-files.png");
        return fail(run, std::string("the Trash's ") + kThrown + " in All Files; on screen: " + run.pressableNow());
    }
    run.settle(900);
    if (!run.need(pressStartingWith(run, QStringLiteral("Review")), "the inspector's \"Review\" for the file")) return;
    run.settle(1500);
    run.shoot(scheme + "/clean-after-delete/confirmation.png");
    if (!run.press(QStringLiteral("Delete 1 File"))) return;
    if (!run.need(waitForText(run, QRegularExpression(QStringLiteral("^1 file removed\\.")), 20000).has_value(),
                  "the freed view saying \"1 file removed.\""))
        return;
    if (!run.press(QStringLiteral("Done"))) return;
    run.settle(900);

    if (!run.openPage(QStringLiteral("Clean"))) return;
    run.settle(1500);
    QString after;
    const auto second = cleanTotal(run, after);
    run.shoot(scheme + "/clean-after-delete/clean-after.png");
    if (!second) return fail(run, "Clean says no total after the delete; on screen: " + run.pressableNow());
    const double gone = static_cast<double>(kThrownBytes);
    // The figures are rounded as they read: the fall is the cache's size within a tenth.
    const double fell = *first - *second;
    if (fell < gone * 0.9 || fell > gone * 1.1) {
        fail(run, "Clean read \"" + before.toStdString() + "\" before the delete and \"" + after.toStdString() +
                      "\" after it, not " + std::to_string(static_cast<long long>(gone)) + " bytes less");
    }
}

// The file goes once: light only.
const LiveVisitRegistration registration({"clean-after-delete", prepare, steps, false});

}  // namespace
}  // namespace vantry::live
