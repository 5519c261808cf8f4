/*
 * Checks the window that shows where a process is now and how it got there. A parameter record
 * carrying organisation, year and number goes into the constructor together with views,
 * transaction and date; everything shown is then read from the finished window. When there is no
 * location, a notice says why. The first half builds the window directly. The second half opens it
 * by name on a scripted host, where an answer from a JSON script closes it, and compares the
 * recorded dialog entry and the record handed back to the caller.
 */
#include "platform/host/dialogs/w_con_carga_atual_proc.h"

#include "platform/host/scripted_host.h"
#include "support/process_movements.h"
#include "support/qt_application.h"
#include "support/sqlite_fixture.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace fv {
namespace {

// The day of the newest movement of process 00123/2015, so the elapsed time reads "hoje" unless a
// test passes another date.
const QDate kToday{2024, 6, 14};

class ConCargaAtualProcTest : public ::testing::Test {
  protected:
    // Runs once per test suite instead of once per test. The derived fixture inherits it and
    // shares the same static registry, so tests must treat the views as read-only.
    static void SetUpTestSuite() { ASSERT_TRUE(succeeded(loadShippedViews(s_views))); }
    void SetUp() override {
        // A new database for each test, so nothing one test does to the rows can reach the next.
        db = std::make_unique<SqliteFixture>(test::processMovementRows());
        ASSERT_TRUE(db->error().isEmpty()) << db->error().toStdString();
    }

    WindowEnvironment environment(QDate today = kToday) { return {s_views, db->sqlca(), today}; }

    static inline ViewRegistry s_views;
    test::OfficeLocale locale;
    std::unique_ptr<SqliteFixture> db;
};

TEST_F(ConCargaAtualProcTest, ShowsTheProcessWhereItIsNowAndItsMovementsNewestFirst) {
    const w_con_carga_atual_proc window(test::processRecord(QStringLiteral("QAVI"), 2015, 123),
                                        environment());
    EXPECT_EQ(window.heading(), QStringLiteral("Processo E-26/008/00123/2015"));
    ASSERT_EQ(window.movements().size(), 3);
    QList<qint64> sequences;
    for (const w_con_carga_atual_proc::Movement &m : window.movements())
        sequences.append(m.sequence);
    // The sequence number gives the order, highest first; the first entry is therefore also the
    // current location.
    EXPECT_EQ(sequences, (QList<qint64>{3, 2, 1}));

    const w_con_carga_atual_proc::Movement *current = window.currentLocation();
    // The location is a pointer and null when the process has no movements, so it has to be
    // asserted before it is read.
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->unit, QStringLiteral("AUDIN - AUDITORIA INTERNA"));
    EXPECT_EQ(current->since, QStringLiteral("14/06/2024 09:30:00"));
    EXPECT_EQ(current->dispatch, QStringLiteral("DESPACHO 0533/2024 - PARA ARQUIVAMENTO"));
    EXPECT_EQ(window.elapsed(), QStringLiteral("hoje"));
    EXPECT_TRUE(window.notice().isEmpty());
    // A unit missing from the unit table shows its code, as the lists show it.
    EXPECT_EQ(window.movements().at(1).unit, QStringLiteral("070400000000"));
    EXPECT_EQ(window.list().objectText(QStringLiteral("t_processo")),
              QStringLiteral("E-26/008/00123/2015"));
}

TEST_F(ConCargaAtualProcTest, ANumberWithoutOrganisationPartIsItsOwnProcess) {
    // A null and an empty QString compare equal in Qt but can be bound differently, and in SQL a
    // NULL equals nothing. Both must find the one movement stored without an organisation.
    for (const QString &organisation : {QStringLiteral(""), QString()}) {
        SCOPED_TRACE(organisation.isNull() ? "null" : "empty");
        const w_con_carga_atual_proc window(test::processRecord(organisation, 2013, 2345),
                                            environment());
        // A year up to 2013 keeps the stored form, so there is no "E-26" prefix; 2345 is padded to
        // five digits.
        EXPECT_EQ(window.heading(), QStringLiteral("Processo 02345/2013"));
        ASSERT_EQ(window.movements().size(), 1);
        EXPECT_EQ(window.currentLocation()->since, QStringLiteral("20/01/2014 15:10:00"));
    }
}

TEST_F(ConCargaAtualProcTest, CountsTheDaysSinceTheCurrentLocationToTheHostsDate) {
    struct Case {
        QDate today;
        const char *elapsed;
    };
    // Whole calendar dates are compared, since the host's date has no time: a movement of 14 June
    // at 09:30 is one day old on 15 June, whatever the hour. One day takes the singular "dia",
    // twelve the plural.
    const Case cases[] = {
        {kToday, "hoje"},
        {kToday.addDays(1), "há 1 dia"},
        {kToday.addDays(12), "há 12 dias"},
        {kToday.addDays(-1), ""},  // a host date before the movement counts nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        const w_con_carga_atual_proc window(test::processRecord(QStringLiteral("QAVI"), 2015, 123),
                                            environment(c.today));
        EXPECT_EQ(window.elapsed(), QString::fromUtf8(c.elapsed));
    }
}

