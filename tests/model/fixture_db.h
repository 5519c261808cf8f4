#pragma once

#include "platform/dataview/model/compiled_view.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QTemporaryDir>

namespace fv::test {

// The views of tests/model/views, loaded and linked; a test failure names the broken one.
void loadFixtureViews(ViewRegistry &registry);

// A small SQLite database built from tests/model/fixture.sql in a temporary folder, and a
// read-only transaction on it (schema dbo).
class FixtureDatabase {
  public:
    FixtureDatabase();
    Transaction &transaction() { return m_transaction; }

  private:
    QTemporaryDir m_dir;
    Transaction m_transaction;
};

QString fixturePath(const QString &name);

}  // namespace fv::test
