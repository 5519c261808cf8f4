/*
 * Opens the list of inactive servants who still hold a responsibility and checks its rows,
 * messages, events and printed form. Each test first inserts its rows with load, because opening
 * the screen retrieves at once and later rows would not show. The tests then read dw_1 and what
 * the fixture's test object recorded in messageBoxes, events and prints. Two tests build the
 * screen by hand instead, to control ib_dados_ok or to put a selection dialog in the opening. The
 * print tests write a PDF to a temporary folder and search its text.
 */
#include "screens/w_con_inativos.h"

#include "platform/dataview/model/dataview.h"
#include "screen_fixture.h"
#include "support/pdf_text.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fv {
namespace {

// A null flag or date is passed on as it is; the rows below use it for a servant with no flag or
// no date of inactivity.
QString servant(const char *matr, const char *name, const char *flag, const char *inactiveSince) {
    return Servant{.matr = matr, .name = name, .active = flag, .inactiveSince = inactiveSince}
        .sql();
}

// The unit is fixed to the one ORGAO row of kInativosLookups, so appointments differ only by
// servant, type and dates. The type has to be 1 or 2 to find its description there.
QString appointment(const char *matr, int type, const char *appointed, const char *discharged) {
    return Appointment{.matr = matr,
                       .appointed = appointed,
                       .discharged = discharged,
                       .type = type,
                       .unit = "010100000000"}
        .sql();
}

// The descriptions here are what the list displays for an appointment: type 1 comes out as
// Almoxarifado and type 2 as Tesouraria, the words that the expected entries use.
const QStringList kInativosLookups{
    QStringLiteral("INSERT INTO TIPO_RESPONSABILIDADE VALUES (1, 'Almoxarifado')"),
    QStringLiteral("INSERT INTO TIPO_RESPONSABILIDADE VALUES (2, 'Tesouraria')"),
    QStringLiteral("INSERT INTO ORGAO VALUES ('010100000000', 'DAF', 'Departamento de "
                   "Administração', 'DAF - Departamento de Administração', '')"),
};

// One servant for each rule of the list.
QStringList inactiveHolders() {
    // The rows give three entries in all: two for 00000010 and one for 00000050. Tests that expect
    // a RowCount of 3 depend on this, so a new listed servant changes them too.
    return kInativosLookups +
           QStringList{
               // inactive, two appointments in force: two entries
               servant("00000010", "ANA LIMA", "N", "2022-03-01 00:00:00"),
               appointment("00000010", 1, "2015-02-01 00:00:00", nullptr),
               appointment("00000010", 2, "2018-07-15 00:00:00", nullptr),
               // inactive, the only appointment discharged: not listed
               servant("00000020", "BRUNO REIS", "N", "2021-01-10 00:00:00"),
               appointment("00000020", 1, "2010-05-01 00:00:00", "2019-05-01 00:00:00"),
               // active, and active by a NULL flag: not listed
               servant("00000030", "CARLA DIAS", "S", nullptr),
               appointment("00000030", 1, "2019-01-01 00:00:00", nullptr),
               servant("00000040", "DAVI MOURA", nullptr, nullptr),
               appointment("00000040", 2, "2019-01-01 00:00:00", nullptr),
               // inactive without a date of inactivity: listed, the date left blank
               servant("00000050", "ELISA PRADO", "N", nullptr),
               appointment("00000050", 1, "2016-09-09 00:00:00", nullptr),
               // no servant row at all: not listed
               appointment("00000060", 1, "2017-01-01 00:00:00", nullptr),
           };
}

// The appointment is in force, so only the active flag keeps it off the list; an empty result
// therefore comes from the flag and not from a lack of appointments.
QStringList activeHoldersOnly() {
    return kInativosLookups +
           QStringList{servant("00000030", "CARLA DIAS", "S", nullptr),
                       appointment("00000030", 1, "2019-01-01 00:00:00", nullptr)};
}

class InativosTest : public ScreenFixture {
  protected:
    // The retrieval has already run when this returns, so the data, and any disconnection, must be
    // in place before the call.
    w_con_inativos &sheet() { return open<w_con_inativos>(QStringLiteral("w_con_inativos")); }

