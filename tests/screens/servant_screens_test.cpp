// The screens that ask a registration number (the servant's forms, his responsibilities) and
// the list of who holds every responsibility now.
#include "screens/w_con_individual.h"
#include "screens/w_con_responsabilidade_responsavel.h"
#include "screens/w_con_responsavel_responsabilidade.h"

#include "platform/dataview/model/dataview.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

const QString kIndividual = QStringLiteral("w_con_individual");
const QString kHolder = QStringLiteral("w_con_responsabilidade_responsavel");
const QString kEveryResponsibility = QStringLiteral("w_con_responsavel_responsabilidade");

// 00001234: appointments A (2010, type 1, DRH, ended), B (2012, type 2, DRH, ended) and C (2015,
// type 1, DRH, in force), one commissioned position in force.
// 00000101: two commissioned positions in force, one appointment in force in DAF.
// 00000102: every appointment ended.
// 00000103: a substitute of type 2 in DRH, in force.
QStringList servants() {
    QStringList rows = kLookups;
    rows << Servant{.matr = "00001234", .name = "ANA MARIA SOUZA"}.sql()
         << Appointment{.matr = "00001234",
                        .appointed = "2010-03-01 00:00:00",
                        .discharged = "2011-12-31 00:00:00"}
                .sql()
         << Appointment{.matr = "00001234",
                        .appointed = "2012-05-02 00:00:00",
                        .discharged = "2014-06-30 00:00:00",
                        .type = 2}
                .sql()
         << Appointment{.matr = "00001234",
                        .appointed = "2015-07-01 00:00:00",
                        .process = "00123/QAVI/2015",
                        .tceProcess = "1234567890"}
                .sql()
         << CommissionedPosition{.matr = "00001234",
                                 .code = 1001,
                                 .description = "ASSESSOR I",
                                 .appointed = "2015-07-01 00:00:00"}
                .sql()
         << Servant{.matr = "00000101", .name = "BRUNO COSTA"}.sql()
         << Appointment{.matr = "00000101",
                        .appointed = "2019-02-01 00:00:00",
                        .unit = "030200000000"}
                .sql()
         << CommissionedPosition{.matr = "00000101",
                                 .code = 1003,
                                 .description = "DIRETOR DE DIVISAO",
                                 .appointed = "2018-01-02 00:00:00"}
                .sql()
         << CommissionedPosition{.matr = "00000101",
                                 .code = 1006,
                                 .description = "COORDENADOR DE AREA",
                                 .appointed = "2019-03-01 00:00:00"}
                .sql()
         << Servant{.matr = "00000102", .name = "CARLA NUNES", .position = nullptr}.sql()
         << Appointment{.matr = "00000102",
                        .appointed = "2008-01-01 00:00:00",
                        .discharged = "2009-01-01 00:00:00",
                        .type = 2,
                        .unit = "030200000000"}
                .sql()
         << Servant{.matr = "00000103", .name = "DANIEL ALVES"}.sql()
         << Appointment{.matr = "00000103",
                        .appointed = "2020-01-01 00:00:00",
                        .type = 2,
                        .profile = "S"}
                .sql();
    return rows;
}

class ServantScreens : public ScreenFixture {
  protected:
    void SetUp() override { load(servants()); }

    // Opens the screen with the prompt answered (a null text cancels).
    QuerySheet &openWith(const QString &className, const QString &typed) {
        test->script().prompts = {typed};
        return open<QuerySheet>(className);
    }
    // Asks again on the open sheet, as the host would: the result of ue_janela_selecao.
    long askAgain(QuerySheet &sheet, const QString &typed) {
        test->script().prompts = {typed};
        sheet.select();
        return result(QStringLiteral("ue_janela_selecao"));
    }

