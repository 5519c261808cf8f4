// A reader whose SELECT on the IRPF history and on the units is revoked: the host is told of
// both failures, as of a failed retrieval, on the server backends.
#include "backend_fixture.h"

#include "platform/dataview/model/compiled_view.h"
#include "platform/host/u_dwi.h"
#include "platform/host/u_irpf.h"
#include "support/succeeded.h"
#include "support/test_host.h"
#include "views/shipped_views.h"

#include <QCoreApplication>
#include <QUuid>

using namespace fv;
using namespace fv::test;

namespace {

// A login role named after this process that reads every table of dbo but VW_HISTORICO_IRPF
// and ORGAO; dropped, with its grants, at the end.
class ReaderWithoutIrpf {
  public:
    // Creates the role and its grants, stopping at the first failure; the caller must check
    // error() before logging in.
    explicit ReaderWithoutIrpf(const PgServer &server)
        : m_admin(server),
          m_name(QStringLiteral("fv_sem_irpf_%1").arg(QCoreApplication::applicationPid())),
          m_password(QUuid::createUuid().toString(QUuid::Id128)) {
        // Stays in scope until the constructor returns, so it spans the whole series of grants and
        // the revoke.
        const GrantTurn turn(m_admin);
        for (const QString &sql : {
                 QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(m_name, m_password),
                 QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(server.database, m_name),
                 QStringLiteral("GRANT USAGE ON SCHEMA dbo TO %1").arg(m_name),
                 QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA dbo TO %1").arg(m_name),
                 QStringLiteral("REVOKE SELECT ON dbo.VW_HISTORICO_IRPF, dbo.ORGAO FROM %1")
                     .arg(m_name),
             }) {
            if (!m_admin.exec(sql, &m_error))
                return;
        }
    }
    // PostgreSQL refuses to drop a role that still holds privileges, so DROP OWNED goes first.
    // Errors are discarded, since a destructor has no caller to tell.
    ~ReaderWithoutIrpf() {
        const GrantTurn turn(m_admin);
        QString ignored;
        m_admin.exec(QStringLiteral("DROP OWNED BY %1").arg(m_name), &ignored);
        m_admin.exec(QStringLiteral("DROP ROLE %1").arg(m_name), &ignored);
    }
    // A copy would drop the same role a second time, or while the original still needs it.
    ReaderWithoutIrpf(const ReaderWithoutIrpf &) = delete;
    ReaderWithoutIrpf &operator=(const ReaderWithoutIrpf &) = delete;

    const QString &name() const { return m_name; }
    const QString &password() const { return m_password; }
    const QString &error() const { return m_error; }

  private:
    PgAdmin m_admin;
    QString m_name;
    QString m_password;
    QString m_error;
};

class RevokedSelectTest : public ::testing::TestWithParam<Backend> {};

TEST_P(RevokedSelectTest, TheIrpfStatusAndAListsLookupAreToldAsFailedRetrievals) {
    FV_REQUIRE_PG(server);
    const ReaderWithoutIrpf reader(server);
    ASSERT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
    // Starts from the usual settings and changes only the user, so the revoked privileges are the
    // one difference from an ordinary session.
    ConnectionSettings settings = demoSettings(GetParam(), &server);
    settings.user = reader.name();
    Transaction sqlca;
    const Result<void> connected = sqlca.connect(settings, reader.password());
    ASSERT_TRUE(connected) << connected.error().toString().toStdString();
    ViewRegistry views;
    ASSERT_TRUE(succeeded(loadShippedViews(views)));
    TestHost test(views, sqlca, SheetFactory{});

    u_irpf status(test.context());
    // The caller sees a null result; the reason reaches the host separately, as the first entry in
    // dbErrors().
    EXPECT_TRUE(status.uf_verifica_cargo_e_irpf_n(QStringLiteral("00001234")).isNull());
    auto list = std::make_shared<u_dwi>(test.context(), QStringLiteral("w_con_inativos"),
                                        QStringLiteral("dw_1"));
    list->DataObject(QStringLiteral("d_con_inativos"));
    list->SetTransObject(sqlca);
    // The failed lookup must not take the list down with it: rows still come back, and the
    // lookup's error is reported beside them.
    EXPECT_GT(list->Retrieve(), 0);  // the list itself reads no unit

    const QList<DbErrorEntry> told = test.dbErrors();
    ASSERT_EQ(told.size(), 2);
    // Entries stand in the order of the calls above. "where" names the object that was asked, and
    // the text begins with the source that failed, for the list its lookup dddw_sig_ord.
    EXPECT_EQ(told.at(0).where, QStringLiteral("u_irpf.uf_verifica_cargo_e_irpf_n"));
    EXPECT_TRUE(told.at(0).error.startsWith(QStringLiteral("u_irpf: ")));
    EXPECT_EQ(told.at(1).where, QStringLiteral("w_con_inativos.dw_1"));
    EXPECT_TRUE(told.at(1).error.startsWith(QStringLiteral("dddw_sig_ord: ")));
    for (const DbErrorEntry &e : told) {
        // Ties both failures to the revoked privilege, so a missing table or a lost connection
        // cannot pass for it. Case is ignored because only the server's words matter.
        EXPECT_TRUE(e.error.contains(QLatin1String("permission denied"), Qt::CaseInsensitive))
            << e.error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RevokedSelectTest, kServerBackends, paramName);

}  // namespace
