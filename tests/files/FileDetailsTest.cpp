/*
 * Checks how facts about a file are read and turned into labelled rows: origin, image and PDF
 * details, sizes, dates, tags and page counts. Values flow from extended attributes, file status,
 * image headers and PDF content into FileDetails and FileGeneral, and from there into rows. Rules
 * about precedence and missing values use a registry with fixed answers, while the later tests use
 * the Qt registry on real images and PDFs. Several tests also read the shared log to tell a
 * reported failure from a silent one, so it has to be cleared before such a check.
 */
#include "files/DiskFormat.h"
#include "files/DocumentSurvey.h"
#include "files/FileDetails.h"
#include "files/FileDigest.h"
#include "files/FileGeneral.h"
#include "files/FilesTestSupport.h"
#include "files/PdfFixture.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "platform/qt/QtFileTypes.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sys/xattr.h>
#include <unicode/locid.h>

#include <fstream>
#include <future>
#include <map>
#include <unordered_set>

namespace vantry {
namespace fileDetailsTest {
namespace {

using namespace std::chrono;

// A registry with a fixed answer per file, for the reading rules.
class FixedFileTypes final : public FileTypes {
public:
    // Keyed by the exact path string; a path without an entry has no type, whatever the file
    // holds.
    std::map<std::string, ContentType> files;
    std::map<std::string, ImageHeader> headers;
    std::optional<ContentType> typeForExtension(std::string_view) const override { return std::nullopt; }
    std::optional<ContentType> typeOfFile(const std::string& path) const override {
        auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional(found->second);
    }
    // Any family other than image is answered as PDF, which is enough for the two fallbacks tested
    // with it.
    bool conforms(std::string_view id, Family family) const override {
        return family == Family::image ? id.starts_with("image/") : id == "application/pdf";
    }
    // The answer does not depend on the file's bytes, so a file holding just the text "png" can
    // still have a header.
    std::optional<ImageHeader> imageHeader(const std::string& path) const override {
        auto found = headers.find(path);
        return found == headers.end() ? std::nullopt : std::optional(found->second);
    }
};

// Creates or replaces the attribute on the path itself without following a link. False usually
// means the file system keeps no user attributes, and callers then skip.
bool setAttribute(const std::string& path, const char* name, const std::string& value) {
    return ::lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// Needs the exact message, level and category among the recent records, so a reworded message or
// another level counts as not logged.
bool logged(const std::string& message) {
    for (const auto& record : Log::recent()) {
        if (record.message == message && record.level == LogLevel::debug && record.category == "disk") return true;
    }
    return false;
}

class FileDetailsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt used from a worker thread without an application crashes at exit
        // once the image-format plugins are installed.
        test::ensureApp();
        // Expected texts such as "1,200" and "10,000 bytes" depend on the grouping of this locale,
        // not on that of the machine.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        // The log outlives a single test; without this, logged() could find a record left by an
        // earlier one.
        Log::clearRecent();
    }
    // GoogleTest builds a new fixture for each test, so no files carry over between tests.
    test::TempFolder temp;
};

TEST_F(FileDetailsTest, WhereFromsGiveTheLastHostAndEveryAddress) {
    FileDetails details;
    // Blank entries are dropped and the last address left supplies the host. User name, port, path
    // and query are cut away, and the letter case is kept.
    details.setWhereFroms({"https://cdn.example.com/file.zip", "", "  \t", "https://user@Www.Example.org:8443/page?q=1"});
    EXPECT_EQ(details.origin, "Www.Example.org");
    EXPECT_EQ(details.originDetail, "https://cdn.example.com/file.zip\nhttps://user@Www.Example.org:8443/page?q=1");

    // The last address has no host, so both fields end up empty although the first has one. The
    // same object is reused to show that values set earlier are cleared.
    details.setWhereFroms({"https://cdn.example.com/file.zip", "about:blank"});
    EXPECT_EQ(details.origin, std::nullopt);
    EXPECT_EQ(details.originDetail, std::nullopt);

    EXPECT_EQ(urlHost("http://[::1]:8080/x"), "::1");
    // Percent escapes in a host are passed through undecoded.
    EXPECT_EQ(urlHost("https://ex%41mple.com/"), "ex%41mple.com");
    EXPECT_EQ(urlHost("not a url"), std::nullopt);
    // A file address has an empty host, which counts as none.
    EXPECT_EQ(urlHost("file:///tmp/x"), std::nullopt);

    std::string file = temp.write("download.zip", "zip");
    // The attributes are listed with the download address first and the referring page second, so
    // the page is the last entry and its host becomes the origin.
    if (!setAttribute(file, "user.xdg.origin.url", "https://files.example.net/download.zip") ||
        !setAttribute(file, "user.xdg.referrer.url", "https://www.example.net/downloads")) {
        GTEST_SKIP() << "this file system keeps no user attributes";
    }
    auto read = FileDetails::fromMetadata(file);
    EXPECT_EQ(read.origin, "www.example.net");
    EXPECT_EQ(read.originDetail, "https://files.example.net/download.zip\nhttps://www.example.net/downloads");
}

TEST_F(FileDetailsTest, HeaderAndPdfFillOnlyWhatMetadataLacks) {
    FixedFileTypes types;
    std::string image = temp.write("photo.png", "png");
    ImageHeader header;
    header.pixelWidth = 640;
    header.pixelHeight = 480;
    header.colorModel = "RGB";
    header.depth = 8;
    types.headers[image] = header;

    auto details = FileDetails::read(image, "image/png", types);
    EXPECT_EQ(details.pixelWidth, 640);
    EXPECT_EQ(details.pixelHeight, 480);
    // A fact the header does not state stays nullopt instead of becoming 0.
    EXPECT_EQ(details.dpiWidth, std::nullopt);
    EXPECT_EQ(details.colorSpace, "RGB");
    EXPECT_EQ(details.bitsPerSample, 8);
    EXPECT_EQ(details.pages, std::nullopt);

    // Without a type identifier neither fallback runs.
    EXPECT_EQ(FileDetails::read(image, std::nullopt, types).pixelWidth, std::nullopt);

    // The header replaces all four sizes, also with nothing; it keeps known colour facts.
    FileDetails known;
    known.dpiWidth = 300;
    known.dpiHeight = 300;
    known.colorSpace = "Gray";
    FileDetails::fillFromImageHeader(image, known, types);
    // The header gives no resolution, so the known 300 is dropped: sizes come from one source as a
    // set. The colour space stays "Gray" against the header's "RGB", while the empty sample depth
    // is filled with 8.
    EXPECT_EQ(known.dpiWidth, std::nullopt);
    EXPECT_EQ(known.colorSpace, "Gray");
    EXPECT_EQ(known.bitsPerSample, 8);

    // No header is registered for this path, which is logged at debug level with the path masked.
    FileDetails::fillFromImageHeader(temp / "nothing.png", known, types);
    EXPECT_TRUE(logged("no image header for <private>"));

    std::string pdf = test::writePdf(temp / "doc.pdf", 3);
    EXPECT_EQ(FileDetails::read(pdf, "application/pdf", types).pages, 3);
    // The signature alone is not enough; a file that starts like a PDF but cannot be parsed has no
    // page count.
    std::string broken = temp.write("broken.pdf", "%PDF-1.4 this is not a document");
    EXPECT_EQ(FileDetails::read(broken, "application/pdf", types).pages, std::nullopt);

    // A missing file gives wholly empty details, not an error.
    EXPECT_EQ(FileDetails::read(temp / "missing", "image/png", types), FileDetails{});
    EXPECT_TRUE(logged("no metadata item for <private>"));
}

TEST_F(FileDetailsTest, DetailRows) {
    // Reduces rows to label and value, so one comparison covers the rows, their order and their
    // number.
    auto values = [](const std::vector<FileGeneralRow>& rows) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& row : rows) out.emplace_back(row.label, row.value);
        return out;
    };
    FileDetails details;
    details.pixelWidth = 4032;
    details.pixelHeight = 3024;
    details.dpiWidth = 72;
    // A resolution with a zero side is not shown, so no Resolution row appears in the list below.
    details.dpiHeight = 0;
    // Fractions of a second do not round the display up here: 59.4 shows as 0:59.
    details.seconds = 59.4;
    details.pages = 1200;
    EXPECT_EQ(values(FileDetails::rows(details)),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Dimensions", "4032 \u00d7 3024"}, {"Duration", "0:59"}, {"Pages", "1,200"}}));
    // 3599 seconds is 59 minutes and 59 seconds, the last value without an hours part; one second
    // more switches the form.
    details.seconds = 3599;
    EXPECT_EQ(FileDetails::rows(details)[1].value, "59:59");
    details.seconds = 3600;
    EXPECT_EQ(FileDetails::rows(details)[1].value, "1:00:00");
    // Zero seconds and zero pages count as nothing to show, which leaves only Dimensions.
    details.seconds = 0;
    details.pages = 0;
    EXPECT_EQ(FileDetails::rows(details).size(), 1u);

    FileDetails sound;
    // Names are joined with a comma and a space exactly as stored; their own spaces are not
    // trimmed.
    sound.authors = {"  Ada  ", "Grace"};
    sound.channels = 1;
    sound.sampleRate = 44'100;
    sound.bitsPerSample = 24;
    sound.origin = "example.com";
    sound.originDetail = "https://example.com/a";
    auto more = FileDetails::moreRows(sound);
    EXPECT_EQ(values(more), (std::vector<std::pair<std::string, std::string>>{{"Author", "  Ada  , Grace"},
                                                                              {"Channels", "Mono"},
                                                                              {"Sample rate", "44.1 kHz"},
                                                                              {"Colour depth", "24 bits"},
                                                                              {"Downloaded from", "example.com"}}));
    // The row shows just the host, and the full address is kept as its detail.
    EXPECT_EQ(more.back().detail, "https://example.com/a");
    // One and two channels have names, other counts are written as a number. The decimal in the
    // rate is dropped when it is whole: 48,000 Hz is "48 kHz", 44,100 Hz is "44.1 kHz".
    sound.channels = 2;
    sound.sampleRate = 48'000;
    EXPECT_EQ(FileDetails::moreRows(sound)[1].value, "Stereo");
    EXPECT_EQ(FileDetails::moreRows(sound)[2].value, "48 kHz");
    sound.channels = 6;
    EXPECT_EQ(FileDetails::moreRows(sound)[1].value, "6 channels");
}

TEST_F(FileDetailsTest, GeneralRowsOfAFileInTheHomeFolder) {
    FixedFileTypes types;
    std::string documents = homeFolder() + "/Documents";
    std::filesystem::create_directories(documents);
    // The capital extension is deliberate: the Extension row further down must show it in lower
    // case.
    std::string path = test::writeBytes(documents + "/report.PDF", 10'000, 1);
    types.files[path] = ContentType{"application/pdf", "PDF document"};
    Date modified = system_clock::now() - days(3);
    test::setTimes(path, modified, modified);

    auto general = FileGeneral::read(path, types);
    EXPECT_EQ(general.kind, "PDF document");
    EXPECT_EQ(general.typeIdentifier, "application/pdf");
    EXPECT_EQ(general.logicalBytes, 10'000);
    EXPECT_EQ(general.allocatedBytes, test::allocated(path));
    EXPECT_EQ(general.added, std::nullopt);

    // Locale, current time and time zone are passed in, so the wording of dates does not follow
    // the machine's settings.
    FinderDateForms forms("en_US", system_clock::now(), "UTC");
    auto rows = FileGeneral::rows(general, LastOpened::never(), FileDetails{}, forms);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, "Path");
    // The row names the containing folder, not the file, with the home folder shortened to a
    // tilde; detail and shape keep the full path.
    EXPECT_EQ(rows[0].value, "~/Documents");
    EXPECT_EQ(rows[0].detail, documents);
    EXPECT_EQ(rows[0].shape, FileGeneralRow::Shape::path(documents));
    EXPECT_EQ(rows[1].label, "Size");
    EXPECT_EQ(rows[1].detail, "10,000 bytes");
    EXPECT_EQ(rows[2].label, "Modified");
    EXPECT_EQ(rows[2].value, "3 days ago");
    EXPECT_EQ(rows[2].detail, forms.full(modified));
    EXPECT_EQ(rows.back(), (FileGeneralRow{"Last opened", "Never", std::nullopt, FileGeneralRow::Shape::plain()}));

    auto more = FileGeneral::moreRows(general, FileDetails{}, forms);
    // With no added date and empty details, the extension is the only further row.
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0], (FileGeneralRow{"Extension", "pdf", std::nullopt, FileGeneralRow::Shape::badge()}));
}

