#include "quicktools/QuickToolCatalogue.h"

namespace vantry::QuickToolCatalogue {

std::string symbol(QuickToolID tool) {
    switch (tool) {
        case QuickToolID::dns: return "arrow.triangle.2.circlepath";
        case QuickToolID::ip: return "globe";
        case QuickToolID::ports: return "powerplug";
        case QuickToolID::strip: return "wand.and.stars";
        case QuickToolID::mic: return "mic.slash.fill";
        case QuickToolID::files: return "eye.fill";
        case QuickToolID::present: return "tv.fill";
        case QuickToolID::awake: return "cup.and.saucer.fill";
        case QuickToolID::eject: return "eject.fill";
    }
    return {};
}

std::string longTitle(QuickToolID tool) {
    switch (tool) {
        case QuickToolID::dns: return "Forget saved website addresses";
        case QuickToolID::ip: return "Copy this computer's address";
        case QuickToolID::ports: return "See what is listening";
        case QuickToolID::strip: return "Paste what you copied as plain text";
        case QuickToolID::mic: return "Mute the microphone";
        case QuickToolID::files: return "Show hidden files";
        case QuickToolID::present: return "Sharing my screen";
        case QuickToolID::awake: return "Keep this computer awake";
        case QuickToolID::eject: return "Eject every external drive";
    }
    return {};
}

std::string explanation(QuickToolID tool) {
    switch (tool) {
        case QuickToolID::dns: return "Fixes a site that loads for everyone else but not for you.";
        case QuickToolID::ip: return "Puts this computer's network address on the clipboard.";
        case QuickToolID::ports: return "Shows which programs are waiting for a connection.";
        case QuickToolID::strip: return "Removes the fonts, colours and links from what you copied.";
        case QuickToolID::mic: return "Nothing can hear you until you switch it back on.";
        case QuickToolID::files: return "Shows the files the file manager normally keeps out of your way.";
        case QuickToolID::present: return "Silence notifications while you share.";
        case QuickToolID::awake:
            return "Stops the screen going dark and the computer going to sleep. You choose for how long.";
        case QuickToolID::eject: return "Unmounts them all so you can unplug safely.";
    }
    return {};
}

bool isSwitch(QuickToolID tool) {
    return tool == QuickToolID::mic || tool == QuickToolID::files || tool == QuickToolID::present ||
           tool == QuickToolID::awake;
}

std::string faceSymbol(QuickToolID tool, bool on) {
    if (on) return symbol(tool);
    switch (tool) {
        case QuickToolID::mic: return "mic.fill";
        case QuickToolID::files: return "eye";
        case QuickToolID::present: return "tv";
        case QuickToolID::awake: return "cup.and.saucer";
        default: return symbol(tool);
    }
}

}  // namespace vantry::QuickToolCatalogue
