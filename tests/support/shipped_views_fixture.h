#pragma once

#include "platform/dataview/model/compiled_view.h"
#include "support/sqlite_fixture.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace fv::test {

// The shipped views over a SQLite database that holds the rows given (INSERT statements).
class ShippedViewsFixture : public ::testing::Test {
  protected:
    void loadRows(const QStringList &rows) {
        ASSERT_TRUE(succeeded(loadShippedViews(views)));
        db = std::make_unique<SqliteFixture>(rows);
        ASSERT_TRUE(db->error().isEmpty()) << db->error().toStdString();
    }

    ViewRegistry views;
    std::unique_ptr<SqliteFixture> db;
};

}  // namespace fv::test