TEST_F(FileDetailsTest, SizeAddedLastOpenedAndExtensionRules) {
    FileGeneral general;
    general.path = "/data/file";
    // The two sizes differ so that the test can tell them apart: the row's value is the space
    // taken, 12,288, and its detail the length, 10,000.
    general.allocatedBytes = 12'288;
    general.logicalBytes = 10'000;
    auto size = FileGeneral::sizeRow(general);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->value, diskByteFormatter().string(12'288));
    EXPECT_EQ(size->detail, "10,000 bytes");
    // Without an allocated size the length takes its place as the value; without either there is
    // no row.
    general.allocatedBytes.reset();
    EXPECT_EQ(FileGeneral::sizeRow(general)->value, diskByteFormatter().string(10'000));
    general.logicalBytes.reset();
    EXPECT_FALSE(FileGeneral::sizeRow(general));
    // A negative size is shown as zero, not passed on to the formatter.
    general.allocatedBytes = -5;
    EXPECT_EQ(FileGeneral::sizeRow(general)->value, diskByteFormatter().string(0));

    FinderDateForms forms("en_US", system_clock::now(), "UTC");
    Date day = system_clock::now() - days(40);
    general.created = day;
    // An added date equal to the creation date says nothing new, so it gets no row. The path has
    // no extension either, which leaves the list empty.
    general.added = day;
    EXPECT_TRUE(FileGeneral::moreRows(general, {}, forms).empty());
    // With no creation date the added date is compared with the modification date instead: equal
    // hides the row, a day apart shows it.
    general.created.reset();
    general.modified = day;
    EXPECT_TRUE(FileGeneral::moreRows(general, {}, forms).empty());
    general.modified = day - days(1);
    auto more = FileGeneral::moreRows(general, {}, forms);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].label, "Added");

    // Not having measured is worded differently from LastOpened::never(), which reads "Never".
    EXPECT_EQ(FileGeneral::lastOpenedRow(LastOpened::unmeasured(), forms).value, "No record");
    auto opened = FileGeneral::lastOpenedRow(LastOpened::at(day), forms);
    EXPECT_EQ(opened.value, forms.wording(day));
    EXPECT_EQ(opened.detail, forms.full(day));

    EXPECT_EQ(FileGeneral::extensionText("/a/Makefile"), std::nullopt);
    // A trailing dot leaves an empty extension, which is treated as none.
    EXPECT_EQ(FileGeneral::extensionText("/a/name."), std::nullopt);
    EXPECT_EQ(FileGeneral::extensionText("/a/b.PDF"), "pdf");

    Log::clearRecent();
    auto unreadable = FileGeneral::read(temp / "gone", FileTypes::absent());
    // When the file cannot be read the result still carries its path and nothing else.
    EXPECT_EQ(unreadable, FileGeneral{.path = temp / "gone"});
    EXPECT_TRUE(logged("no resource values for <private>"));
    EXPECT_EQ(std::hash<FileGeneral>{}(unreadable), std::hash<FileGeneral>{}(FileGeneral{.path = temp / "gone"}));
}

TEST_F(FileDetailsTest, AFolderHasNoSizeRow) {
    std::string folder = temp.mkdir("holds-much");
    test::writeBytes(folder + "/big.bin", 200'000, 3);
    auto general = FileGeneral::read(folder, FileTypes::absent());
    // A folder's own size says nothing about the 200,000 bytes inside it, so both sizes stay empty
    // while its dates are still read.
    EXPECT_EQ(general.allocatedBytes, std::nullopt);
    EXPECT_EQ(general.logicalBytes, std::nullopt);
    EXPECT_TRUE(general.modified.has_value());
    EXPECT_EQ(FileGeneral::sizeRow(general), std::nullopt);
}

TEST_F(FileDetailsTest, TagsComeFromTheTagAttribute) {
    std::string file = temp.write("tagged.txt", "x");
    // Split at the commas, this gives "Work", " Urgent", an empty piece and one of blanks;
    // trimming and dropping the empty ones leaves two tags.
    if (!setAttribute(file, "user.xdg.tags", "Work, Urgent,,  ")) GTEST_SKIP() << "no user attributes here";
    EXPECT_EQ(FileGeneral::read(file, FileTypes::absent()).tags, (std::vector<std::string>{"Work", "Urgent"}));
    EXPECT_TRUE(FileGeneral::read(temp.write("plain.txt", "x"), FileTypes::absent()).tags.empty());
}

TEST_F(FileDetailsTest, PageCountsByExtension) {
    std::string upper = test::writePdf(temp / "Upper.PDF", 2);
    std::string lower = test::writePdf(temp / "lower.pdf", 5);
    // A valid PDF under another final extension: the name decides, so it is passed over without
    // being reported as unreadable.
    std::string zipped = test::writePdf(temp / "archive.pdf.zip", 5);
    std::string empty = test::writePdf(temp / "empty.pdf", 0);
    EXPECT_EQ(DocumentSurvey::pageCount(upper), 2);
    EXPECT_EQ(DocumentSurvey::pageCount(lower), 5);
    EXPECT_EQ(DocumentSurvey::pageCount(zipped), std::nullopt);
    // Has to come before the damaged file is read, since that logs this very message.
    EXPECT_FALSE(logged("page count: <private> is not a readable PDF"));
    // A readable PDF without pages counts as 0, which differs from the nullopt of an unreadable
    // one.
    EXPECT_EQ(DocumentSurvey::pageCount(empty), 0);
    EXPECT_EQ(DocumentSurvey::pageCount(temp.write("damaged.pdf", "garbage")), std::nullopt);
    EXPECT_TRUE(logged("page count: <private> is not a readable PDF"));

    Date written = sys_days{2020y / February / 2};
    // With relatime, a read updates an access time that is older than the modification time.
    // Setting it a day earlier therefore makes an ordinary read visible, and the count must leave
    // it as it was.
    test::setTimes(lower, written - days(1), written);
    DocumentSurvey::pageCount(lower);
    EXPECT_EQ(test::accessTime(lower), written - days(1));

    DocumentSurveyProgress a{DocumentSurveyProgress::Stage::comparing, 64, 130};
    DocumentSurveyProgress b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<DocumentSurveyProgress>{}(a), std::hash<DocumentSurveyProgress>{}(b));
    // The counts stay equal, so this shows that the stage alone takes part in the comparison.
    b.stage = DocumentSurveyProgress::Stage::listing;
    EXPECT_NE(a, b);
}

TEST_F(FileDetailsTest, NamedPipesAreNeverWaitedOn) {
    // Named like a PDF and an image; opening one for reading would wait for a writer.
    std::string pdf = temp / "pipe.pdf";
    std::string png = temp / "pipe.png";
    ASSERT_EQ(::mkfifo(pdf.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(png.c_str(), 0600), 0);
    // Runs on another thread, so that a read that blocks can be noticed and released from here.
    auto reading = std::async(std::launch::async, [&] {
        return std::make_tuple(DocumentSurvey::pageCount(pdf),
                               FileDetails::read(png, "image/png", QtFileTypes::shared()).pixelWidth,
                               FileDigest::digest(pdf, FileDigest::prefixLength, false, {}));
    });
    bool waited = reading.wait_for(seconds(10)) != std::future_status::ready;
    // Let a stuck reader go, so the test ends either way.
    while (reading.wait_for(milliseconds(10)) != std::future_status::ready) {
        // A non-blocking open for writing succeeds only while a reader has the pipe open. Opening
        // it wakes the reader and closing it gives end of file. The loop repeats because the three
        // reads run one after another and each could block in turn.
        for (const auto& pipe : {pdf, png}) {
            int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
    }
    // Checked after the reader has been released: the future's destructor waits for its thread, so
    // failing earlier could hang the test.
    EXPECT_FALSE(waited);
    auto [pages, width, digest] = reading.get();
    EXPECT_EQ(pages, std::nullopt);
    EXPECT_EQ(width, std::nullopt);
    EXPECT_EQ(digest, std::nullopt);
}

TEST_F(FileDetailsTest, PdfCutShortWhileReadIsNotACrash) {
    // No header in the first bytes, so the reader warns at once and then goes
    // on to the end of the file; the warning is the moment to cut it short.
    std::string pdf = temp.write("shrinking.pdf", std::string(4 << 20, ' ') + "%PDF-1.4\n%%EOF\n");
    // Limits the truncation to the first matching record and afterwards proves that it took place;
    // without it a nullopt could merely mean an unreadable file.
    bool cut = false;
    // The callback has to run while pageCount is still reading; the 4 MiB of blanks leave plenty
    // of file to go through after the first warning.
    int token = Log::subscribe([&](const LogRecord& record) {
        if (!cut && record.message.starts_with("pdf: ")) cut = ::truncate(pdf.c_str(), 0) == 0;
    });
    auto pages = DocumentSurvey::pageCount(pdf);
    // The callback refers to locals of this test, so it must be removed before they go out of
    // scope.
    Log::unsubscribe(token);
    EXPECT_TRUE(cut);
    EXPECT_EQ(pages, std::nullopt);
}

TEST_F(FileDetailsTest, QtRegistryReadsTypesAndImageHeaders) {
    const auto& types = QtFileTypes::shared();
    auto pdf = types.typeForExtension("pdf");
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->identifier, "application/pdf");
    EXPECT_FALSE(pdf->description.empty());
    EXPECT_FALSE(types.typeForExtension("no-such-extension-xyz"));
    EXPECT_TRUE(types.conforms("image/png", FileTypes::Family::image));
    EXPECT_TRUE(types.conforms("application/pdf", FileTypes::Family::pdf));
    EXPECT_FALSE(types.conforms("text/plain", FileTypes::Family::image));
    // An unknown identifier belongs to no family and is not treated as an error.
    EXPECT_FALSE(types.conforms("no/such-type", FileTypes::Family::pdf));

    std::string png = temp / "picture.png";
    // Width and height differ, so a reader that swapped them would fail.
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(png)));
    Date written = sys_days{2020y / February / 2};
    // Set after saving, since writing the picture would replace these times.
    test::setTimes(png, written - days(1), written);

    auto header = types.imageHeader(png);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->pixelWidth, 64);
    EXPECT_EQ(header->pixelHeight, 32);
    EXPECT_EQ(header->colorModel, "RGB");
    EXPECT_EQ(types.typeOfFile(png)->identifier, "image/png");
    // Reading the header and finding the type must both leave the access time alone.
    EXPECT_EQ(test::accessTime(png), written - days(1));
    EXPECT_FALSE(types.imageHeader(temp.write("not-an-image.png", "hello")));

    // A file without an extension is known by its content.
    std::string noExtension = temp / "pdf-without-name";
    test::writePdf(noExtension, 1);
    EXPECT_EQ(types.typeOfFile(noExtension)->identifier, "application/pdf");
    EXPECT_EQ(types.typeOfFile(temp.mkdir("folder"))->identifier, "inode/directory");

    auto details = FileDetails::read(png, "image/png", types);
    EXPECT_EQ(details.pixelWidth, 64);
    EXPECT_EQ(FileDetails::read(noExtension, "application/pdf", types).pages, 1);
}