    // Writes to the fixture database behind the read-only connection.
    void execute(const QString &sql) {
        const QString error = db->write({sql});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
};

TEST_F(ServantScreens, TheTypedNumberIsPaddedToEightDigitsAndCompletesTheTitle) {
    const struct {
        const QString *screen;
        const char *caption;
    } screens[] = {{&kIndividual, "Relatório de Responsável - Matrícula: "},
                   {&kHolder, "Consulta de Responsabilidade por Responsável - Matricula: "}};
    for (const auto &s : screens) {
        SCOPED_TRACE(s.screen->toStdString());
        QuerySheet &sheet = openWith(*s.screen, QStringLiteral("1234"));
        EXPECT_EQ(sheet.is_titulo_janela_dados, QStringLiteral("00001234"));
        EXPECT_EQ(sheet.Title(), QString::fromUtf8(s.caption) + QStringLiteral("00001234"));
        EXPECT_EQ(sheet.dw_1->model().retrievalArguments(),
                  QList<Value>{Value::string(QStringLiteral("00001234"))});
        EXPECT_EQ(sheet.dw_1->RowCount(), 3);
        EXPECT_EQ(result(QStringLiteral("ue_recupera_dados")), 0);

        // Eight digits go unchanged; an empty entry is 00000000, which finds nothing: result 1
        // and no message.
        askAgain(sheet, QStringLiteral("00000101"));
        sheet.TriggerEvent(SheetEvent::ue_recupera_dados);
        EXPECT_EQ(sheet.dw_1->model().retrievalArguments(),
                  QList<Value>{Value::string(QStringLiteral("00000101"))});
        EXPECT_EQ(askAgain(sheet, QStringLiteral("")), 0);
        EXPECT_EQ(sheet.TriggerEvent(SheetEvent::ue_recupera_dados), 1);
        EXPECT_EQ(sheet.dw_1->model().retrievalArguments(),
                  QList<Value>{Value::string(QStringLiteral("00000000"))});
        EXPECT_EQ(sheet.dw_1->RowCount(), 0);

        // Cancelling returns 1 and keeps the previous number.
        EXPECT_EQ(askAgain(sheet, QString()), 1);
        EXPECT_EQ(sheet.is_titulo_janela_dados, QStringLiteral("00000000"));
        EXPECT_TRUE(test->messageBoxes().isEmpty());
    }
    EXPECT_TRUE(test->runtimeErrors().isEmpty());
}

TEST_F(ServantScreens, ACancelledPromptAtOpeningRetrievesNothing) {
    for (const QString *screen : {&kIndividual, &kHolder}) {
        QuerySheet &sheet = openWith(*screen, QString());
        EXPECT_FALSE(sheet.ib_dados_ok);
        EXPECT_EQ(result(QStringLiteral("ue_janela_selecao")), 1);
        EXPECT_TRUE(sheet.dw_1->model().retrievalArguments().isEmpty());
        EXPECT_EQ(sheet.dw_1->RowCount(), 0);
    }
}

class IndividualScreen : public ServantScreens {
  protected:
    // The marks of the form (the same on every page), as "S N I" texts.
    static QString marks(w_con_individual &screen) {
        QStringList texts;
        for (const char *mark : {"t_msg_irpf_s", "t_msg_irpf_n", "t_msg_irpf_i"})
            texts.append(
                QStringLiteral("[%1]").arg(QString(screen.dw_1->Object(QLatin1String(mark)).Text)));
        return texts.join(QLatin1Char(' '));
    }

