#pragma once

#include "network/AppBandwidth.h"

#include <QWidget>

#include <string>
#include <vector>

class QVBoxLayout;

namespace vantry {

class KitText;
class NetworkTabState;

// The apps that moved bytes in the latest usage scan, busiest first, each
// with its download and upload rates, the remote hosts it talks to and a bar
// against the busiest app; read-only, every status "Monitored" (traffic is
// watched, never allowed or blocked). Above them, when the helper refused to
// read every user's connections, the refusal's sentence. Follows the network
// state's usage, sockets, host names and that refusal.
class NetworkProtectTable : public QWidget {
    Q_OBJECT
public:
    NetworkProtectTable(NetworkTabState& network, double wStatus, double wRate, double wBar, QWidget* parent = nullptr);

    // The remote hosts of an app's established sockets, named where a name is
    // known, each once, in first-seen order.
    static std::vector<std::string> hosts(const AppBandwidth& app, const NetworkTabState& network);
    // What the Hosts cell shows: "—", the host, or the first and "  +N".
    static QString hostsText(const std::vector<std::string>& hosts);

    // What is shown now, for tests.
    QString countText() const;
    bool showsEmptyMessage() const;
    // Why only this user's connections are listed, as shown ("" when it is not shown).
    QString refusalText() const;
    struct RowTexts {
        QString name;
        QString status;
        QString hosts;
        QString down;
        QString up;
        double barFill = 0;  // the bar's filled share
    };
    std::vector<RowTexts> rowTexts() const;

private:
    void rebuild();
    void showRefusal();

    NetworkTabState& network_;
    double wStatus_;
    double wRate_;
    double wBar_;
    KitText* count_;
    QWidget* refusal_;
    KitText* refusalText_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    std::vector<RowTexts> shown_;
    bool empty_ = true;
};

}  // namespace vantry
