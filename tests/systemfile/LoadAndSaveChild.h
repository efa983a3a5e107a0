#pragma once
// A system file loaded into a fresh program and saved again: the test binary
// runs itself as a child with only SystemFileWindow.RoundTripChild, which
// presses "Hämta system" on `in` and "Spara system" on `out`. Whatever the
// child showed in a box comes back in `shown`.

#include "platform/text/Utf8.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace sitrel::test {

inline void loadAndSaveInFreshProgram(const std::string& in, const std::string& out, QStringList* shown = nullptr)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SITREL_ROUNDTRIP_IN"), platform::qs(in));
    env.insert(QStringLiteral("SITREL_ROUNDTRIP_OUT"), platform::qs(out));
    env.remove(QStringLiteral("LOCALAPPDATA"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SystemFileWindow.RoundTripChild")});
    EXPECT_TRUE(child.waitForFinished(120000));
    const QString err = QString::fromUtf8(child.readAllStandardError());
    if (shown)
        for (const QString& l : err.split(QLatin1Char('\n')))
            if (l.startsWith(QStringLiteral("shown: ")))
                shown->push_back(l.mid(7));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

}  // namespace sitrel::test
