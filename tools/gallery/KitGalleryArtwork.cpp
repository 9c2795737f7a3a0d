// The artwork samples of the kit gallery: system artwork and symbol tiles,
// file thumbnails of real files made for the gallery, inked sentences with
// inline pictures, and a genie flight at three moments.
#include "gallery/KitGallery.h"

#include "gallery/GallerySample.h"

#include "ui/DesignTokens.h"
#include "ui/InlineArtwork.h"
#include "ui/services/ThumbnailStore.h"
#include "ui/views/FileThumbnail.h"
#include "ui/views/GenieFlightLayer.h"
#include "ui/views/HogIcon.h"
#include "ui/views/InlineArtworkImage.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/SystemArtwork.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>


namespace vantry {

namespace {

// Lays the widgets out from the left, lined up along their top edges so that differing heights
// don't shift them. The closing stretch takes the spare width, which would otherwise be spread
// between them. The layout makes holder the parent of each widget.
QWidget* line(const std::vector<QWidget*>& widgets) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    for (QWidget* widget : widgets) layout->addWidget(widget, 0, Qt::AlignTop);
    layout->addStretch();
    return holder;
}

// A widget with a caption under it.
QWidget* captioned(QWidget* widget, const QString& caption) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(widget, 0, Qt::AlignHCenter);
    // Reads the widget's width right now, so its size has to be set before this function is
    // called; a QWidget that was never sized reports a default width. Narrow widgets still get 90
    // for the text: 48 becomes 90, while 170 stays 170.
    column->addWidget(new Sample({std::max(widget->width(), 90), 14},
                                  [caption](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
                                      painter.setFont(kitFont(styleFont(TextStyle::caption)));
                                      painter.setPen(toQColor(env.color(tokens::inkMuted)));
                                      painter.drawText(rect, Qt::AlignCenter, caption);
                                  }),
                      0, Qt::AlignHCenter);
    return holder;
}

// The gallery's own files, made once: a photo, a PDF, a named pipe called
// like a picture and a text file.
struct GalleryFiles {
    // Removes the directory and its contents when destroyed, so the paths below are good only as
    // long as this object lives. Being declared first, it exists before the constructor body asks
    // for its path.
    QTemporaryDir folder;
    std::string photo, pdf, pipe, notes;

