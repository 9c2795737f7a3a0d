#pragma once

#include "disk/ProtectedFolder.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class QVBoxLayout;

namespace vantry {

class DiskGroupHeader;
class HeroReadout;
class KitText;
class Places;

// "What Vantry can't see": the folders the system shows to exist but keeps
// closed, what could still be measured of each, and the way back. Surveys
// the folders of `places` off the main thread each time it is shown (once
// per showing); the rows fill in when the survey answers. Reads no state;
// "Continue Without It" runs `onDismiss`. Linux has no permission switch to
// send the user to, so no settings button is offered.
class DiskPermissionView : public QWidget {
    Q_OBJECT
public:
    DiskPermissionView(const Places& places, std::function<void()> onDismiss, QWidget* parent = nullptr);
    ~DiskPermissionView() override;

    bool probing() const { return probing_; }
    const std::vector<ProtectedFolder>& folders() const { return folders_; }
    // Shows a survey's answer as the page would once it returns.
    void applySurvey(std::vector<ProtectedFolder> folders);

    HeroReadout* readout() const { return readout_; }
    DiskGroupHeader* listHeader() const { return header_; }
    // The "measured elsewhere" line, absent while no folder has a size.
    KitText* measuredLine() const { return measured_; }
    // One entry per folder row, in order.
    const QList<QWidget*>& rows() const { return rows_; }
    QWidget* continueButton() const { return continue_; }

    // "<n> folder(s)" of the readout: the unit for a count.
    static QString unitFor(std::size_t count);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void probe();
    void rebuild();
    QWidget* folderRow(const ProtectedFolder& folder);

    const Places& places_;
    std::function<void()> onDismiss_;
    std::vector<ProtectedFolder> folders_;
    bool probing_ = true;
    bool surveyedThisShowing_ = false;
    std::shared_ptr<std::stop_source> stop_;
    HeroReadout* readout_ = nullptr;
    DiskGroupHeader* header_ = nullptr;
    KitText* measured_ = nullptr;
    QVBoxLayout* headerColumn_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    QPointer<QWidget> card_;
    QWidget* continue_ = nullptr;
    QList<QWidget*> rows_;
};

}  // namespace vantry
