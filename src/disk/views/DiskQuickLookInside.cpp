/*
 * Shows what an archive holds without unpacking it: a reader lists the file on a background pool,
 * and the column is redrawn from the result. The constructor and setFile() both go through
 * start(), which clears the last result, draws a spinner and sends the read off; apply() takes the
 * answer back and draws again. rebuild() picks one face from loading_, listing_ and refusal_, so
 * these are set before it is called. A token that grows with each start ties an answer to the file
 * it was read for.
 */
#include "disk/views/DiskQuickLookInside.h"

#include "base/services/WhenFinished.h"

#include "base/services/BackgroundLane.h"
#include "disk/QuickLookWording.h"
#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/KitColor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

namespace vantry {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// A picture drawn from a QIcon or a symbol, hidden from assistive technology.
class Glyph : public QWidget {
public:
    // The two constructors make two kinds of glyph, told apart in paintEvent by whether symbol_ is
    // empty. An icon fills the whole widget; a symbol is drawn at its own side, centred in a box
    // that may be larger.
    Glyph(QIcon icon, int side) : icon_(std::move(icon)) { setFixedSize(side, side); }
    Glyph(std::string symbol, int side, QSize box) : symbol_(std::move(symbol)), side_(side) { setFixedSize(box); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!symbol_.empty()) {
            // Dividing by 2.0 keeps the half: a symbol of 11 in a box of 16 starts at 2.5 on both
            // axes.
            const QRectF box((width() - side_) / 2.0, (height() - side_) / 2.0, side_, side_);
            // The colour is looked up at each paint, so it matches the environment the widget is
            // in at that moment.
            SymbolImage::paint(painter, box, symbol_, qcolor(tokens::inkMuted, KitEnvironment::of(this)));
            return;
        }
        SymbolImage::paintIcon(painter, QRectF(rect()), icon_, qcolor(tokens::inkBody, KitEnvironment::of(this)));
    }

private:
    QIcon icon_;
    std::string symbol_;
    int side_ = 0;
};

Hairline* halfDivider() { return new Hairline(Color(tokens::hairline).opacity(0.5)); }

}  // namespace

// The default reader. It runs on a pool thread, so it is static and works from the path alone,
// touching no widget.
DiskQuickLookInside::Answer DiskQuickLookInside::read(const std::string& path) {
    const auto format = ArchivePeek::format(path);
    if (!format) return std::unexpected(ArchivePeek::Refusal::notAnArchive);
    switch (*format) {
        // A disk image is recognised but refused here, before any lister is called.
        case ArchivePeek::Format::diskImage: return std::unexpected(ArchivePeek::Refusal::wouldHaveToMount);
        case ArchivePeek::Format::zip: return ArchivePeek::listZip(path);
        case ArchivePeek::Format::tar: return ArchivePeek::listTar(path);
    }
    // Each format above returns, so this only answers a value outside them. Without a default
    // case, compilers can warn when a new format is not handled.
    return std::unexpected(ArchivePeek::Refusal::notAnArchive);
}

// An empty reader falls back to read(). Reading begins during construction, not at the first
// showing, and a reader passed in is called on a pool thread.
DiskQuickLookInside::DiskQuickLookInside(DiskFileRow file, bool showsIdentity, QWidget* parent, Reader reader)
    : QWidget(parent),
      file_(std::move(file)),
      showsIdentity_(showsIdentity),
      reader_(reader ? std::move(reader) : Reader(&DiskQuickLookInside::read)),
      column_(new QVBoxLayout) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget;
    holder->setMaximumWidth(kMaxWidth);
    holder->setLayout(column_);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(8);
    outer->addWidget(holder, 1, Qt::AlignHCenter);
    start();
}

void DiskQuickLookInside::setFile(DiskFileRow file) {
    // The same file again keeps its listing (or the read under way).
    if (file == file_) return;
    // The file has to be stored first, since start() draws its name and takes its path.
    file_ = std::move(file);
    start();
}

// Both results are cleared before the redraw, so the old file's listing never appears under the
// new file's name.
void DiskQuickLookInside::start() {
    loading_ = true;
    listing_.reset();
    refusal_.reset();
    // If file A starts with token 1 and file B follows with token 2, A's read still runs to its
    // end, but its answer carries 1 and apply() drops it.
    const std::uint64_t token = ++token_;
    rebuild();
    // The job captures copies of the reader and the path, not the view, so setFile() may replace
    // file_ or the view may be destroyed while it runs.
    QFuture<Answer> future = QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(),
                                               [reader = reader_, path = file_.path()] { return reader(path); });
    // The listing may outlive the view: its answer then reaches nobody.
    whenFinished(std::move(future), this, [this, token](const Answer& answer) { apply(token, answer); });
}

void DiskQuickLookInside::apply(std::uint64_t token, const Answer& answer) {
    // A late answer for a file no longer shown changes nothing.
    if (token != token_) return;
    // At most one of listing_ and refusal_ gets set. For notAnArchive neither is, so the page
    // shows no message, just the identity and reason where there are any.
    if (answer) {
        listing_ = *answer;
    } else if (answer.error() != ArchivePeek::Refusal::notAnArchive) {
        refusal_ = answer.error();
    }
    loading_ = false;
    rebuild();
}