    w_con_individual &individual(const QString &typed) {
        return static_cast<w_con_individual &>(openWith(kIndividual, typed));
    }
};

TEST_F(IndividualScreen, OnePagePerAppointmentEachWithTheSameMark) {
    w_con_individual &sheet = individual(QStringLiteral("1234"));
    // 00001234 holds a position and has no IRPF history: not delivered.
    std::size_t pages = 0;
    const QStringList texts = printedTexts(*sheet.dw_1, &pages);
    EXPECT_EQ(pages, 3u);
    EXPECT_EQ(texts.count(QStringLiteral("X")), 3);
    EXPECT_EQ(marks(sheet), QStringLiteral("[] [X] []"));
    for (const char *page : {"1 de 3", "2 de 3", "3 de 3"})
        EXPECT_TRUE(texts.contains(QLatin1String(page))) << page;
    EXPECT_TRUE(texts.contains(QStringLiteral("Cadastro do Responsável ")));
    EXPECT_TRUE(sheet.dw_1->model().redraw());
    EXPECT_EQ(result(QStringLiteral("ue_recupera_dados")), 0);
}

TEST_F(IndividualScreen, TheMarkMovesWithTheStatusAndAnUnknownStatusLeavesNoMark) {
    w_con_individual &sheet = individual(QStringLiteral("1234"));
    EXPECT_EQ(marks(sheet), QStringLiteral("[] [X] []"));

    // 00000101 delivered his latest declaration: the X moves to the first statement.
    execute(irpfYear("00000101", 2023, "S"));
    askAgain(sheet, QStringLiteral("101"));
    EXPECT_EQ(sheet.TriggerEvent(SheetEvent::ue_recupera_dados), 0);
    EXPECT_EQ(marks(sheet), QStringLiteral("[X] [] []"));

    // The IRPF history cannot be read: no status. The new servant's form is shown without any
    // statement marked (never the previous servant's mark), the event ends with 1 and the
    // status bar says why.
    execute(QStringLiteral("DROP TABLE VW_HISTORICO_IRPF"));
    askAgain(sheet, QStringLiteral("1234"));
    sheet.dw_1->SetRedraw(false);
    EXPECT_EQ(sheet.TriggerEvent(SheetEvent::ue_recupera_dados), 1);
    EXPECT_EQ(sheet.dw_1->RowCount(), 3);
    EXPECT_EQ(marks(sheet), QStringLiteral("[] [] []"));
    EXPECT_FALSE(sheet.dw_1->model().redraw());
    EXPECT_TRUE(test->messageBoxes().isEmpty());
    ASSERT_EQ(test->dbErrors().size(), 1);
    EXPECT_EQ(test->dbErrors().at(0).where, QStringLiteral("u_irpf.uf_verifica_cargo_e_irpf_n"));
    const QList<StatusEntry> status = test->host().record().entries<StatusEntry>();
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.at(0).text,
              QStringLiteral("Matrícula 00001234: a situação do IRPF não pôde ser obtida; "
                             "nenhuma declaração foi marcada no formulário."));
}

TEST_F(IndividualScreen, EachPageNamesItsOwnCommissionedPosition) {
    w_con_individual &sheet = individual(QStringLiteral("101"));
    ASSERT_EQ(sheet.dw_1->RowCount(), 2);
    QStringList named;
    for (long row = 1; row <= 2; ++row) {
        const qint64 code =
            sheet.dw_1->model().getItemNumber(row, QStringLiteral("vw_cargccfg_dsc_cargo_cc_fg"));
        named.append(
            QString::number(code) + QLatin1Char(' ') +
            sheet.dw_1->model().displayText(row, QStringLiteral("vw_cargccfg_dsc_cargo_cc_fg")));
    }
    named.sort();
    EXPECT_EQ(named, (QStringList{QStringLiteral("1003 DIRETOR DE DIVISAO"),
                                  QStringLiteral("1006 COORDENADOR DE AREA")}));
    // The screen binds and fills the position's lookup itself; the unit of assignment has no
    // drop-down on the form, so its child stays unbound.
    EXPECT_FALSE(sheet.idwc_children.child(QStringLiteral("idwc_cod_org"))->isValid());
    EXPECT_TRUE(sheet.idwc_children.child(QStringLiteral("idwc_cod_cargo"))->isValid());
    EXPECT_TRUE(sheet.idwc_children.child(QStringLiteral("idwc_cod_ccfg"))->isValid());
    EXPECT_EQ(sheet.dw_1->model().displayText(1, QStringLiteral("vw_servd_cod_cargo")),
              QStringLiteral("ANALISTA UNIVERSITARIO"));
}

