/*
 * Exercises the three loadable modules that stand between the program and libcrypto, libarchive
 * and poppler. One test runs in a fresh process and watches the memory map to see that each
 * library arrives only with the first use of its module. The others call the modules' functions
 * directly, with good and damaged input, and load each module by hand to see that its entry point
 * accepts exactly one version number.
 */
#include "platform/ArchiveModule.h"
#include "platform/DigestModule.h"
#include "platform/FormatsModule.h"

#include "files/FileDigest.h"
#include "files/PdfFixture.h"
#include "platform/PdfPages.h"
#include "platform/QuietFile.h"
#include "support/ArchiveFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace vantry {
namespace formatsModuleTest {
namespace {

// Whether a library whose file name begins with `name` is mapped into this process.
bool mapped(const std::string& name) {
    // A mapping backed by a file ends its line with the file's path, so the text after the last
    // slash is the file name. Comparing only its beginning lets "libcrypto.so" match whatever
    // version suffix follows.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.rfind('/');
        // Lines without a slash, such as anonymous memory, name no file and are passed over.
        if (slash != std::string::npos && line.compare(slash + 1, name.size(), name) == 0) return true;
    }
    return false;
}

class FormatsModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In the sandbox: a death test's child makes one too, and the sandbox goes with its process.
        folder = std::filesystem::path(test::TestEnvironment::sandbox()) / "formats";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

// A fresh process maps no library until a file is hashed, an archive listed
// or a PDF opened; hashing maps libcrypto alone, listing libarchive alone,
// and the answers through the modules are the libraries' own.
TEST_F(FormatsModuleTest, EachLibraryArrivesOnlyWithTheFirstUseOfItsOwnModule) {
    // This style starts the test program anew for the child instead of only forking, so libraries
    // already mapped by earlier tests are not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs these lines again before its checks, so the fixture writers must not map any
    // of the three libraries either.
    const std::string pdf = test::writePdf((folder / "three.pdf").string(), 3);
    const std::string abc = (folder / "abc").string();
    std::ofstream(abc) << "abc";
    const std::string zip = (folder / "two.zip").string();
    ASSERT_TRUE(test::writeZip(zip, {{"a.txt", "a"}, {"b.txt", "b"}}));
    // The order inside is the test: digest, then listing, then PDF, each followed by a look at
    // what is mapped. Once a library is in, a later step can no longer show that it stayed out.
    // Failures are gathered as text because the parent sees only the child's exit code and its
    // standard error.
    EXPECT_EXIT(
        {
            std::ostringstream said;
            if (mapped("libpoppler") || mapped("libcrypto.so") || mapped("libarchive")) said << "mapped at start; ";
            if (FileDigest::digest(abc, FileDigest::prefixLength, true, {}) !=
                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")
                said << "digest wrong; ";
            if (!mapped("libcrypto.so")) said << "libcrypto not mapped after a digest; ";
            if (mapped("libpoppler") || mapped("libarchive")) said << "poppler or libarchive mapped by a digest; ";
            const QuietFile archive(zip);
            int entries = 0;
            const ArchiveModule* archives = archiveModule();
            if (!archives || !archives->listItems(
                                 archive.fd(), ArchiveFormat::zip, std::chrono::steady_clock::now() + std::chrono::minutes(1),
                                 [](void* count, const ArchiveItem&) { ++*static_cast<int*>(count); }, &entries) ||
                entries != 2)
                said << "listing wrong; ";
            if (!mapped("libarchive")) said << "libarchive not mapped after a listing; ";
            if (mapped("libpoppler")) said << "poppler mapped by a listing; ";
            if (pdfPageCount(pdf) != 3) said << "pages wrong; ";
            if (!mapped("libpoppler")) said << "poppler not mapped after a PDF; ";
            std::fprintf(stderr, "%s", said.str().empty() ? "as expected" : said.str().c_str());
            // This child ran the program afresh: its sandbox is its own.
            test::TestEnvironment::exitChild(said.str().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "as expected");
}

TEST_F(FormatsModuleTest, TheModuleAnswersFailureForWhatIsNoDocument) {
    const FormatsModule* module = formatsModule();
    ASSERT_NE(module, nullptr);
    // Empty, damaged and valid documents, through the module directly.
    std::vector<char> empty;
    // Failure is -1, which keeps it apart from any page count.
    EXPECT_EQ(module->pdfPageCount(&empty), -1);
    // Begins like a PDF but holds no document, so looking at the header alone would not be enough.
    std::vector<char> damaged{'%', 'P', 'D', 'F', '-', 'x'};
    EXPECT_EQ(module->pdfPageCount(&damaged), -1);
    std::ifstream file(test::writePdf((folder / "one.pdf").string(), 1), std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<char> one((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PdfRaster page;
    ASSERT_TRUE(module->pdfFirstPage(&one, 64, &page));
    EXPECT_EQ(page.width, 64);  // a square page, fitted to 64 pixels
    EXPECT_EQ(page.height, 64);
    // Sized by the bytes per row, not by the width, so rows may carry padding.
    EXPECT_EQ(page.pixels.size(), static_cast<std::size_t>(page.bytesPerRow) * 64);
    EXPECT_FALSE(module->pdfFirstPage(&damaged, 64, &page));
}

// SHA-256 fed "abc" in two calls through the module directly, and its random bytes.
TEST_F(FormatsModuleTest, TheDigestModuleStreamsAndDrawsThroughLibcrypto) {
    const DigestModule* module = digestModule();
    ASSERT_NE(module, nullptr);
    void* context = module->sha256Create();
    ASSERT_NE(context, nullptr);
    std::array<unsigned char, 32> digest{};
    ASSERT_TRUE(module->sha256Begin(context));
    // Fed as one byte and then two, to show that the split does not change the digest.
    EXPECT_TRUE(module->sha256Add(context, reinterpret_cast<const unsigned char*>("a"), 1));
    EXPECT_TRUE(module->sha256Add(context, reinterpret_cast<const unsigned char*>("bc"), 2));
    ASSERT_TRUE(module->sha256End(context, digest.data()));
    // Pairs with sha256Create; the digest is already copied out by sha256End.
    module->sha256Destroy(context);
    std::string hex;
    for (const std::string& byte : hexByteStrings(digest)) hex += byte;
    // The same digest the file holding "abc" gives in the first test.
    EXPECT_EQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    std::array<unsigned char, 32> first{}, second{};
    ASSERT_TRUE(module->randomBytes(first.data(), first.size()));
    ASSERT_TRUE(module->randomBytes(second.data(), second.size()));
    // Two honest draws of 32 bytes practically never match, while a call that left both zeroed
    // buffers untouched would.
    EXPECT_NE(first, second);
}

// Each module from another build is refused by its own entry point.
TEST_F(FormatsModuleTest, AModuleOfAnotherVersionIsRefused) {
    struct Case {
        const char* entrySymbol;
        // Given the program's folder, returns the paths to try for the module, in order.
        std::vector<std::string> (*candidates)(const std::string& programFolder);
        int version;
    };
    const Case cases[] = {
        {"vantry_formats_module", formatsModuleCandidates, kFormatsModuleVersion},
        {"vantry_digest_module", digestModuleCandidates, kDigestModuleVersion},
        {"vantry_archives_module", archiveModuleCandidates, kArchiveModuleVersion},
    };
    // The modules are looked for from the folder of the running test program, wherever it was
    // started from.
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    for (const Case& module : cases) {
        SCOPED_TRACE(module.entrySymbol);
        void* handle = nullptr;
        for (const auto& candidate : module.candidates(program.parent_path().string())) {
            // The first candidate that loads wins; RTLD_LOCAL keeps its symbols from serving other
            // libraries.
            if ((handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))) break;
        }
        ASSERT_NE(handle, nullptr);
        using Entry = const void* (*)(int);
        auto entry = reinterpret_cast<Entry>(::dlsym(handle, module.entrySymbol));
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry(module.version), nullptr);
        // One above and one below are both refused, so the version has to match exactly; a newer
        // module does not pass for an older one.
        EXPECT_EQ(entry(module.version + 1), nullptr);
        EXPECT_EQ(entry(module.version - 1), nullptr);
        ::dlclose(handle);
    }
}

}  // namespace
}  // namespace formatsModuleTest
}  // namespace vantry
