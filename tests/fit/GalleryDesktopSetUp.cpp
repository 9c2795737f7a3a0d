// The fit check draws the computer the gallery draws: its desktop is set
// once, before the first test, as the gallery sets it. The test home stays
// (see useGalleryHome).
#include "gallery/GalleryEnvironment.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry::fit {
namespace {

class GalleryDesktop final : public ::testing::Environment {
public:
    void SetUp() override {
        test::ensureApp();
        useGalleryDesktop();
    }
};

[[maybe_unused]] ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new GalleryDesktop);

}  // namespace
}  // namespace vantry::fit
