// libvantry_formats.so: the only code linked against poppler and libcrypto.
// The program loads it through formatsModule() on first use.
#include "platform/FormatsModule.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vantry {

namespace {

const EVP_MD* sha256() {
    static EVP_MD* algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return algorithm ? algorithm : EVP_sha256();
}

void* sha256Create() { return EVP_MD_CTX_new(); }

void sha256Destroy(void* context) { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context)); }

bool sha256Begin(void* context) {
    return context && EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(context), sha256(), nullptr) == 1;
}

bool sha256Add(void* context, const unsigned char* bytes, std::size_t size) {
    return EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context), bytes, size) == 1;
}

bool sha256End(void* context, unsigned char* digest32) {
    unsigned int length = 0;
    return EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context), digest32, &length) == 1 && length == 32;
}

bool randomBytes(unsigned char* bytes, std::size_t size) {
    return size <= static_cast<std::size_t>(INT32_MAX) && RAND_bytes(bytes, static_cast<int>(size)) == 1;
}

std::unique_ptr<poppler::document> open(std::vector<char>* document) {
    if (!document || document->empty()) return nullptr;
    return std::unique_ptr<poppler::document>(poppler::document::load_from_data(document));
}

int pdfPageCount(std::vector<char>* document) {
    try {
        auto opened = open(document);
        return opened ? opened->pages() : -1;
    } catch (...) {
        return -1;
    }
}

bool pdfFirstPage(std::vector<char>* document, int pixels, PdfRaster* out) {
    if (!out || pixels < 1) return false;
    try {
        auto opened = open(document);
        if (!opened || opened->is_locked() || opened->pages() < 1) return false;
        std::unique_ptr<poppler::page> page(opened->create_page(0));
        if (!page) return false;
        const poppler::rectf box = page->page_rect(poppler::media_box);
        const double longer = std::max(box.width(), box.height());
        if (!(longer > 0)) return false;
        const double resolution = std::clamp(72.0 * pixels / longer, 1.0, 1200.0);
        poppler::page_renderer renderer;
        renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
        renderer.set_image_format(poppler::image::format_argb32);
        poppler::image rendered = renderer.render_page(page.get(), resolution, resolution);
        if (!rendered.is_valid() || rendered.format() != poppler::image::format_argb32) return false;
        out->width = rendered.width();
        out->height = rendered.height();
        out->bytesPerRow = rendered.bytes_per_row();
        const auto* first = reinterpret_cast<const unsigned char*>(rendered.const_data());
        out->pixels.assign(first, first + static_cast<std::size_t>(out->bytesPerRow) * out->height);
        return true;
    } catch (...) {
        return false;
    }
}

void (*complaintHandler)(const std::string&) = nullptr;

void pdfComplaints(void (*handler)(const std::string& message)) {
    complaintHandler = handler;
    poppler::set_debug_error_function(
        [](const std::string& message, void*) {
            if (complaintHandler) complaintHandler(message);
        },
        nullptr);
}

constexpr FormatsModule kModule{
    sha256Create, sha256Destroy, sha256Begin, sha256Add, sha256End, randomBytes, pdfPageCount, pdfFirstPage,
    pdfComplaints,
};

}  // namespace

}  // namespace vantry

extern "C" __attribute__((visibility("default"))) const vantry::FormatsModule* vantry_formats_module(int version) {
    return version == vantry::kFormatsModuleVersion ? &vantry::kModule : nullptr;
}
