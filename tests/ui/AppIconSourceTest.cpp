#include "ui/AppIconSource.h"

#include <gtest/gtest.h>

#include <map>

namespace vantry {
namespace appIconSourceTest {
namespace {

InstalledApp app(const std::string& name) {
    const std::string path = "/Applications/" + name + ".app";
    return InstalledApp(path, name, path, std::nullopt, "1", 0, 0, {}, std::nullopt, std::nullopt, false, false, "",
                        false, std::nullopt);
}

const std::string kGeneric(AppIconSource::kGenericBundle);

TEST(AppIconSource, NamesReduceToLettersAndNumbers) {
    EXPECT_EQ(AppIconSource::nameKey("Box Sync 2!"), "boxsync2");
    EXPECT_EQ(AppIconSource::nameKey("Émile-Zola.app"), "émilezolaapp");
    EXPECT_EQ(AppIconSource::nameKey("…"), "");
    const struct {
        const char* identifier;
        const char* looked;
    } cases[] = {{"16.com.example.App", "com.example.App"}, {"-3.com.example.App", "com.example.App"},
                 {"com.example.App", "com.example.App"},    {"16", "16"},
                 {".com.example", ".com.example"},          {"1a.com.example", "1a.com.example"}};
    for (const auto& c : cases) EXPECT_EQ(AppIconSource::lookupIdentifier(c.identifier), c.looked) << c.identifier;
}

TEST(AppIconSource, PathsThenNamesThenTheGenericBundle) {
    const std::vector<InstalledApp> apps{app("Toolbox"), app("Box Sync"), app("Go"), app("Xcode")};
    const struct {
        const char* name;
        std::optional<std::string> path;
        std::string want;
    } cases[] = {
        {"Anything", "/Applications/Outer.app/Contents/Frameworks/Inner.app/Contents/MacOS/Inner",
         "/Applications/Outer.app"},
        {"Anything", "/Applications/Mail.app", "/Applications/Mail.app"},
        {"Box", std::nullopt, "/Applications/Toolbox.app"},  // the first app whose name holds the key
        {"Go", std::nullopt, "/Applications/Go.app"},        // two characters: an exact match only
        {"Gol", std::nullopt, kGeneric},
        {"Xcode Beta", std::nullopt, "/Applications/Xcode.app"},  // the key holds a name of more than 2
        {"Go Tool", std::nullopt, kGeneric},                      // ...but not one of 2
        {"!!", std::nullopt, kGeneric},
        {"Box", "/usr/bin/box", "/Applications/Toolbox.app"},  // a path that is no bundle falls to the name
    };
    for (const auto& c : cases) EXPECT_EQ(AppIconSource::forName(c.name, c.path, apps), c.want) << c.name;
    EXPECT_EQ(AppIconSource::forName("Box", std::nullopt, {}), kGeneric);
}

TEST(AppIconSource, IdentifiersAreAskedOnlyWithoutAPath) {
    std::vector<std::string> asked;
    const std::map<std::string, std::string> installed{{"org.gnome.TextEditor", "/usr/share/applications/org.gnome.TextEditor.desktop"}};
    const AppIconSource::ApplicationLookup lookup = [&](std::string_view identifier) -> std::optional<std::string> {
        asked.emplace_back(identifier);
        const auto found = installed.find(std::string(identifier));
        return found == installed.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    const std::vector<InstalledApp> apps{app("Text Editor")};
    EXPECT_EQ(AppIconSource::forBundle("x", "42.org.gnome.TextEditor", std::nullopt, apps, lookup),
              "/usr/share/applications/org.gnome.TextEditor.desktop");
    EXPECT_EQ(asked, std::vector<std::string>{"org.gnome.TextEditor"});
    EXPECT_EQ(AppIconSource::forBundle("Text Editor", "org.unknown", std::nullopt, apps, lookup),
              "/Applications/Text Editor.app");
    asked.clear();
    EXPECT_EQ(AppIconSource::forBundle("x", "org.gnome.TextEditor", "/opt/Tool.app", apps, lookup), "/opt/Tool.app");
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace appIconSourceTest
}  // namespace vantry
