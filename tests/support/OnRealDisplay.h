#pragma once

#include "support/VirtualDisplay.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace vantry::test {

// Runs one disabled test of this executable again in a child process on a
// private X server, through Qt's xcb platform: what only a real display does
// (the animation clock running to the end, expose and paint through the
// server, effects drawn into window pixels) happens there. The child fails on
// the Qt warnings that mark broken painting. `test` is "Suite.DISABLED_Name".
inline void runOnRealDisplay(const std::string& test) {
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/Xvfb")) << "Xvfb comes with xvfb (scripts/bootstrap)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.name()));
    child.setProcessEnvironment(environment);
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QString::fromStdString("--gtest_filter=" + test)});
    ASSERT_TRUE(child.waitForFinished(120000)) << test;
    const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// Inside the child: Qt's warnings that say a paint went wrong fail the test.
inline void failOnPaintWarnings() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        static QtMessageHandler previous = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            for (const char* marker : {"Painter not active", "Recursive repaint", "paint device can only be painted by one painter"}) {
                if (message.contains(QLatin1String(marker))) ADD_FAILURE() << "Qt: " << message.toStdString();
            }
            if (previous) previous(type, context, message);
        });
    });
}

}  // namespace vantry::test