// The resolution an image's header records, shown as its row: PNG's pHYs,
// JPEG's JFIF density in either unit, nothing where only an aspect ratio is
// given, and never from decoding the pixels (a file whose image data is
// damaged still tells it).
TEST_F(FileDetailsTest, ResolutionIsReadFromTheImageHeader) {
    const auto& types = QtFileTypes::shared();
    // Saves a picture with the same density on both axes. The density is given in dots per metre,
    // so 5669 × 0.0254 = 143.99, shown as 144, and 11811 gives 300.
    auto saved = [&](const std::string& name, int dotsPerMetre, const char* format) {
        QImage picture(1200, 800, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.setDotsPerMeterX(dotsPerMetre);
        picture.setDotsPerMeterY(dotsPerMetre);
        const std::string path = temp / name;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing and this
        // lambda returns the path.
        EXPECT_TRUE(picture.save(QString::fromStdString(path), format));
        return path;
    };
    // The JFIF header: units at byte 13, the two densities after it (big-endian).
    auto withDensity = [](const std::string& path, std::uint8_t unit, std::uint16_t x, std::uint16_t y) {
        std::string bytes = test::contentsOf(path);
        // The fixed offsets below hold only if the JFIF segment comes first in the file, so its
        // identifier is checked before bytes are changed.
        EXPECT_EQ(bytes.substr(6, 5), std::string("JFIF\0", 5));
        bytes[13] = static_cast<char>(unit);
        bytes[14] = static_cast<char>(x >> 8), bytes[15] = static_cast<char>(x & 0xff);
        bytes[16] = static_cast<char>(y >> 8), bytes[17] = static_cast<char>(y & 0xff);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    };
    const std::string png = saved("wide.png", 5669, "PNG");
    // Its image data written over, its header left whole.
    std::string damaged = test::contentsOf(png);
    // Finds the chunk's type name. Skipping eight bytes passes the name and the first four bytes
    // of its data; the rest of the file is overwritten. The size and resolution chunks come
    // earlier and stay intact.
    const std::size_t data = damaged.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    for (std::size_t at = data + 8; at < damaged.size(); ++at) damaged[at] = '\x5a';
    std::ofstream(temp / "damaged.png", std::ios::binary) << damaged;

    // An empty resolution means that the row must be absent, not that it is left unchecked.
    struct Case {
        const char* name;
        std::string path;
        const char* type;
        std::optional<std::string> resolution;
    };
    // In the metric case 118 × 2.54 = 299.7 and 59 × 2.54 = 149.9, shown as 300 and 150; unequal
    // sides also reveal swapped axes. Both patched files are saved at 3780 dots per metre, about
    // 96 dpi, so a reader that missed the patch would show 96.
    const Case cases[] = {
        {"a 144 dpi PNG", png, "image/png", "144 \u00d7 144"},
        {"its pixels unreadable", temp / "damaged.png", "image/png", "144 \u00d7 144"},
        {"a 300 dpi JPEG", saved("print.jpg", 11811, "JPEG"), "image/jpeg", "300 \u00d7 300"},
        {"dots per centimetre", withDensity(saved("metric.jpg", 3780, "JPEG"), 2, 118, 59), "image/jpeg",
         "300 \u00d7 150"},
        {"an aspect ratio only", withDensity(saved("aspect.jpg", 3780, "JPEG"), 0, 1, 1), "image/jpeg", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = FileDetails::rows(FileDetails::read(c.path, std::string(c.type), types));
        std::map<std::string, std::string> shown;
        for (const auto& row : rows) shown[row.label] = row.value;
        // A missing label yields an empty string here, so a lost row fails the comparison instead
        // of throwing.
        EXPECT_EQ(shown["Dimensions"], "1200 \u00d7 800");
        if (c.resolution) {
            EXPECT_EQ(shown["Resolution"], *c.resolution);
        } else {
            // Uses contains because indexing the map would itself insert the label.
            EXPECT_FALSE(shown.contains("Resolution"));
        }
    }
}

}  // namespace
}  // namespace fileDetailsTest
}  // namespace vantry
