#pragma once

#include "ui/ViewEnvironment.h"

#include <QLabel>
#include <QString>

class QTextDocument;

namespace vantry {

// The Running page's headline: the lead in the label ink and, after a space,
// the tail at 38 %, 24 semibold with a tracking of -0.384, wrapping as one
// paragraph. Painted with the inks of the scheme it is drawn in. Its text,
// as the label and assistive technology give it, is the plain sentence: the
// two inks are laid out only for painting and measuring.
class RunningHeadline : public QLabel {
public:
    RunningHeadline();
    void setRuns(QString lead, QString tail);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    // The runs in their inks, wrapped at `width` (none: unwrapped).
    void layOut(QTextDocument& document, qreal width) const;

    QString lead_;
    QString tail_;
    ColorScheme scheme_ = ColorScheme::light;
};

}  // namespace vantry
