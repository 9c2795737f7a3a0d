#pragma once

#include "platform/CommandRunner.h"
#include "tweaks/ScreenshotConfiguration.h"

#include <memory>
#include <string>

namespace vantry {

// The system's screenshot settings, read from the desktop's own screenshot
// tools: gnome-screenshot's settings through `gsettings`
// ("auto-save-directory"; "default-file-type" as the user set it, by `dconf
// read`, so an unset format stays absent) and KDE Spectacle's
// spectaclerc ([Save] "defaultSaveLocation", "defaultSaveImageFormat").
// Settings no tool keeps (shadow, preview, name prefix, date in the name)
// stay absent, and so does everything when neither tool is set up, so the
// callers' defaults apply. Under GNOME Shell, which saves its own captures
// with no setting, nothing is read. A format the tools do not offer, or a
// folder under another URI scheme, reads as absent. The tool that names the
// captures is GNOME's under GNOME Shell or where gnome-screenshot's schema
// is installed, Spectacle's in a KDE session or where its settings file is.
class ScreenshotSettingsReader {
public:
    struct Sources {
        std::string configHome;    // where spectaclerc lives ($XDG_CONFIG_HOME)
        bool plasmaFirst = false;  // a KDE session asks Spectacle first
        bool gnomeShell = false;   // the desktop is GNOME Shell

        // This session's folders and desktop (XDG_CURRENT_DESKTOP).
        static Sources current();
    };

    static constexpr const char* kGsettings = "/usr/bin/gsettings";
    static constexpr const char* kDconf = "/usr/bin/dconf";
    static constexpr const char* kSchema = "org.gnome.gnome-screenshot";

    ScreenshotSettingsReader(std::shared_ptr<CommandRunner> runner, Sources sources);

    // Each field from the first tool that sets it. Never fails.
    ScreenshotConfiguration configuration() const;

private:
    ScreenshotConfiguration fromGnome() const;
    ScreenshotConfiguration fromSpectacle() const;

    std::shared_ptr<CommandRunner> runner_;
    Sources sources_;
};

}  // namespace vantry
