#include "model/EnvVar.h"
#include "model/MountedVolume.h"

#include <gtest/gtest.h>

namespace vantry {
namespace {

TEST(EnvVarTest, SecretNamesMatchAnywhereInAnyCase) {
    struct Case {
        const char* key;
        bool secret;
    } cases[] = {
        {"GITHUB_TOKEN", true}, {"my_secret_thing", true}, {"MONKEYS", true},  // "KEY" inside a word
        {"RAPID", true},        {"DB_PASSWD", true},       {"AWS_CREDENTIALS", true},
        {"PATH", false},        {"HOME", false},           {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((EnvVar{"id", c.key, "value"}.looksSecret()), c.secret) << c.key;
        EXPECT_EQ(isSecretVariableName(c.key), c.secret) << c.key;
    }
}

TEST(EnvVarTest, AVolumeWithoutBlockersHasAnEmptyList) {
    MountedVolume volume{"disk2s1", "Backup", "/media/backup", true, false, 100, 50, {}};
    EXPECT_TRUE(volume.blockers.empty());
}

}  // namespace
}  // namespace vantry
