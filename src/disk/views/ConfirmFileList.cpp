/*
 * Lists files in two-line rows inside a view that is exactly as tall as its rows, leaving the
 * scrolling to whatever holds it. The list builds its own model and delegate; the delegate takes
 * the file straight from the model and the icon through the decoration role, then paints the texts
 * itself. Row height is worked out from the environment's fonts, and the delegate's paint uses the
 * same fonts and paddings, so the two have to change together. The model keeps a reference to the
 * caller's vector, which must outlive the list and stay unchanged while it is shown.
 */
#include "disk/views/ConfirmFileList.h"

#include "disk/views/DiskBytesText.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace vantry {

namespace {

constexpr int kIconSide = 18;
constexpr int kSpacing = 12;
constexpr int kPadding = 8;
constexpr FontSpec kNameFont{13};
constexpr FontSpec kPlaceFont{11, FontWeight::regular, FontDesign::monospaced};
constexpr FontSpec kSizeFont{12, FontWeight::regular, FontDesign::monospaced, true};

// Everything before the last slash, with the home folder shortened: "/data/a.txt" gives "/data",
// "/a.txt" gives "/" and "a.txt" gives an empty text.
QString parentOf(const FileCandidate& file) {
    const auto slash = file.path.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : slash == 0 ? "/" : file.path.substr(0, slash);
    return QString::fromStdString(abbreviatingHome(parent, homeFolder()));
}

// Hairline, padding, name, a gap of 1, place, padding. With a name line of 16 and a place line of
// 13 that is 1 + 8 + 16 + 1 + 13 + 8 = 47.
int rowHeightIn(const ViewEnvironment& environment) {
    const int name = QFontMetrics(KitText::fontFor(kNameFont, environment)).height();
    const int place = QFontMetrics(KitText::fontFor(kPlaceFont, environment)).height();
    return 1 + kPadding + name + 1 + place + kPadding;
}

class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(ConfirmFileList* list) : QStyledItemDelegate(list), list_(list) {}

    // The height is what counts here; the width of 1 is a token value, and paint works from the
    // rectangle the view gives it.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, list_->rowHeight()}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ViewEnvironment environment = KitEnvironment::of(list_);
        const FileCandidate& file = list_->files()->file(index.row());
        const QRect row = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->fillRect(QRect(row.left(), row.top(), row.width(), 1),
                          qcolor(Color(tokens::hairline).opacity(0.5), environment));
        // The body starts under the hairline's pixel. In a row 47 tall at y 0 it covers 9 to 38, a
        // height of 30.
        const QRect body = row.adjusted(0, 1 + kPadding, 0, -kPadding);
        // QRect's centre rounds down for an even height, hence the + 1. For a body from 9 to 38
        // the centre is 23 and the icon covers 15 to 32, with 6 free above and below.
        const QRect icon(body.left(), body.center().y() - kIconSide / 2 + 1, kIconSide, kIconSide);
        index.data(Qt::DecorationRole).value<QIcon>().paint(painter, icon);

        const QFont sizeFont = KitText::fontFor(kSizeFont, environment);
        const QString size = bytesText(file.bytes);
        const int sizeWidth = QFontMetrics(sizeFont).horizontalAdvance(size);
        const int textLeft = icon.right() + 1 + kSpacing;
        // The size is measured first and the texts get what is left. In a row 400 wide with a size
        // 50 wide, the text starts at 30 and gets 400 - 50 - 12 - 30 = 308. A very narrow row
        // gives 0, not a negative width. The + 1 is there because QRect's right is the last pixel
        // inside it.
        const int textWidth = std::max(0, body.right() + 1 - sizeWidth - kSpacing - textLeft);
        const QFont nameFont = KitText::fontFor(kNameFont, environment);
        const QFont placeFont = KitText::fontFor(kPlaceFont, environment);
        const int nameHeight = QFontMetrics(nameFont).height();
        const int placeHeight = QFontMetrics(placeFont).height();

