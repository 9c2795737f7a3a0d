/*
 * Draws the parts of a screen that compares two versions of a document: a pane for one file with
 * its preview, a card of evidence rows, and a clickable chip for a member of the family. They take
 * their data in the constructor and offer no setters, so a changed state means a new widget. Panes
 * and evidence are laid out from text widgets, while the chip paints the texts of lines() itself,
 * which is why its sizeHint() and paintEvent() must use the same metrics.
 */
#include "disk/views/DiskVersionParts.h"

#include "disk/VersionWording.h"
#include "platform/SystemRoot.h"
#include "files/views/QuickLookPreview.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr double kCardRadius = 18;
const FontSpec kMono11{11, FontWeight::regular, FontDesign::monospaced};
const FontSpec kMono12{12, FontWeight::regular, FontDesign::monospaced};

class TypeIcon : public QWidget {
public:
    // Keeps the name and not a picture: the icon is looked up and colored at each paint, so it
    // follows the widget's current environment.
    TypeIcon(std::string name, int side) : name_(std::move(name)) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paintIcon(painter, QRectF(rect()), FileTypeIcon::image(name_, false),
                               qcolor(Color(tokens::inkBody), KitEnvironment::of(this)));
    }

private:
    std::string name_;
};

class Mark : public QWidget {
public:
    explicit Mark(bool same) : same_(same) {
        setFixedSize(20, 16);
        // The sign is painted, so its meaning has to be given in words for a screen reader.
        setAccessibleName(same ? QObject::tr("the same") : QObject::tr("different"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(kitFont(FontSpec{10, FontWeight::semibold}));
        painter.setPen(qcolor(Color(same_ ? tokens::inkMuted : tokens::amberText2), KitEnvironment::of(this)));
        painter.drawText(rect(), Qt::AlignCenter, same_ ? QStringLiteral("=") : QStringLiteral("\u2260"));
    }

private:
    bool same_;
};

QWidget* divider() { return new Hairline(tokens::hairline.at(0.5)); }

}  // namespace

// -- pane

DiskVersionPane::DiskVersionPane(const FileCandidate& file, std::optional<int> pages, const QString& caption,
                                 Tone tone, QWidget* action, QWidget* parent)
    : CardSurface(kCardRadius, std::nullopt, parent), tone_(tone) {
    QVBoxLayout* column = contentLayout();
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(8);
    caption_ = new KitText(caption, kMono11, tone == Tone::amber ? tokens::amberText2 : tokens::inkMuted);
    captionRow->addWidget(caption_);
    captionRow->addStretch(1);
    // The layout makes the action a child of the pane. A null action leaves the caption alone in
    // its row.
    if (action) captionRow->addWidget(action);
    column->addLayout(captionRow);

    auto* identity = new QVBoxLayout;
    identity->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(new TypeIcon(file.name, 20));
    auto* name = new KitText(viewText(file.name), FontSpec{15, FontWeight::semibold}, tokens::inkLabel);
    // Cut in the middle, so the start of the name and its extension both stay visible in a narrow
    // pane.
    name->setElideMode(Qt::ElideMiddle);
    nameRow->addWidget(name, 1);
    identity->addLayout(nameRow);
    facts_ = new KitText(viewText(VersionWording::paneFacts(file, pages, homeFolder())), kMono11, tokens::inkBody);
    // Cut at the left, unlike the name: the folder leads this line and gives way before the facts
    // after it.
    facts_->setElideMode(Qt::ElideLeft);
    identity->addWidget(facts_);
    column->addLayout(identity);

    preview_ = new QuickLookPreview(file.path, {});
    preview_->setFixedHeight(kPreviewHeight);
    preview_->setAccessibleName(tr("Preview of %1").arg(viewText(file.name)));
    column->addWidget(preview_);
}

// -- evidence

std::vector<DiskVersionEvidence::Row> DiskVersionEvidence::rows(const FileCandidate& left, const FileCandidate& right,
                                                                VersionVerdict verdict, const DocumentDigests& digests,
                                                                const std::map<std::string, int>& pages) {
    // Gives two rows, or three when both page counts are known.
    std::vector<Row> rows;
    // The sizes are compared as integers, so 1048576 and 1048577 are marked different; the
    // conversion to double serves the shown text.
    rows.push_back({tr("Size in bytes"), viewText(formatNumber(static_cast<double>(left.bytes), 0)),
                    viewText(formatNumber(static_cast<double>(right.bytes), 0)), left.bytes == right.bytes});
    // The mark follows the verdict and not the texts beside it, so two files with equal status
    // lines can still be marked different.
    rows.push_back({tr("Compared"), viewText(readStatusLine(left.path, digests)), viewText(readStatusLine(right.path, digests)),
                    verdict == VersionVerdict::identical});
    // Uses find() because the map is const and may lack a path. One unknown side drops the row, as
    // there is nothing to compare.
    const auto leftPages = pages.find(left.path);
    const auto rightPages = pages.find(right.path);
    if (leftPages != pages.end() && rightPages != pages.end()) {
        rows.push_back({tr("Pages"), viewText(formatNumber(leftPages->second, 0)), viewText(formatNumber(rightPages->second, 0)),
                        leftPages->second == rightPages->second});
    }
    return rows;
}

DiskVersionEvidence::DiskVersionEvidence(const FileCandidate& left, const FileCandidate& right, VersionVerdict verdict,
                                         const DocumentDigests& digests, const std::map<std::string, int>& pages,
                                         QWidget* parent)
    : CardSurface(kCardRadius, std::nullopt, parent), rows_(rows(left, right, verdict, digests, pages)) {
    setAccessibleName(viewText(VersionWording::evidenceSpoken(verdict)));
    QVBoxLayout* column = contentLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The fixed label width and the equal stretch of both values keep the marks in one column.
    auto labelOf = [](const QString& label) {
        auto* shown = new KitText(label, FontSpec{12}, tokens::inkMuted);
        shown->setFixedWidth(132);
        return shown;
    };
    for (const Row& row : rows_) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(12);
        line->addWidget(labelOf(row.label));
        line->addWidget(new KitText(row.left, kMono12, tokens::inkLabel), 1);
        line->addWidget(new Mark(row.same));
        line->addWidget(new KitText(row.right, kMono12, tokens::inkLabel), 1);
        column->addLayout(line);
        // The last row gets a divider too, because the "What differs" line follows it.
        column->addWidget(divider());
    }
    auto* last = new QHBoxLayout;
    last->setContentsMargins(12, 8, 12, 8);
    last->setSpacing(12);
    last->addWidget(labelOf(tr("What differs")));
    // Words and ink come from the verdict alone, so this can report a difference even when the
    // sizes are equal.
    whatDiffers_ = new KitText(viewText(difference(verdict)), FontSpec{13, FontWeight::semibold},
                               verdict == VersionVerdict::identical ? tokens::inkLabel : tokens::amberText2);
    last->addWidget(whatDiffers_);
    last->addStretch(1);
    column->addLayout(last);
}

