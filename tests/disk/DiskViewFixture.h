#pragma once

#include "disk/services/DiskScanState.h"
#include "model/services/AppServices.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantry::test {

// A disk view over a fake disk service that records what it is asked, with
// a scan state of its own for the view to read.
class DiskViewFixture : public ::testing::Test {
protected:
    DiskViewFixture() : disk(calls) {
        ensureApp();
        services.disk = &disk;
    }

    // The widget in a shown window of `size` with the services (and Reduce
    // Motion, so changes land at once unless a test says otherwise).
    template <typename View>
    void present(View& view, QSize size, bool reduceMotion) {
        KitEnvironment::setOverrides(&view, EnvironmentOverrides{.reduceMotion = reduceMotion, .services = &services});
        view.resize(size);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    std::vector<std::string> calls;
    FakeDiskService disk;
    AppServices services;
    DiskScanState scan;
};

}  // namespace vantry::test
