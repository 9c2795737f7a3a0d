// Figures a person reads: a small app's size on the Installed page, a small
// model cache on the AI footprint, the keyboard settings and the change
// ledger. None may read "0 MB" or "0 GB" for something that is there, nor
// show a raw desktop key.
#include "live/LiveRun.h"
#include "live/LiveVisits.h"
#include "live/ScreenReading.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, std::size_t bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const std::string block(4096, 'v');
    for (std::size_t written = 0; written < bytes; written += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), bytes - written)));
}

// A 378 KiB app of the user's own (an AppImage and its desktop entry), a
// 30 MB model cache, and one keyboard setting the change ledger remembers.
void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        const fs::path image = home / "Applications/Tinyclock.AppImage";
        writeBytes(image, 378 * 1024);
        ::chmod(image.c_str(), 0755);
        fs::create_directories(home / ".local/share/applications");
        std::ofstream(home / ".local/share/applications/org.example.Tinyclock.desktop")
            << "[Desktop Entry]\nType=Application\nName=Tinyclock\nExec=" << image.string() << "\n";
        writeBytes(home / ".cache/huggingface/hub/models--tiny/blobs/weights.bin", 30 * 1024 * 1024);
        fs::create_directories(home / ".local/share/Vantry");
        std::ofstream(home / ".local/share/Vantry/system-ledger.json")
            << R"([{"appliedValue": {"int": {"_0": 375}}, "changedAt": "2026-12-01T10:00:00Z", )"
            << R"("domain": "gsettings:org.gnome.desktop.peripherals.keyboard", "key": "delay", )"
            << R"("previousValue": {"int": {"_0": 500}}}])";
    });
}

void fail(LiveRun& run, const std::string& detail) {
    run.report().fail({run.run(), "figures", detail, 1, run.ring().last(), {}});
}

// A size of nothing for something there, or a desktop key where a title belongs.
void checkTexts(LiveRun& run, const std::string& where) {
    reading::sizesOfNothing(run, where);
    auto map = run.screen();
    if (!map) return;
    for (const QString& text : reading::mainWindowTexts(*map))
        if (text.contains(QStringLiteral("gsettings:")))
            fail(run, where + " shows a raw desktop key: \"" + text.toStdString() + "\"");
}

const MappedWidget* widgetLabelled(const ScreenMap& map, const QString& label, bool buttonsOnly = false) {
    const MappedWindow* window = map.mainWindow();
    for (const auto& widget : map.widgets) {
        if (window && widget.window != window->index) continue;
        if (buttonsOnly && !widget.isButton()) continue;
        if (widget.label() == label || widget.text == label || widget.accessible == label) return &widget;
    }
    return nullptr;
}

bool clickLabelled(LiveRun& run, const QString& label, const std::string& where, bool buttonsOnly = false) {
    auto map = run.screen();
    if (!map) return false;
    const MappedWidget* widget = widgetLabelled(*map, label, buttonsOnly);
    if (!widget) {
        fail(run, where + ": nothing labelled \"" + label.toStdString() + "\" on screen");
        return false;
    }
    run.click(*widget);
    run.settle(900);
    return true;
}

void steps(LiveRun& run, const std::string& scheme) {
    const std::string folder = "figures-" + scheme + "/";
    if (run.openPage(QStringLiteral("Installed"))) {
        run.settle(4000);  // the scan and the sizes land
        if (auto map = run.screen(); map && !widgetLabelled(*map, QStringLiteral("Tinyclock")))
            fail(run, "the Installed page does not list the small app Tinyclock");
        checkTexts(run, "the Installed page");
        run.shoot(folder + "installed.png");
    }
    if (run.openPage(QStringLiteral("AI")) && clickLabelled(run, QStringLiteral("Footprint"), "the AI page", true)) {
        run.settle(2500);
        checkTexts(run, "the AI footprint");
        run.shoot(folder + "ai-footprint.png");
    }
    if (run.openPage(QStringLiteral("System"))) {
        // The group shows only on a desktop whose keys the tweak table holds.
        auto map = run.screen();
        if (map && widgetLabelled(*map, QStringLiteral("Keyboard"))) {
            clickLabelled(run, QStringLiteral("Keyboard"), "the System page");
            run.settle(1200);
            checkTexts(run, "the Keyboard settings");
            reading::keyboardWords(run, "the Keyboard settings");
            run.shoot(folder + "keyboard.png");
        } else {
            std::printf("live: figures: no Keyboard group on this desktop; its keys have no counterpart here\n");
        }
    }
    if (run.openPage(QStringLiteral("System")) &&
        clickLabelled(run, QStringLiteral("Changed by Vantry"), "the System page")) {
        run.settle(1200);
        checkTexts(run, "Changed by Vantry");
        if (auto map = run.screen(); map && !widgetLabelled(*map, QStringLiteral("Delay until repeat")))
            fail(run, "Changed by Vantry does not name the keyboard delay by its title");
        run.shoot(folder + "changed-by-vantry.png");
    }
}

const LiveVisitRegistration registration{LiveVisit{"figures", &prepare, &steps, true, true}};

}  // namespace
}  // namespace vantry::live
