/*
 * Checks how an ODBC connection string is taken apart and written again for each driver family. A
 * spec goes through parse() and then, with a user and a password, through openArguments(), whose
 * result is what Qt's driver is given. Three tables follow that path: specs written out in full,
 * specs that parse but hold a value the driver cannot take, and specs that parse() itself refuses.
 */
#include "platform/db/odbc_connection_string.h"

#include <gtest/gtest.h>

using namespace fv;

namespace {

// One spec and login with the exact arguments expected. The same password needs different writing
// for each family, so the family is part of the case.
struct Built {
    const char *spec;
    OdbcDriverFamily family;
    const char *user;
    const char *password;
    const char *databaseName;  // what Qt's driver is given, and the login it appends
    // Empty in the psqlODBC cases, where the login name travels inside databaseName, in pqopt.
    const char *uid;
    const char *pwd;
};

// GoogleTest finds this overload by the type of its argument and uses it to show the case; without
// it a struct is printed as raw bytes.
void PrintTo(const Built &c, std::ostream *os) {
    *os << c.spec << " for family " << int(c.family);
}

// Each table has a fixture of its own because a fixture is tied to one parameter type.
class OdbcBuildTest : public ::testing::TestWithParam<Built> {};

TEST_P(OdbcBuildTest, WritesEachValueAsTheDriverReadsIt) {
    const Built &b = GetParam();
    const auto conn = OdbcConnectionString::parse(QString::fromUtf8(b.spec));
    ASSERT_TRUE(conn) << conn.error().toString().toStdString();
    const auto args =
        conn->openArguments(b.family, QString::fromUtf8(b.user), QString::fromUtf8(b.password));
    ASSERT_TRUE(args) << args.error().toString().toStdString();
    EXPECT_EQ(args->databaseName, QString::fromUtf8(b.databaseName));
    EXPECT_EQ(args->user, QString::fromUtf8(b.uid));
    EXPECT_EQ(args->password, QString::fromUtf8(b.pwd));
    // Qt tells a file DSN by ".dsn" in the database name: a password never goes there.
    EXPECT_FALSE(args->databaseName.contains(QLatin1String(".dsn"), Qt::CaseInsensitive));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcBuildTest,
    ::testing::Values(
        Built{"DRIVER={FreeTDS};SERVER=db.example;PORT=1433;DATABASE=ferrovane;TDS_Version=7.4;"
              "ClientCharset=UTF-8;",
              OdbcDriverFamily::FreeTds, "leitor", "s3cret",
              "DRIVER={FreeTDS};SERVER=db.example;PORT=1433;DATABASE=ferrovane;TDS_Version=7.4;"
              "ClientCharset=UTF-8;",
              "leitor", "s3cret"},
        // FreeTDS reads up to the next ';' unless the value opens with '{', and a braced value
        // up to its first "};", "}}" left as two braces
        Built{"DRIVER={FreeTDS};SERVER=tcp:h,1433;TDS_Version=7.4", OdbcDriverFamily::FreeTds,
              " dom\\user}", "p;w}d{", "DRIVER={FreeTDS};SERVER=tcp:h,1433;TDS_Version=7.4;",
              " dom\\user}", "{p;w}d{};"},
        // the ODBC rule: braces, '}' doubled; keywords in any case take their usual spelling
        Built{"driver={ODBC Driver 18 for SQL Server}; server = tcp:h,1433 ;database={a;b}",
              OdbcDriverFamily::Other, "dom\\user", "p;w}d{",
              "DRIVER={ODBC Driver 18 for SQL Server};SERVER={tcp:h,1433};DATABASE={a;b};",
              "{dom\\user}", "{p;w}}d{}"},
        // psqlODBC, whatever its registered name: read-only at the driver and on the server, no
        // logs, the login name through libpq (a UID would keep its braces)
        Built{"DRIVER={PG};SERVER=127.0.0.1;PORT=5433;DATABASE=t;ReadOnly=1",
              OdbcDriverFamily::PsqlOdbc, "fv@reader", "a.dsn",
              "DRIVER={PG};SERVER=127.0.0.1;PORT=5433;DATABASE=t;ReadOnly=1;CommLog=0;Debug=0;"
              "pqopt={options='-c default_transaction_read_only=on' user='fv@reader'};",
              "", "a.dsn"},
        // quoted for libpq, a 'd' after a '.' escaped, then braced for psqlODBC
        Built{"DRIVER={PG};DATABASE=t", OdbcDriverFamily::PsqlOdbc, "it's.dsn}\\", "p;w}d",
              "DRIVER={PG};DATABASE=t;ReadOnly=1;CommLog=0;Debug=0;"
              "pqopt={options='-c default_transaction_read_only=on' user='it\\'s.\\dsn}}\\\\'};",
              "", "{p;w}}d}"}));

// A spec that is well formed by itself and fails only once the family and the password are known.
struct Unsendable {
    const char *spec;
    OdbcDriverFamily family;
    const char *password;
    const char *messagePart;
};

void PrintTo(const Unsendable &c, std::ostream *os) {
    *os << c.spec;
}

class OdbcUnsendableTest : public ::testing::TestWithParam<Unsendable> {};

TEST_P(OdbcUnsendableTest, SaysWhichValueTheDriverCannotTake) {
    const Unsendable &u = GetParam();
    const auto conn = OdbcConnectionString::parse(QString::fromUtf8(u.spec));
    ASSERT_TRUE(conn) << conn.error().toString().toStdString();
    const auto args =
        conn->openArguments(u.family, QStringLiteral("leitor"), QString::fromUtf8(u.password));
    ASSERT_FALSE(args);
    const QString error = args.error().toString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(u.messagePart))) << error.toStdString();
    // The message may name the keyword at fault but must not quote the password.
    EXPECT_FALSE(error.contains(QString::fromUtf8(u.password))) << error.toStdString();
}