TEST_F(ServantScreens, TheHoldersListIsNewestFirstUnderItsHeading) {
    QuerySheet &sheet = openWith(kHolder, QStringLiteral("1234"));
    EXPECT_EQ(displayed(*sheet.dw_1, QStringLiteral("dat_nomea")),
              (QStringList{QStringLiteral("01/07/2015"), QStringLiteral("02/05/2012"),
                           QStringLiteral("01/03/2010")}));
    const QStringList texts = printedTexts(*sheet.dw_1);
    EXPECT_TRUE(texts.contains(QStringLiteral("00001234 - ANA MARIA SOUZA")));
    // The responsibility heads a block each time it recurs after another: ALMOXARIFADO twice.
    EXPECT_EQ(texts.count(QStringLiteral("ALMOXARIFADO")), 2);
    EXPECT_EQ(texts.count(QStringLiteral("TESOURARIA")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("Em gestão")), 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("E-26/008/00123/2015")));
    EXPECT_TRUE(texts.contains(QStringLiteral("123.456-7/89")));

    // A servant whose appointments all ended is listed with his discharge dates.
    askAgain(sheet, QStringLiteral("102"));
    EXPECT_EQ(sheet.TriggerEvent(SheetEvent::ue_recupera_dados), 0);
    EXPECT_EQ(displayed(*sheet.dw_1, QStringLiteral("dat_exonera")),
              QStringList{QStringLiteral("01/01/2009")});
    EXPECT_TRUE(printedTexts(*sheet.dw_1).contains(QStringLiteral("00000102 - CARLA NUNES")));
}

TEST_F(ServantScreens, EveryResponsibilityListsOnlyTheAppointmentsInForce) {
    QuerySheet &sheet = open<QuerySheet>(kEveryResponsibility);
    EXPECT_TRUE(test->prompts().isEmpty());
    EXPECT_TRUE(sheet.ib_dados_ok);
    EXPECT_EQ(sheet.Title(), QStringLiteral("Consulta de Responsáveis por Responsabilidade"));
    EXPECT_EQ(displayed(*sheet.dw_1, QStringLiteral("responsabilidade_num_matr_servidor")),
              (QStringList{QStringLiteral("00001234"), QStringLiteral("00000101"),
                           QStringLiteral("00000103")}));
    const QStringList texts = printedTexts(*sheet.dw_1);
    EXPECT_TRUE(texts.contains(QStringLiteral("DRH - DEPARTAMENTO DE RECURSOS HUMANOS")));
    EXPECT_TRUE(texts.contains(QStringLiteral("substituto")));
    EXPECT_FALSE(texts.contains(QStringLiteral("CARLA NUNES")));

    // The values of ii_empcod and ii_etbcod select nothing; an appointment discharged today is
    // gone at the next retrieval.
    sheet.ii_empcod = 7;
    sheet.ii_etbcod = -3;
    execute(
        QStringLiteral("UPDATE RESPONSABILIDADE SET DAT_EXONERA = '2024-06-14 00:00:00' "
                       "WHERE NUM_MATR_SERVIDOR = '00000103'"));
    EXPECT_EQ(sheet.TriggerEvent(SheetEvent::ue_recupera_dados), 0);
    EXPECT_EQ(displayed(*sheet.dw_1, QStringLiteral("responsabilidade_num_matr_servidor")),
              (QStringList{QStringLiteral("00001234"), QStringLiteral("00000101")}));

    // Without data to show nothing is retrieved and no result is set; with it, nothing in force
    // anywhere gives result 1 and no message.
    execute(QStringLiteral("UPDATE RESPONSABILIDADE SET DAT_EXONERA = '2024-06-14 00:00:00'"));
    sheet.ib_dados_ok = false;
    EXPECT_EQ(sheet.TriggerEvent(SheetEvent::ue_recupera_dados), 0);
    EXPECT_EQ(sheet.dw_1->RowCount(), 2);
    sheet.ib_dados_ok = true;
    EXPECT_EQ(sheet.TriggerEvent(SheetEvent::ue_recupera_dados), 1);
    EXPECT_EQ(sheet.dw_1->RowCount(), 0);
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

}  // namespace
}  // namespace fv