    // Joins the stored registration with the displayed text of the type, giving for example
    // "00000010 Tesouraria". Rows count from 1, so the loop includes RowCount itself.
    static QStringList entries(u_dwi &list) {
        QStringList out;
        for (long row = 1; row <= list.RowCount(); ++row) {
            out.append(
                list.GetItemString(row, QStringLiteral("responsabilidade_num_matr_servidor")) +
                QLatin1Char(' ') +
                list.model().displayText(row, QStringLiteral("responsabilidade_cod_respons")));
        }
        // Sorting makes the comparison independent of the order of the rows, which these tests do
        // not check.
        out.sort();
        return out;
    }
};

TEST_F(InativosTest, ListsEveryAppointmentInForceOfAnInactiveServant) {
    load(inactiveHolders());
    w_con_inativos &screen = sheet();
    EXPECT_EQ(entries(*screen.dw_1), (QStringList{QStringLiteral("00000010 Almoxarifado"),
                                                  QStringLiteral("00000010 Tesouraria"),
                                                  QStringLiteral("00000050 Almoxarifado")}));
    EXPECT_TRUE(test->messageBoxes().isEmpty());
    // No row starts out highlighted, not even the first.
    for (long row = 1; row <= screen.dw_1->RowCount(); ++row)
        EXPECT_FALSE(screen.dw_1->model().isSelected(row)) << row;
    EXPECT_EQ(screen.dw_2->RowCount(), 0);  // the report control is never used here
}

TEST_F(InativosTest, ANullDateOfInactivityIsLeftBlank) {
    load(inactiveHolders());
    u_dwi &list = *sheet().dw_1;
    for (long row = 1; row <= list.RowCount(); ++row) {
        const QString matr =
            list.GetItemString(row, QStringLiteral("responsabilidade_num_matr_servidor"));
        const QString shown =
            list.model().displayText(row, QStringLiteral("vw_servd_dat_inicio_inativ_servidor"));
        // Both rows of 00000010 must show 01/03/2022, the stored 2022-03-01 in day-first form,
        // while 00000050 has no date and must show an empty text.
        EXPECT_EQ(shown,
                  matr == QLatin1String("00000050") ? QString() : QStringLiteral("01/03/2022"))
            << matr.toStdString();
    }
}

TEST_F(InativosTest, NoInactiveHolderShowsTheMessageOnceUnderTheWindowTitle) {
    load(activeHoldersOnly());
    w_con_inativos &screen = sheet();
    // Stops the test here if no box was shown, since at(0) on the next line needs one.
    ASSERT_EQ(test->messageBoxes().size(), 1);
    const MessageBoxEntry box = test->messageBoxes().at(0);
    EXPECT_EQ(box.title, QStringLiteral("Consulta de Inativos com Responsabilidade"));
    EXPECT_EQ(box.title, screen.Title());
    EXPECT_EQ(box.text, QStringLiteral("Nenhum registro foi encontrado"));
    EXPECT_EQ(box.icon, Icon::Information);
    EXPECT_EQ(box.buttons, Buttons::OK);
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    // One opening must retrieve exactly once; a second retrieval would also repeat the message.
    EXPECT_EQ(
        test->events(QStringLiteral("w_con_inativos")).count(QStringLiteral("ue_recupera_dados")),
        1);
}

TEST_F(InativosTest, ADatabaseErrorGivesTheSameMessageAndTheScreenCarriesOn) {
    load(inactiveHolders());
    // The rows are already inserted, so the empty list comes from the failed retrieval and not
    // from missing data.
    db->sqlca().disconnect();
    w_con_inativos &screen = sheet();
    ASSERT_EQ(test->messageBoxes().size(), 1);
    EXPECT_EQ(test->messageBoxes().at(0).text, QStringLiteral("Nenhum registro foi encontrado"));
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    // The failure must not surface as a runtime error, and the sheet must stay open as the active
    // one.
    EXPECT_TRUE(test->runtimeErrors().isEmpty());
    EXPECT_EQ(test->sheets().active(), &screen);
}

TEST_F(InativosTest, WithoutDataToShowNothingIsRetrievedAndNothingSaid) {
    load(inactiveHolders());
    // Built by hand and driven event by event, so that ib_dados_ok can be cleared between the
    // registration and the retrieval; sheet() would have retrieved already.
    w_con_inativos screen(test->context());
    screen.build();
    screen.TriggerEvent(SheetEvent::open);
    screen.TriggerEvent(SheetEvent::ue_registra);
    screen.ib_dados_ok = false;
    EXPECT_EQ(screen.TriggerEvent(SheetEvent::ue_recupera_dados), 0);
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    EXPECT_TRUE(test->messageBoxes().isEmpty());

    // The same screen with the flag set now finds the three entries, which shows that the flag
    // alone held the retrieval back.
    screen.ib_dados_ok = true;
    EXPECT_EQ(screen.TriggerEvent(SheetEvent::ue_recupera_dados, 7, 9), 0);  // arguments unused
    EXPECT_EQ(screen.dw_1->RowCount(), 3);
}

// The screen behind a selection that the user cancels.
class InativosAfterSelection : public w_con_inativos {
  public:
    using w_con_inativos::w_con_inativos;
    // Runs the inherited event first, then sends istr_parm to the dialog and replaces it with the
    // record that comes back. On a cancel it sets ReturnValue to 1, which becomes the result of
    // the event; otherwise ReturnValue is left alone.
    void ue_janela_selecao(quint32 wparam, long lparam) override {
        w_con_inativos::ue_janela_selecao(wparam, lparam);
        OpenWithParm(QStringLiteral("w_sel_esp_teste"), istr_parm);
        istr_parm = message().PowerObjectParm;
        if (istr_parm.cancelado)
            message().ReturnValue = 1;
    }
    // Serves both ways: it is the record handed to the dialog and the place where the answer is
    // stored.
    s_parms istr_parm;
};

TEST_F(InativosTest, ACancelledSelectionReturnsOneAndNothingIsRetrieved) {
    load(inactiveHolders());
    // The window and its scripted answer have to be set up before openSheet, because the opening
    // itself fires the selection event.
    test->host().addResponseWindow({QStringLiteral("w_sel_esp_teste"), {}});
    test->script().dialogs[QStringLiteral("w_sel_esp_teste")] = {
        {HostScript::DialogAnswer::Kind::Cancel, {}}};
    InativosAfterSelection screen(test->context());
    screen.build();
    screen.openSheet();
    const QList<FiredEvent> fired = test->host().record().entries<FiredEvent>();
    // Looks for the selection among all events fired during the opening, as its result is what
    // carries the cancel.
    const auto selection = std::find_if(fired.begin(), fired.end(), [](const FiredEvent &e) {
        return e.event == QLatin1String("ue_janela_selecao");
    });
    // Guards the dereference below, which would be invalid if the event had never fired.
    ASSERT_NE(selection, fired.end());
    EXPECT_EQ(selection->result, 1);
    // The cancel leaves the flag false, so the opening goes on without retrieving and without the
    // message for an empty list.
    EXPECT_FALSE(screen.ib_dados_ok);
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    EXPECT_TRUE(test->messageBoxes().isEmpty());
    EXPECT_EQ(screen.Title(), screen.is_novo_titulo_janela);
}

TEST_F(InativosTest, ThePrintReportCommandDoesNothingHere) {
    load(inactiveHolders());
    w_con_inativos &screen = sheet();
    screen.MenuID()->clickToolbarButton(QStringLiteral("m_funcoes1.m_imprimerelatrio"));
    // Proves that the click reached the screen, so the absence of a print comes from the event and
    // not from a lost command.
    EXPECT_EQ(test->events(QStringLiteral("w_con_inativos")).last(),
              QStringLiteral("ue_imprime_relatorio"));
    EXPECT_TRUE(test->prints().isEmpty());
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

// The text of the PDF that the print-record command wrote, laid out as printed; empty when
// pdftotext is missing or the print failed (the test then says why).
QString printedText(const PrintEntry &print) {
    // An EXPECT and not an ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_EQ(print.outcome, PrintEntry::Outcome::Printed) << print.error.toStdString();
    return test::pdfText(print.file);
}

class InativosPrintTest : public InativosTest {
  protected:
    // A skip here also keeps the test body from running. The folder must be valid before its path
    // goes into settings, which each test then passes to load.
    void SetUp() override {
        if (!test::havePdfToText())
            GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(folder.isValid());
        settings.pdfFolder = folder.path();
    }

    // The folder and the PDF in it are deleted with the fixture object, so the text has to be read
    // within the test.
    QTemporaryDir folder;
    HostSettings settings;
};

TEST_F(InativosPrintTest, ThePrintRecordCommandPrintsTheListAsItsReport) {
    load(inactiveHolders(), settings);
    w_con_inativos &screen = sheet();
    // The command comes from the main window's menu and acts on the open sheet.
    test->context().m_mdi_ancestral().click(QStringLiteral("m_arq.m_imp"));
    ASSERT_EQ(test->prints().size(), 1);
    const PrintEntry print = test->prints().at(0);
    EXPECT_FALSE(print.printDialog);
    const QString text = printedText(print);
    for (const QString &expected :
         {QStringLiteral("Consulta Inativos com Responsabilidade"), QStringLiteral("ANA LIMA"),
          QStringLiteral("ELISA PRADO"), QStringLiteral("Página 1 de 1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // His only appointment is discharged, so he is missing from the print just as from the list.
    EXPECT_FALSE(text.contains(QStringLiteral("BRUNO REIS")));
    EXPECT_EQ(screen.dw_1->RowCount(), 3);
}

TEST_F(InativosPrintTest, AnEmptyListPrintsItsHeadingsAndNoEntry) {
    load(activeHoldersOnly(), settings);
    w_con_inativos &screen = sheet();
    ASSERT_EQ(screen.dw_1->RowCount(), 0);
    test->context().m_mdi_ancestral().click(QStringLiteral("m_arq.m_imp"));
    ASSERT_EQ(test->prints().size(), 1);
    // With no rows the report still gives one page, with its headings and page number.
    EXPECT_EQ(test->prints().at(0).pages, 1);
    const QString text = printedText(test->prints().at(0));
    for (const QString &expected :
         {QStringLiteral("Universidade do Estado do Corvessa"), QStringLiteral("Davevadev Odezaro"),
          QStringLiteral("Consulta Inativos com Responsabilidade"), QStringLiteral("Responsável"),
          QStringLiteral("Unidade"), QStringLiteral("Responsabilidade"),
          QStringLiteral("Dat.Nomeação"), QStringLiteral("Inicio Inatividade"),
          QStringLiteral("Página 1 de 1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // Values that only a row could bring; finding one would mean that the active servant had
    // slipped into the print.
    for (const QString &absent : {QStringLiteral("CARLA DIAS"), QStringLiteral("00000030"),
                                  QStringLiteral("TITULAR"), QStringLiteral("Almoxarifado")})
        EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
}

}  // namespace
}  // namespace fv