// In the first case the ';' calls for braces, but FreeTDS ends a braced value at its first "};"
// and would read just ab, so no writing works. TDS_Version=auto passes parse() and is refused here
// for FreeTDS, as is leaving it out. DATABASE={a;b} is fine under the plain ODBC rule, but not for
// psqlODBC.
INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcUnsendableTest,
    ::testing::Values(Unsendable{"DRIVER={FreeTDS};SERVER=h;TDS_Version=7.4",
                                 OdbcDriverFamily::FreeTds, "ab};cd",
                                 "PWD informado: o FreeTDS termina um valor entre chaves"},
                      Unsendable{"DRIVER={FreeTDS};SERVER=h;TDS_Version=auto",
                                 OdbcDriverFamily::FreeTds, "secret",
                                 "o FreeTDS precisa de TDS_Version"},
                      Unsendable{"DRIVER={FreeTDS};SERVER=h", OdbcDriverFamily::FreeTds, "secret",
                                 "o FreeTDS precisa de TDS_Version"},
                      Unsendable{"DRIVER={PG};SERVER=h;DATABASE={a;b}", OdbcDriverFamily::PsqlOdbc,
                                 "secret", "DATABASE informado: o psqlODBC lê as chaves"}));

// A spec that fails in parse(), before any driver family or login comes into play.
struct Refused {
    const char *spec;
    const char *messagePart;
};

void PrintTo(const Refused &c, std::ostream *os) {
    *os << c.spec;
}

class OdbcRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(OdbcRefusalTest, Refuses) {
    const auto parsed = OdbcConnectionString::parse(QString::fromUtf8(GetParam().spec));
    ASSERT_FALSE(parsed);
    const QString error = parsed.error().toString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().messagePart))) << error.toStdString();
}

// Keywords match in any case: uid=x is reported as UID, and SERVER=a;server=b counts as given
// twice. A port takes digits alone, so +1433 is refused, and 70000 is above the highest port,
// 65535. A ".dsn" is refused even within a host name, since Qt would take the whole string for a
// file DSN. ReadOnly may be given, but only as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcRefusalTest,
    ::testing::Values(Refused{"DRIVER={FreeTDS};PWD=x", "PWD não pertence"},
                      Refused{"DRIVER={FreeTDS};uid=x", "UID não pertence"},
                      Refused{"DRIVER={FreeTDS};FILEDSN=/etc/x.dsn", "'FILEDSN' não é aceita"},
                      Refused{"DRIVER={FreeTDS};SERVER", "sem '='"},
                      Refused{"DRIVER={FreeTDS;SERVER=x", "'{' sem fechamento"},
                      Refused{"DRIVER={FreeTDS}x;SERVER=x", "texto depois do valor entre chaves"},
                      Refused{"DRIVER=Free}TDS", "chave avulsa"},
                      Refused{"SERVER=h;PORT=1", "falta DRIVER"},
                      Refused{"DRIVER={FreeTDS};SERVER=a;server=b", "SERVER informada duas vezes"},
                      Refused{"DRIVER={FreeTDS};ReadOnly=0", "ReadOnly deve ser 1"},
                      Refused{"DRIVER={FreeTDS};SERVER=db.dsn.example",
                              "o valor de SERVER contém \".dsn\""},
                      Refused{"DRIVER={FreeTDS};SERVER=h;PORT=14x3", "PORT deve ser um número"},
                      Refused{"DRIVER={FreeTDS};SERVER=h;PORT=70000", "não '70000'"},
                      Refused{"DRIVER={FreeTDS};SERVER=h;PORT=+1433", "PORT deve ser um número"},
                      Refused{"DRIVER={FreeTDS};SERVER=h;TDS_Version=7.5",
                              "TDS_Version deve ser um de 4.2, 5.0, 7.0, 7.1, 7.2, 7.3, 7.4, "
                              "8.0, auto, não '7.5'"}));

}  // namespace