    GalleryFiles() {
        const std::string root = folder.path().toStdString();
        photo = root + "/evening.png";
        QImage picture(640, 420, QImage::Format_RGB32);
        QPainter sky(&picture);
        QLinearGradient gradient(0, 0, 0, 420);
        gradient.setColorAt(0, QColor(0x3B, 0x5B, 0xDB));
        gradient.setColorAt(0.7, QColor(0xF7, 0x8C, 0x6B));
        gradient.setColorAt(1, QColor(0x2B, 0x3A, 0x8F));
        // A new QImage starts with undefined pixels, so the gradient has to cover the full picture
        // before anything else is drawn.
        sky.fillRect(picture.rect(), gradient);
        sky.setBrush(QColor(0xFF, 0xD4, 0x3B));
        sky.setPen(Qt::NoPen);
        sky.drawEllipse(QPointF(430, 250), 60, 60);
        sky.fillRect(QRect(0, 330, 640, 90), QColor(0x1F, 0x29, 0x33));
        // Ends painting on the image before it is saved.
        sky.end();
        picture.save(QString::fromStdString(photo));

        pdf = root + "/invoice.pdf";
        QPdfWriter writer(QString::fromStdString(pdf));
        // Set before the painter starts, so the width and height read below are those of an A5
        // page.
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter page(&writer);
        const QRect area(0, 0, writer.width(), writer.height());
        // Pulls the bottom edge up by four fifths, leaving a band across the top: a page 1000 high
        // gets a band of 200. The text starts a quarter of the way down, clear of it.
        page.fillRect(area.adjusted(0, 0, 0, -area.height() * 4 / 5), QColor(0x3B, 0x5B, 0xDB));
        page.setFont(QFont(QStringLiteral("DejaVu Sans"), 28));
        page.drawText(area.adjusted(area.width() / 10, area.height() / 4, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("Invoice 2024-117\nDisk cleaning, 1 h\nTotal 80.00"));
        // Finishes the document; until the painter ends, the PDF file isn't complete.
        page.end();

        // Opening a named pipe for reading normally waits until something opens it for writing.
        // This sample therefore shows how a path is handled when its name says picture but there
        // is no picture to read.
        pipe = root + "/clip.jpg";
        ::mkfifo(pipe.c_str(), 0600);
        notes = root + "/notes.txt";
        QFile text(QString::fromStdString(notes));
        if (text.open(QIODevice::WriteOnly)) text.write("notes");
    }

    // Made before the tiles are built, so the rendered gallery shows them.
    void warm(double pixels) const {
        // Has to match the number of paths in the loop below. With too high a count the wait would
        // run to its time limit, and with too low a count it would end early.
        int left = 4;
        QEventLoop loop;
        for (const auto& path : {photo, pdf, pipe, notes}) {
            // The callback refers to left and loop, both locals of this function, and the loop is
            // also passed as the request's context object.
            ThumbnailStore::shared().thumbnail(path, pixels, false, &loop, [&](const ThumbnailStore::Thumbnail&) {
                if (--left == 0) loop.quit();
            });
        }
        // Answers may already have come in during the requests. Calling quit() on a loop that
        // isn't running has no effect, so starting it with nothing left to wait for would sit out
        // the full ten seconds.
        if (left > 0) {
            // An upper limit, after which the gallery is built with whatever is ready. The timer
            // has the loop as its receiver, so it can't fire once the loop is gone.
            QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
            // Other events of this thread are handled here too, while the gallery is still under
            // construction.
            loop.exec();
        }
    }
};

const GalleryFiles& galleryFiles() {
    // Made on the first call and shared by every gallery in the process, then destroyed at program
    // exit, which also removes the temporary folder.
    static const GalleryFiles files;
    return files;
}

// Draws inked pieces with a picture at each placeholder, lowered by a fifth of its edge.
void paintInked(QPainter& painter, QPointF origin, const std::vector<AttributedText>& pieces,
                const std::vector<QIcon>& pictures, qreal edge, const QFont& font, const ViewEnvironment& env) {
    // The same font is used for drawing and for the metrics below; otherwise the runs would drift
    // apart or overlap.
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    qreal x = origin.x();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (const auto& run : pieces[i].runs()) {
            const QString text = QString::fromStdString(run.text);
            // A run without its own colour falls back to the body ink.
            painter.setPen(run.foreground ? qcolor(*run.foreground, env) : toQColor(env.color(tokens::inkBody)));
            // Drawing at a point places the text's baseline there, so origin.y() is the baseline
            // and not the top of the line.
            painter.drawText(QPointF(x, origin.y()), text);
            x += metrics.horizontalAdvance(text);
        }
        // Picture i follows piece i. The last piece normally has none after it, and where pictures
        // run out the text simply continues.
        if (i < pictures.size()) {
            // With an edge of 22 and the baseline at 86, the picture runs from 68.4 to 90.4 before
            // rounding, so it dips 4.4 below the baseline.
            pictures[i].paint(&painter, QRectF(x + 2, origin.y() - edge + edge / 5, edge, edge).toRect());
            // The edge plus a gap of 2 on both sides.
            x += edge + 4;
        }
    }
}

}  // namespace