TEST_F(ConCargaAtualProcTest, SaysWhyThereIsNoLocation) {
    struct Case {
        const char *what;
        s_parms record;
        const char *notice;
    };
    // Organisation and number are set and integer_arg[1] is left out, so the notice must name that
    // field alone, whereas the empty record names all three.
    s_parms noYear;
    noYear.string_arg[1] = QStringLiteral("QAVI");
    noYear.long_arg[1] = 123;
    const Case cases[] = {
        {"no movements", test::processRecord(QStringLiteral("QAVI"), 2015, 999),
         "Nenhuma movimentação registrada para o processo E-26/008/00999/2015."},
        {"no process", s_parms{},
         "O registro recebido não identifica o processo: falta string_arg[1] (órgão), "
         "integer_arg[1] (ano), long_arg[1] (número)."},
        {"no year", noYear,
         "O registro recebido não identifica o processo: falta integer_arg[1] (ano)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const w_con_carga_atual_proc window(c.record, environment());
        EXPECT_EQ(window.notice(), QString::fromUtf8(c.notice));
        EXPECT_EQ(window.currentLocation(), nullptr);
        EXPECT_TRUE(window.movements().isEmpty());
        const QJsonObject shown = window.shown();
        // A missing key would give an undefined value, for which isNull() is false. This therefore
        // also proves that "current" is present and holds an explicit null.
        EXPECT_TRUE(shown.value(QStringLiteral("current")).isNull());
        EXPECT_EQ(shown.value(QStringLiteral("notice")).toString(), QString::fromUtf8(c.notice));
    }
}

TEST_F(ConCargaAtualProcTest, TellsAFailedReadingOfTheMovements) {
    // The record is complete, so the window gets past the check of its parts and fails only at the
    // query. The notice must then differ from the one for a process without movements.
    Transaction unconnected;
    const w_con_carga_atual_proc window(test::processRecord(QStringLiteral("QAVI"), 2015, 123),
                                        {s_views, unconnected, kToday});
    EXPECT_TRUE(window.notice().startsWith(
        QStringLiteral("Não foi possível ler as movimentações do processo E-26/008/00123/2015: ")))
        << window.notice().toStdString();
    // The fixed beginning is 71 characters long, so more than 80 means that at least ten
    // characters of the database's own error follow it.
    EXPECT_GT(window.notice().size(), 80);
    EXPECT_EQ(window.currentLocation(), nullptr);
}

TEST_F(ConCargaAtualProcTest, ClosesWithTheRecordPassed) {
    s_parms passed = test::processRecord(QStringLiteral("QAVI"), 2015, 123);
    passed.string_arg[2] = QStringLiteral("T");
    passed.datetime_arg[1] = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    // Set on the way in to show that closing writes the flag itself: closed() must turn it to
    // false and cancelled() to true, while the extra text and date come back unchanged.
    passed.cancelado = true;
    const w_con_carga_atual_proc window(passed, environment());
    s_parms expected = passed;
    expected.cancelado = false;
    EXPECT_EQ(window.closed(), expected);
    expected.cancelado = true;
    EXPECT_EQ(window.cancelled(), expected);
}

TEST_F(ConCargaAtualProcTest, PrintsTheMovementsThroughTheRecordPrint) {
    // No database is attached to this host; the window has already read its rows through its own
    // environment, and the host only receives the print.
    ScriptedHost host(HostScript{}, HostSettings{});
    const w_con_carga_atual_proc window(test::processRecord(QStringLiteral("QAVI"), 2015, 123),
                                        environment());
    EXPECT_EQ(window.print(host), 1);
    const QList<PrintEntry> prints = host.record().entries<PrintEntry>();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints.at(0).mode, PrintEntry::Mode::Record);
    EXPECT_TRUE(prints.at(0).printDialog);
    ASSERT_EQ(prints.at(0).views.size(), 1);
    const PrintedView &printed = prints.at(0).views.at(0);
    EXPECT_EQ(printed.view, QStringLiteral("d_carga_atual_proc"));
    EXPECT_EQ(printed.rows, 3);
    EXPECT_EQ(printed.pages, 1);
    // The process number is set on the list at run time, so it has to travel with the printed view
    // or the page would not say which process it shows.
    EXPECT_TRUE(printed.texts.contains(
        std::pair{QStringLiteral("t_processo"), QStringLiteral("E-26/008/00123/2015")}));
}

// --- the window on the scripted host -----------------------------------------------------

