#pragma once

#include "ui/ViewEnvironment.h"

#include <QLabel>
#include <QString>

namespace vantry {

// The Running page's headline: the lead in the label ink and, after a space,
// the tail at 38 %, 24 semibold with a tracking of -0.384, wrapping as one
// paragraph. Painted with the inks of the scheme it is drawn in.
class RunningHeadline : public QLabel {
public:
    RunningHeadline();
    void setRuns(QString lead, QString tail);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QString lead_;
    QString tail_;
    ColorScheme scheme_ = ColorScheme::light;
};

}  // namespace vantry
