#include "platform/db/odbc_connection_string.h"

#include <gtest/gtest.h>

using namespace fv;

namespace {

struct Built {
    const char *spec;
    const char *user;
    const char *password;
    const char *expected;
};

void PrintTo(const Built &c, std::ostream *os) {
    *os << c.spec;
}

class OdbcBuildTest : public ::testing::TestWithParam<Built> {};

TEST_P(OdbcBuildTest, RebuildsFromAcceptedKeywordsAndAppendsTheLogin) {
    const Built &b = GetParam();
    QString error;
    const auto conn = OdbcConnectionString::parse(QString::fromUtf8(b.spec), &error);
    ASSERT_TRUE(conn) << error.toStdString();
    EXPECT_EQ(conn->text(QString::fromUtf8(b.user), QString::fromUtf8(b.password)),
              QString::fromUtf8(b.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcBuildTest,
    ::testing::Values(
        Built{"DRIVER={FreeTDS};SERVER=db.example;PORT=1433;DATABASE=ferrovane;TDS_Version=7.4;"
              "ClientCharset=UTF-8;",
              "leitor", "s3cret",
              "DRIVER={FreeTDS};SERVER=db.example;PORT=1433;DATABASE=ferrovane;TDS_Version=7.4;"
              "ClientCharset=UTF-8;UID=leitor;PWD={s3cret};"},
        // keywords in any case come out in their usual spelling; a ';' or brace in a value
        // is braced, and a '}' doubled
        Built{"driver={ODBC Driver 18 for SQL Server}; server = tcp:h,1433 ;database={a;b}",
              "dom\\user", "p;w}d{",
              "DRIVER={ODBC Driver 18 for SQL Server};SERVER={tcp:h,1433};"
              "DATABASE={a;b};UID={dom\\user};PWD={p;w}}d{};"},
        // psqlODBC is always read-only and never logs
        Built{"DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5433;DATABASE=t;ReadOnly=1", "r",
              "",
              "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5433;DATABASE=t;ReadOnly=1;"
              "CommLog=0;Debug=0;UID=r;"}));

struct Refused {
    const char *spec;
    const char *messagePart;
};

void PrintTo(const Refused &c, std::ostream *os) {
    *os << c.spec;
}

class OdbcRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(OdbcRefusalTest, Refuses) {
    QString error;
    EXPECT_FALSE(OdbcConnectionString::parse(QString::fromUtf8(GetParam().spec), &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().messagePart))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcRefusalTest,
    ::testing::Values(Refused{"DRIVER={FreeTDS};PWD=x", "PWD does not belong"},
                      Refused{"DRIVER={FreeTDS};uid=x", "UID does not belong"},
                      Refused{"DRIVER={FreeTDS};FILEDSN=/etc/x.dsn", "'FILEDSN' is not accepted"},
                      Refused{"DRIVER={FreeTDS};SERVER", "without '='"},
                      Refused{"DRIVER={FreeTDS;SERVER=x", "unclosed '{'"},
                      Refused{"DRIVER={FreeTDS}x;SERVER=x", "text after the braced value"},
                      Refused{"DRIVER=Free}TDS", "stray brace"},
                      Refused{"SERVER=h;PORT=1", "DRIVER is missing"},
                      Refused{"DRIVER={FreeTDS};SERVER=a;server=b", "SERVER given twice"},
                      Refused{"DRIVER={PostgreSQL Unicode};ReadOnly=0", "ReadOnly must be 1"},
                      Refused{"DRIVER={FreeTDS};SERVER=h;PORT=14x3", "PORT must be a number"},
                      Refused{"DRIVER={FreeTDS};SERVER=h;PORT=70000", "not '70000'"},
                      Refused{"DRIVER={FreeTDS};SERVER=h;PORT=+1433", "PORT must be a number"},
                      Refused{"DRIVER={FreeTDS};SERVER=h;TDS_Version=7.5",
                              "TDS_Version must be one of 4.2, 5.0, 7.0, 7.1, 7.2, 7.3, 7.4, "
                              "8.0, auto, not '7.5'"}));

}  // namespace
