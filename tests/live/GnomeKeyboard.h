#pragma once

#include <QProcess>
#include <QString>

#include <filesystem>

namespace vantry::live {

class LiveRun;
class LiveSession;

// dconf's writer on the session bus, run as the app's user as the desktop
// starts it, so gsettings can write; ended when this goes.
class DconfWriter {
public:
    explicit DconfWriter(const LiveSession& session);
    ~DconfWriter();
    DconfWriter(const DconfWriter&) = delete;
    DconfWriter& operator=(const DconfWriter&) = delete;
    // Once it owns its name on the bus: a write sent before is lost, and
    // gsettings still ends well.
    bool started();

private:
    const LiveSession& session_;
    QProcess process_;
};

// `gsettings set schema key value` as the app's user, as the desktop's own
// settings write a key (through a DconfWriter): whether it ended well.
bool gsettingsAsTheDesktop(const LiveSession& session, const QString& schema, const QString& key, const QString& value);

// The gnome-keyboard variant: the app started with XDG_CURRENT_DESKTOP=GNOME
// over a home whose dconf database holds the user's own keyboard keys.

// A change of the fixture: the keys written into the home's dconf database.
void gnomeKeyboardKeys(const std::filesystem::path& home);
// Keyboard and Changed by Vantry read, a step written and read back.
void gnomeKeyboardSteps(LiveRun& run);

}  // namespace vantry::live
