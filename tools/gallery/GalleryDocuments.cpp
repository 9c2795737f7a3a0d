/*
 * Fills a home folder with generated pictures, PDFs, a text, a tar archive and a CSV table for the
 * gallery to show. writeGalleryDocuments holds the list of files and their contents, and hands
 * each to the helper for its format. The helpers create missing parent folders themselves and
 * replace a file that is already there. Nothing is random: a picture's look follows from its seed
 * and size.
 */
#include "gallery/GalleryDocuments.h"

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QString>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace vantry {

namespace {

namespace fs = std::filesystem;

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

// A night sky of the orrery's: a glow and a few planets on their rings.
void drawPicture(const fs::path& file, int seed, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // The seed turns the hue and keeps the sky dark, with a brightness from 40 to 79. Seed 1 gives
    // hue 223 and brightness 57.
    image.fill(QColor::fromHsv((200 + seed * 23) % 360, 120, 40 + (seed * 17) % 40));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The centre moves between 0.3 and 0.6 of the width, in seven steps.
    const QPointF centre(size.width() * (0.3 + 0.05 * (seed % 7)), size.height() * 0.5);
    QRadialGradient glow(centre, size.height() * 0.45);
    glow.setColorAt(0, QColor::fromHsv((30 + seed * 40) % 360, 160, 255));
    glow.setColorAt(1, Qt::transparent);
    // The fill covers the whole image, yet past the glow's radius the gradient stays transparent
    // and leaves the sky as it was.
    painter.fillRect(image.rect(), glow);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1.5));
    // The fourth ring reaches 0.44 of the height from a centre at half height, so the rings fit
    // from top to bottom.
    for (int ring = 1; ring <= 4; ++ring) {
        const qreal radius = ring * size.height() * 0.11;
        painter.drawEllipse(centre, radius * 1.4, radius);
        painter.setBrush(QColor::fromHsv((seed * 50 + ring * 70) % 360, 140, 240));
        // The planet sits at the left or right end of its ring, changing sides from ring to ring.
        // With seed 1, ring 1 has it on the left and ring 2 on the right.
        painter.drawEllipse(centre + QPointF(radius * 1.4 * ((ring + seed) % 2 ? 1 : -1), 0), 6.0 + ring, 6.0 + ring);
        // Without this the next, larger ring would be filled and cover what is inside it.
        painter.setBrush(Qt::NoBrush);
    }
    // Painting has to end before the image is saved.
    painter.end();
    fs::create_directories(file.parent_path());
    image.save(q(file));
}

void drawPdf(const fs::path& file, const QString& title, const std::vector<QString>& pages) {
    fs::create_directories(file.parent_path());
    QPdfWriter writer(q(file));
    writer.setPageSize(QPageSize(QPageSize::A5));
    // At 96 dots per inch an A5 page is about 559 by 794 units, so the text boxes below, from 40
    // to 520 across and down to 700, stay on it.
    writer.setResolution(96);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Orrery Workbench"));
    // Declared after the writer, so it is destroyed first and finishes the document while the
    // writer still exists.
    QPainter painter(&writer);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // The writer begins with a page of its own; asking for one before the first text would
        // leave a blank sheet.
        if (page > 0) writer.newPage();
        // From the second page on, the painter still has the body font, so size and weight are set
        // anew for the heading.
        QFont heading = painter.font();
        heading.setPixelSize(22);
        heading.setBold(true);
        painter.setFont(heading);
        painter.drawText(QRectF(40, 40, 480, 40), title);
        QFont body = heading;
        body.setPixelSize(13);
        body.setBold(false);
        painter.setFont(body);
        painter.drawText(QRectF(40, 100, 480, 600), Qt::TextWordWrap, pages[page]);
    }
}