class ScriptedConCargaAtualProcTest : public ConCargaAtualProcTest {
  protected:
    // Opens the window once with the answers of script (JSON) and gives its dialog entry.
    DialogEntry open(const char *script, MessageObject &message) {
        Result<HostScript> parsed =
            HostScript::fromJson(QJsonDocument::fromJson(QByteArray(script)).object());
        EXPECT_TRUE(parsed) << parsed.error().toString().toStdString();
        // The script carries no date, and the window takes today from the host. Without this line
        // the elapsed time would not be tied to the fixed day.
        parsed->today = kToday;
        ScriptedHost host(*parsed, HostSettings{}, {conCargaAtualProcWindow()});
        // Must come before the window is opened, as its constructor needs the views and the
        // transaction; opening without them throws std::logic_error.
        host.attachDatabase(s_views, db->sqlca());
        host.OpenWithParm(QStringLiteral("w_con_carga_atual_proc"), passed(), message);
        const QList<DialogEntry> dialogs = host.record().entries<DialogEntry>();
        // GoogleTest's ASSERT macros need a function returning void, so this only expects, and
        // value(0) below gives a default entry where at(0) would be out of range.
        EXPECT_EQ(dialogs.size(), 1);
        const QJsonArray entries = host.record().toJson();
        EXPECT_EQ(entries.at(0).toObject().value(QStringLiteral("shown")).toObject(),
                  dialogs.value(0).shown);
        return dialogs.value(0);
    }

    static s_parms passed() {
        s_parms record = test::processRecord(QStringLiteral("QAVI"), 2015, 123);
        // The second text plays no part in finding the process; it is a marker that shows whether
        // the whole record comes back.
        record.string_arg[2] = QStringLiteral("kept");
        return record;
    }
};

TEST_F(ScriptedConCargaAtualProcTest, FecharReturnsTheRecordPassedNotCancelled) {
    MessageObject message;
    const DialogEntry entry = open(R"({"dialogs": {"w_con_carga_atual_proc": [
        {"cancelado": false}]}})",
                                   message);
    s_parms expected = passed();
    expected.cancelado = false;
    EXPECT_TRUE(entry.scripted);
    EXPECT_EQ(entry.returned, expected);
    // The caller reads its answer from the message object, so that must hold the same record as
    // the dialog entry.
    EXPECT_EQ(message.PowerObjectParm.get(), expected);
}

TEST_F(ScriptedConCargaAtualProcTest, CancelAndNoAnswerCloseCancelled) {
    // Three ways to the same result: the word "cancel", an answer with cancelado true, and a
    // script with no answer for this window.
    for (const char *script :
         {R"({"dialogs": {"w_con_carga_atual_proc": ["cancel"]}})",
          R"({"dialogs": {"w_con_carga_atual_proc": [{"cancelado": true}]}})", "{}"}) {
        SCOPED_TRACE(script);
        MessageObject message;
        const DialogEntry entry = open(script, message);
        s_parms expected = passed();
        expected.cancelado = true;
        EXPECT_EQ(entry.returned, expected);
        EXPECT_EQ(message.PowerObjectParm.get(), expected);
    }
}

TEST_F(ScriptedConCargaAtualProcTest, RecordsWhatTheWindowShowed) {
    MessageObject message;
    // With no answer the window closes cancelled, yet what it showed is still recorded.
    const DialogEntry entry = open("{}", message);
    const QJsonObject &shown = entry.shown;
    EXPECT_EQ(shown.value(QStringLiteral("process")).toString(),
              QStringLiteral("E-26/008/00123/2015"));
    const QJsonObject current = shown.value(QStringLiteral("current")).toObject();
    EXPECT_EQ(current.value(QStringLiteral("unit")).toString(),
              QStringLiteral("AUDIN - AUDITORIA INTERNA"));
    EXPECT_EQ(current.value(QStringLiteral("since")).toString(),
              QStringLiteral("14/06/2024 09:30:00"));
    EXPECT_EQ(current.value(QStringLiteral("elapsed")).toString(), QStringLiteral("hoje"));
    EXPECT_EQ(current.value(QStringLiteral("dispatch")).toString(),
              QStringLiteral("DESPACHO 0533/2024 - PARA ARQUIVAMENTO"));
    const QJsonArray movements = shown.value(QStringLiteral("movements")).toArray();
    ASSERT_EQ(movements.size(), 3);
    // Movements are newest first, so index 2 holds sequence 1. Whole objects are compared: an
    // added or missing key fails too, while key order does not matter.
    EXPECT_EQ(
        movements.at(2).toObject(),
        (QJsonObject{{QStringLiteral("sequence"), 1},
                     {QStringLiteral("since"), QStringLiteral("14/02/2022 10:12:00")},
                     {QStringLiteral("unit"),
                      QStringLiteral("DAA - DEPARTAMENTO DE ADMINISTRAÇÃO ACADÊMICA")},
                     {QStringLiteral("dispatch"),
                      QStringLiteral("DESPACHO 0102/2022 - AUTUAÇÃO DA PRESTAÇÃO DE CONTAS")}}));
    // With a location to show, the key is left out altogether, not written as an empty text.
    EXPECT_FALSE(shown.contains(QStringLiteral("notice")));
}

TEST_F(ScriptedConCargaAtualProcTest, NeedsTheDatabaseAttached) {
    ScriptedHost host(HostScript{}, HostSettings{}, {conCargaAtualProcWindow()});
    MessageObject message;
    EXPECT_THROW(host.OpenWithParm(QStringLiteral("w_con_carga_atual_proc"), passed(), message),
                 std::logic_error);
}

}  // namespace
}  // namespace fv
