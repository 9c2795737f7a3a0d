#pragma once

#include "notch/services/NotchPanelWindowing.h"

#include <functional>
#include <optional>
#include <vector>

namespace vantry::test {

// The window side, recorded: what was opened, every frame and root.
class FakeNotchWindow final : public NotchPanelWindowing {
public:
    std::optional<NotchScreenMeasures> screen =
        NotchScreenMeasures{{0, 0, 1920, 1080}, {0, 0, 1920, 1056}, 0, std::nullopt, std::nullopt};
    bool claimed = false;
    bool mirrored = false;
    bool isOpen = false;
    int opened = 0;
    int closed = 0;
    std::vector<NotchRect> frames;
    std::optional<NotchPanelRoot> root;
    bool watching = false;
    // The real view measures itself and reports while it is being made.
    std::optional<double> heightOnOpen;
    std::function<void()> withdraw;
    std::function<void()> screens;

    std::optional<NotchScreenMeasures> menuBarScreen() override { return screen; }
    bool screenClaimed() override { return claimed; }
    bool screenMirrored() override { return mirrored; }
    void open(const NotchPanelRoot& r, const NotchRect& frame) override {
        isOpen = true;
        ++opened;
        root = r;
        frames.push_back(frame);
        if (heightOnOpen) r.onHeight(*heightOnOpen);
    }
    void replaceRoot(const NotchPanelRoot& r) override { root = r; }
    void setFrame(const NotchRect& frame) override { frames.push_back(frame); }
    void close() override {
        isOpen = false;
        ++closed;
    }
    void watch(std::function<void()> w, std::function<void()> s) override {
        watching = true;
        withdraw = std::move(w);
        screens = std::move(s);
    }
    void unwatch() override { watching = false; }
};

}  // namespace vantry::test