        painter->setFont(nameFont);
        painter->setPen(qcolor(tokens::inkLabel, environment));
        const QRect nameBox(textLeft, body.top(), textWidth, nameHeight);
        painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                          TextFit::line(confirmRowName(file), nameFont, textWidth, TextCut::middle, list_));
        painter->setFont(placeFont);
        painter->setPen(qcolor(tokens::inkMuted, environment));
        // bottom() is the name's last pixel line, so + 2 leaves the single free line that
        // rowHeightIn counts.
        const QRect placeBox(textLeft, nameBox.bottom() + 2, textWidth, placeHeight);
        painter->drawText(placeBox, Qt::AlignLeft | Qt::AlignVCenter,
                          TextFit::line(confirmPlaceLine(file), placeFont, textWidth, TextCut::head, list_));
        painter->setFont(sizeFont);
        painter->setPen(qcolor(tokens::inkLabel, environment));
        // The size takes the whole body height, which centres it across both text lines.
        painter->drawText(QRect(body.right() + 1 - sizeWidth, body.top(), sizeWidth, body.height()),
                          Qt::AlignRight | Qt::AlignVCenter, size);
        painter->restore();
    }

private:
    ConfirmFileList* list_;
};

}  // namespace

QString confirmRowName(const FileCandidate& file) {
    if (!file.name.empty()) return QString::fromStdString(file.name);
    const auto slash = file.path.rfind('/');
    return QString::fromStdString(slash == std::string::npos ? file.path : file.path.substr(slash + 1));
}

QString confirmPlaceLine(const FileCandidate& file) {
    return file.isDirectory ? QObject::tr("Folder \u00b7 ") + parentOf(file) : parentOf(file);
}

QString confirmRowSpoken(const FileCandidate& file) {
    const QString tail = QObject::tr(", in ") + parentOf(file) + QStringLiteral(", ") + bytesText(file.bytes);
    if (file.isDirectory)
        return QObject::tr("Folder ") + confirmRowName(file) + tail + QObject::tr(", and everything inside it");
    return confirmRowName(file) + tail;
}

QString confirmRowParent(const FileCandidate& file) { return parentOf(file); }

// MARK: Model

ConfirmFileModel::ConfirmFileModel(const std::vector<FileCandidate>& files, int listed, QObject* parent)
    : QAbstractListModel(parent), files_(files), listed_(std::min(listed, static_cast<int>(files.size()))) {}

// A flat list: a valid parent is a row, and rows have no children.
int ConfirmFileModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : listed_; }

QVariant ConfirmFileModel::data(const QModelIndex& index, int role) const {
    // listed_ is capped at the vector's size on construction, so this test also keeps file(),
    // which checks nothing, inside the vector. Files past listed_ are not reachable through data.
    if (!index.isValid() || index.row() >= listed_) return {};
    const FileCandidate& shown = file(index.row());
    switch (role) {
        case Qt::DisplayRole: return confirmRowName(shown);
        case Qt::AccessibleTextRole: return confirmRowSpoken(shown);
        case Qt::ToolTipRole: return QString::fromStdString(shown.path);
        case Qt::DecorationRole: return FileTypeIcon::image(confirmRowName(shown).toStdString(), shown.isDirectory);
        default: return {};
    }
}

// MARK: List

ConfirmFileList::ConfirmFileList(const std::vector<FileCandidate>& files, int listed, QWidget* parent)
    : QListView(parent), model_(new ConfirmFileModel(files, listed, this)) {
    setModel(model_);
    setItemDelegate(new RowDelegate(this));
    // The view may measure one row and use it for all, which holds because rowHeight does not
    // depend on the file.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // The widget is as tall as its rows, so bars of its own would have nothing to scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette clear = palette();
    // Item views fill their viewport with the Base colour; clearing it lets the surface behind
    // show through.
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fitHeight();
}

int ConfirmFileList::rowHeight() const { return rowHeightIn(KitEnvironment::of(this)); }

QSize ConfirmFileList::sizeHint() const { return {kIconSide, model_->rowCount() * rowHeight()}; }

// No frame is drawn, so rows times height is the full height: 10 rows of 47 make 470, and no rows
// make 0.
void ConfirmFileList::fitHeight() { setFixedHeight(model_->rowCount() * rowHeight()); }

bool ConfirmFileList::event(QEvent* event) {
    // A new text size changes every row's height.
    if (event->type() == KitEnvironment::changeEventType()) {
        // The fixed height is set again first, then the rows are laid out anew, so the view asks
        // the delegate for the new row size.
        fitHeight();
        scheduleDelayedItemsLayout();
    }
    return QListView::event(event);
}

}  // namespace vantry