void writeText(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    // Binary mode and the view's own length keep the bytes as given, including the zero bytes of a
    // tar archive.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A tar archive (ustar) of a few small files.
void writeTar(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& members) {
    std::string archive;
    for (const auto& [name, body] : members) {
        // Starts as zeros, so unused fields are empty and the texts put in need no terminator of
        // their own.
        std::array<char, 512> header{};
        // Copies without checking the field's width. A name must stay within 100 bytes, or it runs
        // into the mode field.
        auto put = [&header](std::size_t at, std::string_view text) { text.copy(header.data() + at, text.size()); };
        auto octal = [&put](std::size_t at, std::size_t width, unsigned long value) {
            char digits[24];
            // Writes width - 1 octal digits padded with zeros, and leaves the last byte alone. A
            // body of 3000 bytes gives "00000005670" in the 12-byte size field.
            std::snprintf(digits, sizeof digits, "%0*lo", static_cast<int>(width - 1), value);
            put(at, digits);
        };
        put(0, name);
        octal(100, 8, 0644);
        octal(108, 8, 1000);
        octal(116, 8, 1000);
        octal(124, 12, body.size());
        // A fixed modification time, so the same members give the same archive bytes.
        octal(136, 12, 1767139200);
        header[156] = '0';
        put(257, "ustar");
        put(263, "00");
        // The checksum is defined over a header whose checksum field holds spaces, so they go in
        // before the sum and the digits after it.
        std::fill(header.begin() + 148, header.begin() + 156, ' ');
        unsigned long sum = 0;
        // Bytes count as unsigned; where char is signed, values above 127 would otherwise lower
        // the sum.
        for (const char byte : header) sum += static_cast<unsigned char>(byte);
        octal(148, 7, sum);
        archive.append(header.data(), header.size());
        archive += body;
        // Bodies are filled up to whole blocks of 512: 3000 bytes get 72 zeros. The outer
        // remainder keeps a body that already fits from getting an extra block.
        archive.append((512 - body.size() % 512) % 512, '\0');
    }
    // Two blocks of zeros mark the end of the archive.
    archive.append(1024, '\0');
    writeText(file, archive);
}

// One string for each page of the PDF.
const std::vector<QString> kGuide{
    QStringLiteral("Orrery Workbench draws the sky of any night you choose. Pick a date, pick a place, and the "
                   "planets take their places on their rings.\n\nThis guide walks through the star map, the tile "
                   "cache and the sync service."),
    QStringLiteral("The star map\n\nZoom with the wheel, drag to turn the sky. Tiles are kept in the cache folder "
                   "and fetched again when they are older than a month."),
    QStringLiteral("Sync\n\nThe sync service keeps your saved skies on every computer you sign in to. It runs in "
                   "the background and can be turned off in the settings."),
};

}  // namespace

void writeGalleryDocuments(const std::string& home) {
    const fs::path root(home);
    for (int at = 1; at <= 10; ++at) {
        char name[32];
        std::snprintf(name, sizeof name, "Star map %02d.png", at);
        // Maps 3, 6 and 9 are square, the other seven are wide.
        drawPicture(root / "Pictures" / name, at, at % 3 == 0 ? QSize(512, 512) : QSize(640, 400));
    }
    const char* captures[] = {"Screenshot from 2026-12-01 09-14-02.png", "Screenshot from 2026-11-20 16-40-51.png",
                              "Screenshot from 2025-06-03 11-02-17.png", "Screenshot from 2024-02-29 08-30-00.png"};
    // The captures use seeds 20 to 23, clear of the 1 to 10 of the star maps.
    int seed = 20;
    for (const char* capture : captures) drawPicture(root / "Pictures/Screenshots" / capture, seed++, QSize(800, 500));
    drawPdf(root / "Documents/Orrery user guide.pdf", QStringLiteral("Orrery user guide"), kGuide);
    drawPdf(root / "Documents/Sync service notes.pdf", QStringLiteral("Sync service notes"),
            {QStringLiteral("Retries back off from one second to five minutes. A sky saved twice keeps the later.")});
    writeText(root / "Documents/Talk outline.txt",
              "Friday's talk\n\n1. Why an orrery\n2. Drawing rings fast\n3. What the cache keeps\n");
    // Same title and pages as the guide in Documents, under the name of a second download.
    drawPdf(root / "Downloads/Orrery user guide (1).pdf", QStringLiteral("Orrery user guide"), kGuide);
    writeTar(root / "Downloads/orrery-workbench-3.1.0.tar",
             {{"orrery-workbench-3.1.0/README", "Orrery Workbench 3.1.0\n"},
              {"orrery-workbench-3.1.0/CHANGES", "3.1.0: the tile cache keeps a month of tiles.\n"},
              {"orrery-workbench-3.1.0/share/skies/winter.sky", std::string(3000, 's')}});
    std::string catalogue = "name,magnitude,constellation\n";
    for (int star = 0; star < 400; ++star)
        catalogue += "HD " + std::to_string(1000 + star * 7) + "," + std::to_string(star % 6) + ".2,Orion\n";
    // The table has a heading and 400 rows, from "HD 1000,0.2,Orion" to "HD 3793,3.2,Orion".
    writeText(root / "Downloads/star-catalogue.csv", catalogue);
}

}  // namespace vantry