// Draws the column from nothing each time. The counter and pointers are reset along with the
// widgets they describe, so the accessors don't refer to a face that has gone.
void DiskQuickLookInside::rebuild() {
    ChildSwap::clear(column_);
    entryRows_ = 0;
    more_ = nullptr;
    refusalText_ = nullptr;
    if (showsIdentity_) {
        column_->addWidget(new Glyph(FileTypeIcon::image(file_.name(), file_.isFolder()), 64), 0, Qt::AlignHCenter);
        auto* name = new KitText(qs(file_.name()), FontSpec{17, FontWeight::semibold}, tokens::inkLabel);
        name->setAlignment(Qt::AlignHCenter);
        name->setElideMode(Qt::ElideMiddle);
        column_->addWidget(name);
        const std::string detail = QuickLookWording::insideDetailLine(
            file_.path(), file_.name(), file_.bytes(), file_.lastOpened(), homeFolder(), std::chrono::system_clock::now());
        auto* line = new KitText(qs(detail), FontSpec{12, FontWeight::regular, FontDesign::monospaced}, tokens::inkBody);
        line->setAlignment(Qt::AlignHCenter);
        line->setElideMode(Qt::ElideMiddle);
        column_->addWidget(line);
    }
    // Shown even when the identity is left out, and in each state: loading, listed or refused.
    if (file_.reason()) {
        auto* reason = new KitText(qs(*file_.reason()), FontSpec{12}, tokens::inkMuted);
        reason->setAlignment(Qt::AlignHCenter);
        column_->addWidget(reason);
    }
    if (loading_) {
        column_->addWidget(new Spinner(Spinner::Size::small), 0, Qt::AlignHCenter);
    } else if (listing_) {
        // Returns before the closing stretch, which has the same factor of 1 and would take a
        // share of the height from the listing.
        column_->addWidget(listingFace(*listing_), 1);
        return;
    } else if (refusal_) {
        // A refusal may have no wording; then nothing is added and refusalText_ stays null.
        if (auto message = QuickLookWording::insideRefusalMessage(*refusal_)) {
            refusalText_ = new KitText(qs(*message), FontSpec{12}, tokens::inkMuted);
            refusalText_->setWraps(true);
            refusalText_->setAlignment(Qt::AlignHCenter);
            column_->addWidget(refusalText_);
        }
    }
    column_->addStretch(1);
}

QWidget* DiskQuickLookInside::listingFace(const ArchivePeek::Listing& listing) {
    auto* face = new QWidget;
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* summary = new QHBoxLayout;
    summary->setSpacing(8);
    summary->addWidget(new KitText(qs(QuickLookWording::itemsInside(listing.totalEntries)),
                                   FontSpec{13, FontWeight::semibold}, tokens::inkLabel));
    // An unknown unpacked size and a size of 0 are both left out.
    if (listing.uncompressedBytes && *listing.uncompressedBytes >= 1) {
        summary->addWidget(new KitText(qs(QuickLookWording::unpackedText(*listing.uncompressedBytes)),
                                       FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted));
    }
    summary->addStretch(1);
    column->addLayout(summary);

    auto* card = new CardSurface(7);
    auto* rows = card->contentLayout();
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (std::size_t at = 0; at < listing.entries.size(); ++at) {
        const auto& entry = listing.entries[at];
        if (at > 0) rows->addWidget(halfDivider());
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 5, 12, 5);
        line->setSpacing(8);
        // The test uses the name as stored in the archive, not the display name made from it
        // below.
        const bool folder = QuickLookWording::entryIsFolder(entry.name);
        line->addWidget(new Glyph(folder ? "folder" : "doc", 11, QSize(16, 16)));
        auto* name = new KitText(qs(QuickLookWording::entryDisplayName(entry.name)), FontSpec{12}, tokens::inkLabel);
        name->setElideMode(Qt::ElideMiddle);
        line->addWidget(name, 1);
        line->addSpacing(8);
        // Folders show no size, even when the archive gives one.
        if (entry.bytes && !folder) {
            line->addWidget(new KitText(qs(QuickLookWording::sizeText(*entry.bytes)),
                                        FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted));
        }
        rows->addWidget(row);
        ++entryRows_;
    }
    // The listing can hold fewer entries than the archive: with 1240 in total and 200 listed, the
    // last line stands for 1040 more. That line is not counted in entryRows_.
    const auto shown = static_cast<std::int64_t>(listing.entries.size());
    if (listing.totalEntries > shown) {
        rows->addWidget(halfDivider());
        more_ = new KitText(qs(QuickLookWording::moreEntries(listing.totalEntries - shown)), FontSpec{12},
                            tokens::inkMuted);
        more_->setContentsMargins(12, 5, 12, 5);
        rows->addWidget(more_);
    }
    // The stretch below the card keeps a short listing at its natural height at the top instead of
    // spreading its rows over the scroll area.
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->addWidget(card);
    contentColumn->addStretch(1);
    auto* scroll = new ClearScrollArea;
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->replaceContent(content);
    // Only the card scrolls; the summary was added to the outer column and stays in view.
    column->addWidget(scroll, 1);
    return face;
}

}  // namespace vantry
