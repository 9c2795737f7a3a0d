#pragma once

#include "network/SocketGroups.h"
#include "network/views/LiveDot.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SegmentBar.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>
#include <string_view>

class QVBoxLayout;

namespace vantry {

class NetworkTabState;
class ProcessState;
class VitalsState;

// The network page's sections, in the switch's order; the raw value is the
// switch's title.
enum class NetworkSection { traffic, connections, bandwidth };
inline constexpr std::array kAllNetworkSections{NetworkSection::traffic, NetworkSection::connections,
                                                NetworkSection::bandwidth};
std::string_view rawValue(NetworkSection section);  // "Traffic Monitor", "Connections", "Bandwidth"
std::optional<NetworkSection> networkSectionFromRaw(std::string_view raw);

// The main window's network page: the live traffic monitor, the Connections
// section (a note that traffic is watched, never blocked, over the table of
// apps with network activity) and the Bandwidth section (usage over a
// range), picked with a switch in the toolbar beside a pulsing live dot and
// the rescan button. The window's subtitle sums it up: active apps,
// listening sockets, open connections. Made anew at every visit, it starts
// on Traffic Monitor; the window runs both refreshes when it comes on screen.
class DesktopNetworkView : public QWidget {
    Q_OBJECT
public:
    DesktopNetworkView(NetworkTabState& network, ProcessState& process, VitalsState& vitals, QWidget* parent = nullptr);

    NetworkSection section() const { return section_; }
    void setSection(NetworkSection section);
    const SocketGroups& groups() const { return groups_; }
    std::string subtitle() const;

    // Both refreshes of the network service; nothing without services.
    void rescan();

    QWidget* sectionContent() const { return content_; }
    SegmentBar<NetworkSection>* sectionSwitch() const { return switch_; }
    RescanButton* rescanButton() const { return rescan_; }
    LiveDot* liveDot() const { return dot_; }

    static constexpr double kWellRadius = 30;
    // A refresh the person did not ask for shows the busy form only once it
    // has run this long: the 5 s refresh usually ends in a few milliseconds,
    // and flipping the button for it repainted the toolbar twice a refresh.
    static constexpr int kQuietRefreshGraceMs = 400;

private:
    void socketsChanged();
    void applyChrome();
    void showSection();
    void scanChanged();

    NetworkTabState& network_;
    ProcessState& process_;
    VitalsState& vitals_;
    NetworkSection section_ = NetworkSection::traffic;
    SocketGroups groups_;
    QPointer<SegmentBar<NetworkSection>> switch_;
    QPointer<RescanButton> rescan_;
    QPointer<LiveDot> dot_;
    QWidget* well_;
    QVBoxLayout* wellLayout_;
    QWidget* content_ = nullptr;
    QTimer busyGrace_;
    bool askedRescan_ = false;  // the person's rescan shows its busy form at once
};

}  // namespace vantry
