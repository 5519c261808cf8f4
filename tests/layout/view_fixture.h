/*
 * Loads view definitions from the layout fixture folder for tests: fixtureRegistry reads the named
 * files in turn through fixturePath and gives the caller ownership of the filled registry.
 */
#pragma once

#include "support/qt_application.h"

#include "platform/dataview/model/compiled_view.h"
#include "platform/dataview/model/dataview.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace fv::test {

inline QString fixturePath(const QString &file) {
    return QStringLiteral(FERROVANE_SOURCE_DIR "/tests/layout/fixtures/") + file;
}

// A registry holding the fixture definitions of the given files, linked.
inline std::unique_ptr<ViewRegistry> fixtureRegistry(const QStringList &files) {
    auto registry = std::make_unique<ViewRegistry>();
    for (const QString &file : files) {
        QFile f(fixturePath(file));
        // EXPECT only records a failure, so a registry still comes back and the test carries on.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_TRUE(succeeded(registry->loadJson(f.readAll(), file)));
    }
    // Links wait until everything is loaded, as a view may refer to one later in the list.
    EXPECT_TRUE(succeeded(registry->validateLinks()));
    return registry;
}

}  // namespace fv::test