void KitGallery::addArtwork() {
    const GalleryFiles& files = galleryFiles();

    // System artwork: symbol tiles, content types, a process's app.
    std::vector<QWidget*> tiles;
    std::vector<QWidget*> types;
    for (const auto& [symbol, tint] : {std::pair{"archivebox", TileTint::orange}, std::pair{"gearshape", TileTint::grey},
                                       std::pair{"shippingbox", TileTint::orange}}) {
        const auto source = SystemArtwork::Source::symbol(symbol, tint);
        tiles.push_back(captioned(new Sample({48, 48},
                                              [source](QPainter& painter, const QRectF& rect, const ViewEnvironment&) {
                                                  // The lookup can come back empty, in which case the
                                                  // tile stays blank above its caption.
                                                  if (auto tile = SystemArtwork::rasterImage(source, rect.width())) {
                                                      tile->paint(&painter, rect.toRect());
                                                  }
                                              }),
                                  QString::fromUtf8(symbol)));
    }
    for (const char* type : {"application/pdf", "application/zip", "inode/directory", "image/png", "text/plain"}) {
        const auto source = SystemArtwork::Source::contentType(type);
        // The caption is the part after the slash, so "application/pdf" is shown as "pdf".
        types.push_back(captioned(new Sample({40, 40},
                                              [source](QPainter& painter, const QRectF& rect, const ViewEnvironment&) {
                                                  SystemArtwork::rasterImageOrFolder(source, source, rect.width())
                                                      .paint(&painter, rect.toRect());
                                              }),
                                  QString::fromUtf8(type).section('/', 1)));
    }
    QVBoxLayout* artwork = section("Artwork");
    artwork->addWidget(line(tiles));
    artwork->addWidget(line(types));
    // Three kinds of input: a file that exists, a path inside an app bundle that this code doesn't
    // create, and no path at all.
    artwork->addWidget(line({captioned(new HogIcon(files.notes), "a file"),
                             captioned(new HogIcon(std::string("/Applications/Gone.app/Contents/MacOS/Gone")),
                                       "no app"),
                             captioned(new HogIcon(std::nullopt), "no path")}));

    // Thumbnails of real files.
    files.warm(96 * devicePixelRatioF());
    // The tiles are 96 logical pixels, while the warm-up just above asked for device pixels: 192
    // on a screen with a ratio of 2.
    std::vector<QWidget*> thumbnails;
    for (const auto& [path, caption] : {std::pair{files.photo, "picture"}, std::pair{files.pdf, "PDF, page 1"},
                                        std::pair{files.pipe, "pipe named .jpg"}, std::pair{files.notes, "text"}}) {
        auto* thumbnail = new FileThumbnail(path, 96, std::nullopt, tokens::surfaceWell);
        // Has to come before captioned(), which reads the width.
        thumbnail->setFixedSize(96, 96);
        thumbnails.push_back(captioned(thumbnail, caption));
    }
    // The same photo as the first tile, but with the content mode spelled out, so the two can be
    // compared.
    auto* fitted = new FileThumbnail(files.photo, 96, FileThumbnail::ContentMode::fit, tokens::surfaceWell);
    fitted->setFixedSize(96, 96);
    thumbnails.push_back(captioned(fitted, "picture, fit"));
    section("Thumbnails")->addWidget(line(thumbnails));

    // Card sentences in two inks, pictures inline.
    const std::string placeholder(InlineArtwork::kPlaceholder);
    QVBoxLayout* inked = section("Inked text");
    // Capturing files by reference holds up after this method returns, because it refers to the
    // static object. The placeholder is a local and has to be copied.
    inked->addWidget(new Sample({560, 96}, [&files, placeholder](QPainter& painter, const QRectF& rect,
                                                                  const ViewEnvironment& env) {
        const Color full = Color("widget-ink");
        const Color dim = full.opacity(0.34);
        const QFont font = kitFont(styleFont(TextStyle::title3, FontWeight::semibold));
        paintInked(painter, rect.topLeft() + QPointF(0, 22),
                   {InlineArtwork::inkedMarkdown("You freed **12.4 GB** this week", dim, full)}, {}, 22, font, env);
        paintInked(painter, rect.topLeft() + QPointF(0, 52),
                   {InlineArtwork::inkedText("3 apps left 14 folders behind", {"3"}, full.opacity(0.34),
                                             full.opacity(0.7))},
                   {}, 22, font, env);
        // Two placeholders give three pieces of text, with one picture belonging in each of the
        // two gaps.
        const auto pieces = InlineArtwork::split(
            InlineArtwork::inkedMarkdown("Quit " + placeholder + " **Notes** to get 1.2 GB back from " + placeholder +
                                             " its cache",
                                         dim, full),
            InlineArtwork::kPlaceholder);
        std::vector<QIcon> pictures;
        // Listed in the order of the placeholders in the sentence, since pictures are matched to
        // gaps by position alone.
        for (const auto& ref : {WidgetArtworkRef::file(files.notes), WidgetArtworkRef::file(files.photo)}) {
            if (auto picture = InlineArtwork::image(ref, 22)) pictures.push_back(*picture);
        }
        paintInked(painter, rect.topLeft() + QPointF(0, 86), pieces, pictures, 22, font, env);
    }));

    // A flight at rest, bending, and nearly arrived.
    std::vector<QWidget*> flights;
    for (double progress : {0.0, 0.35, 0.7}) {
        auto* stage = new QWidget;
        // The stage has no layout to size it, so the size is fixed by hand. It holds both the 165
        // by 120 starting rectangle and the end point at 140, 228.
        stage->setFixedSize(170, 240);
        auto* layer = new GenieFlightLayer(
            GenieFlight{QUuid::createUuid(), files.photo, QRectF(0, 0, 165, 120), QPointF(140, 228), 10}, stage);
        layer->move(0, 0);
        // Set directly, with no animation started here, so each stage shows one chosen moment of
        // the flight.
        layer->setProgress(progress);
        flights.push_back(captioned(stage, QStringLiteral("progress %1").arg(progress)));
    }
    section("Genie flight")->addWidget(line(flights));
}

}  // namespace vantry
