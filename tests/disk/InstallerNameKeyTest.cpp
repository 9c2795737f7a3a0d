#include "apps/InstallerNameKey.h"

#include <gtest/gtest.h>

namespace vantry {
namespace installerNameKeyTest {
namespace {

TEST(InstallerNameKeyTest, InstallersAndAppsGiveTheSameKey) {
    struct Case {
        const char* name;
        const char* key;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"Orbit Setup 120.0.dmg", "orbit"},
             {"Orbit.app", "orbit"},
             {"Paper Tiger.dmg", "papertiger"},
             {"Paper Tiger.app", "papertiger"},
             {"Foo-arm64.pkg", "foo"},
             {"Install macOS Sonoma.app", "sonoma"},
             {"12345.zip", ""},
             {"Café.dmg", "café"},
             {"foo.tar.gz", "footar"},
             {"ÉCOLE Installer", "école"},
             {"noextension", "noextension"},
         }) {
        EXPECT_EQ(installerNameKey(c.name), c.key) << c.name;
    }
    EXPECT_TRUE(installerExtensions().contains("mpkg"));
    EXPECT_TRUE(archiveExtensions().contains("sit"));
    EXPECT_EQ(installerNoiseWords().size(), 18u);
}

}  // namespace
}  // namespace installerNameKeyTest
}  // namespace vantry