// -- chip

DiskVersionChip::DiskVersionChip(const FileCandidate& file, const std::string& label,
                                 const std::optional<std::string>& twin, std::optional<int> pages, bool isFocused,
                                 bool isMarked, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent),
      file_(file),
      label_(label),
      twin_(twin),
      pages_(pages),
      focused_(isFocused),
      marked_(isMarked) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(viewText(VersionWording::chipSpoken(label_, file_, twin_, marked_)));
    // Focus and mark are set at construction and drawn by paintEvent(); the button's own checked
    // state plays no part.
    setCheckable(false);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QStringList DiskVersionChip::lines() const {
    // paintEvent() finds the size and the twin by counting from the end, so these two must stay
    // last. A missing date or twin shows a dash and keeps its line; a missing page count removes
    // one, which makes four lines instead of five.
    QStringList shown{viewText(label_)};
    if (pages_) shown << tr("%1 pp").arg(viewText(formatNumber(*pages_, 0)));
    shown << viewText(VersionWording::shownDate(file_).value_or("\u2014"));
    shown << viewText(VersionWording::sizeText(file_));
    shown << (twin_ ? tr("= %1").arg(viewText(*twin_)) : QStringLiteral("\u2013"));
    return shown;
}

QSize DiskVersionChip::sizeHint() const {
    // Mirrors the steps of paintEvent(). With a label height of 16 and a mono height of 13, five
    // lines need 8 + 16 + 4 * (13 + 3) + 8 = 96, and four need 80.
    const int lineCount = static_cast<int>(lines().size());
    const int height = 8 + QFontMetrics(kitFont(FontSpec{13, FontWeight::semibold})).height() +
                       (lineCount - 1) * (QFontMetrics(kitFont(kMono11)).height() + 3) + 8;
    return {kWidth + 16, height};
}

void DiskVersionChip::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the inset is half of the wider 1.5 pen; without it a
    // focused chip's outline would be clipped.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QPainterPath shape = ContinuousShape::roundedRect(box, 7);
    painter.fillPath(shape, qcolor(Color(tokens::brand2.at(focused_ ? 0.12 : 0.05)), environment));
    painter.setPen(QPen(qcolor(Color(focused_ ? tokens::brand2 : tokens::hairline), environment), focused_ ? 1.5 : 1));
    painter.drawPath(shape);
    // Painted before the texts, so a press tints the chip and leaves the words clear.
    if (isDown()) painter.fillPath(shape, qcolor(Color(tokens::brand2.at(0.08)), environment));

    const QStringList shown = lines();
    int y = 8;
    const QFont labelFont = kitFont(FontSpec{13, FontWeight::semibold});
    painter.setFont(labelFont);
    painter.setPen(qcolor(Color(tokens::inkLabel), environment));
    const int labelHeight = QFontMetrics(labelFont).height();
    // The check takes a gap of 5 and its own 11. A marked label is cut to 92 - 16 = 76, so the
    // check starts at 8 + 76 + 5 = 89 at the latest and ends at 100, where the text area ends.
    const int reserve = marked_ ? 16 : 0;
    const QString label = TextFit::line(shown.front(), labelFont, kWidth - reserve, TextCut::tail, this);
    painter.drawText(QRect(8, y, kWidth - reserve, labelHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
    if (marked_) {
        const int x = 8 + QFontMetrics(labelFont).horizontalAdvance(label) + 5;
        SymbolImage::paint(painter, QRectF(x, y + (labelHeight - 11) / 2.0, 11, 11), "checkmark.circle.fill",
                           qcolor(Color(tokens::brand2), environment));
    }
    y += labelHeight + 3;
    const QFont mono = kitFont(kMono11);
    painter.setFont(mono);
    const int lineHeight = QFontMetrics(mono).height();
    for (int index = 1; index < shown.size(); ++index) {
        // The size is index 3 of five lines but index 2 of four, hence the count from the end.
        const bool isSize = index == shown.size() - 2;
        const bool isTwin = index == shown.size() - 1;
        Color ink = tokens::inkMuted;
        if (isSize) ink = tokens::inkBody;
        // The dash that stands for no twin stays muted.
        if (isTwin && twin_) ink = tokens::inkLabel;
        painter.setPen(qcolor(ink, environment));
        painter.drawText(QRect(8, y, kWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         TextFit::line(shown[index], mono, kWidth, TextCut::tail, this));
        y += lineHeight + 3;
    }
}

}  // namespace vantry
