// libvantry_formats.so: the only code linked against poppler.
// The program loads it through formatsModule() on first use.
#include "platform/FormatsModule.h"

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

constexpr FormatsModule kModule{pdfPageCount, pdfFirstPage, pdfComplaints};

}  // namespace

}  // namespace vantry

extern "C" __attribute__((visibility("default"))) const vantry::FormatsModule* vantry_formats_module(int version) {
    return version == vantry::kFormatsModuleVersion ? &vantry::kModule : nullptr;
}
