/*
 * Tests the screen that lists the past holders of one responsibility in one unit, from the
 * selection dialog to the process window that a double click opens. Both windows are played by
 * scripted answers, which must be in place before the step that asks for them. The tests then read
 * the list, the highlighted row, the recorded dialogs with the values passed to them, and
 * istr_arg, the record the screen shares with the process window.
 */
#include "screens/w_con_historico_responsab.h"

#include "platform/dataview/model/dataview.h"
#include "platform/host/dialogs/selection_dialog_model.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

QString servant(const char *matr, const char *name) {
    return Servant{.matr = matr, .name = name}.sql();
}

// Type and unit keep their defaults, 1 and 030100000000, which the selections rely on. The
// designated initialisers must follow the order of the fields in Appointment.
QString appointment(const char *matr, const char *appointed, const char *discharged,
                    const char *process, const char *profile = "T") {
    return Appointment{.matr = matr,
                       .appointed = appointed,
                       .discharged = discharged,
                       .profile = profile,
                       .process = process}
        .sql();
}

// Type 1 in unit 030100000000 with the titular profile: four holders, latest discharge first.
QStringList history() {
    // 00004105 has profile "S", so she is missing from the "T" list and is the only row of an "S"
    // selection. The processes cover three cases: number/letters/year, plain digits without
    // slashes, and NULL.
    return kLookups +
           QStringList{
               servant("00004101", "ANA MORAES"),
               appointment("00004101", "2016-01-04 00:00:00", "2019-12-31 00:00:00",
                           "00123/QAVI/2015"),
               servant("00004102", "BRUNO LIMA"),
               appointment("00004102", "2012-03-01 00:00:00", "2015-12-31 00:00:00",
                           "00456/XYZW/2016"),
               servant("00004103", "CARLA NUNES"),
               appointment("00004103", "2008-01-02 00:00:00", "2011-12-31 00:00:00", "77772019"),
               servant("00004104", "DIEGO PAIVA"),
               appointment("00004104", "2005-05-05 00:00:00", "2007-12-31 00:00:00", nullptr),
               servant("00004105", "ELISA ROCHA"),
               appointment("00004105", "2020-01-02 00:00:00", nullptr, "00789/ABCD/2010", "S"),
           };
}

// Fills the record as the selection dialog would return it. The slots count from 1: the type in
// long_arg[1], the unit and the profile in string_arg[1] and string_arg[2].
s_parms selection(qint32 type, const char *unit, const char *profile) {
    s_parms parm;
    parm.long_arg[1] = type;
    parm.string_arg[1] = QLatin1String(unit);
    parm.string_arg[2] = QLatin1String(profile);
    return parm;
}

using Answer = HostScript::DialogAnswer;
// The registration, the scripted answer and the filter on recorded dialogs all use this name and
// have to agree.
const QString kProcessWindow = QStringLiteral("w_con_carga_atual_proc");

class HistoricoTest : public ScreenFixture {
  protected:
    // Registers the two windows the screen can open: its own selection dialog, taken from the
    // descriptor, and the process window, given by name alone.
    void SetUp() override {
        load(history(), HostSettings{},
             {selectionWindow(w_con_historico_responsab::descriptor().dialogs.at(0)),
              {kProcessWindow, {}}});
    }

    // The answer is scripted first because the screen asks for its selection while it opens. This
    // method hides the base template of the same name, hence the qualified call.
    w_con_historico_responsab &open(const s_parms &record) {
        test->script().dialogs[QStringLiteral("w_sel_esp_con_historico")] = {
            {Answer::Kind::Record, record}};
        return ScreenFixture::open<w_con_historico_responsab>(
            QStringLiteral("w_con_historico_responsab"));
    }

    // The location window answers Fechar (cancelado false) or is closed (cancelado true).
    void answerProcessWindow(bool cancelled) {
        // Both ways of closing return a record; only its cancelado field tells them apart.
        // Answer::Kind::Cancel is not used here.
        s_parms closed;
        closed.cancelado = cancelled;
        test->script().dialogs[kProcessWindow] = {{Answer::Kind::Record, closed}};
    }

    // Filters by window name, so that a selection dialog in the same record is not counted.
    QList<DialogEntry> processWindows() const {
        QList<DialogEntry> opened;
        for (const DialogEntry &entry : test->dialogs()) {
            if (entry.window == kProcessWindow)
                opened.append(entry);
        }
        return opened;
    }
};

TEST_F(HistoricoTest, ListsTheHistoryOfTheSelectionWithTheFirstRowHighlighted) {
    w_con_historico_responsab &screen = open(selection(1, "030100000000", "T"));
    EXPECT_EQ(screen.ii_cod_responsabilidade, 1);
    EXPECT_EQ(screen.is_cod_org, QStringLiteral("030100000000"));
    EXPECT_EQ(screen.is_tipo_perfil, QStringLiteral("T"));
    // The order follows the discharge dates, from 2019 down to 2007.
    EXPECT_EQ(displayed(*screen.dw_1, QStringLiteral("vw_servd_nom_resum_servidor")),
              (QStringList{QStringLiteral("ANA MORAES"), QStringLiteral("BRUNO LIMA"),
                           QStringLiteral("CARLA NUNES"), QStringLiteral("DIEGO PAIVA")}));
    // The stored value is 00123/QAVI/2015; the list shows it in another form.
    EXPECT_EQ(displayed(*screen.dw_1, QStringLiteral("num_proc")).first(),
              QStringLiteral("E-26/008/00123/2015"));
    EXPECT_EQ(selected(*screen.dw_1), QList<long>{1});
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

TEST_F(HistoricoTest, NothingFoundIsSaidUnderTheWindowTitle) {
    // No appointment in the fixture has type 2, so the retrieval comes back empty.
    w_con_historico_responsab &screen = open(selection(2, "030100000000", "T"));
    ASSERT_EQ(test->messageBoxes().size(), 1);
    EXPECT_EQ(test->messageBoxes().at(0).title, screen.Title());
    EXPECT_EQ(test->messageBoxes().at(0).text, QStringLiteral("Nenhum registro foi encontrado"));
    EXPECT_TRUE(selected(*screen.dw_1).isEmpty());
}

TEST_F(HistoricoTest, ACancelledSelectionKeepsTheCriteria) {
    w_con_historico_responsab &screen = open(selection(1, "030100000000", "S"));
    // Replaces the answer used at opening, so the next select() is cancelled. The criteria and the
    // one "S" row must then survive.
    test->script().dialogs[QStringLiteral("w_sel_esp_con_historico")] = {
        {Answer::Kind::Cancel, {}}};
    EXPECT_FALSE(screen.select());
    EXPECT_EQ(result(QStringLiteral("ue_janela_selecao")), 1);
    EXPECT_EQ(screen.is_tipo_perfil, QStringLiteral("S"));
    EXPECT_EQ(screen.dw_1->RowCount(), 1);
}

TEST_F(HistoricoTest, ADoubleClickMovesToTheRowAndOpensItsStoredProcess) {
    w_con_historico_responsab &screen = open(selection(1, "030100000000", "T"));
    // The screen fills only string_arg[1] for the process window; this marker shows that the rest
    // of istr_arg is passed along untouched.
    screen.istr_arg.string_arg[2] = QStringLiteral("kept");
    answerProcessWindow(false);
    EXPECT_EQ(screen.dw_1->fireDoubleClicked(0, 0, 2, QString()), 0);
    EXPECT_EQ(screen.dw_1->GetRow(), 2);
    EXPECT_EQ(selected(*screen.dw_1), QList<long>{2});

    const QList<DialogEntry> opened = processWindows();
    ASSERT_EQ(opened.size(), 1);
    // 00456/XYZW/2016, listed as E-26/007/00456/2016.
    const s_parms &passed = opened.at(0).passed;
    // The stored value is split at its slashes: the letters go to string_arg[1], the year to
    // integer_arg[1] and the number to long_arg[1], where 00456 loses its zeros and becomes 456.
    EXPECT_EQ(passed.string_arg[1], QStringLiteral("XYZW"));
    EXPECT_EQ(passed.string_arg[2], QStringLiteral("kept"));
    EXPECT_EQ(passed.integer_arg[1], 2016);
    EXPECT_EQ(passed.long_arg[1], 456);
    EXPECT_FALSE(screen.istr_arg.cancelado);
}

TEST_F(HistoricoTest, ADoubleClickOutsideTheRowsOpensTheCurrentRowsProcess) {
    w_con_historico_responsab &screen = open(selection(1, "030100000000", "T"));
    answerProcessWindow(true);
    // Row 0 means the click hit no row, so the current row, here the first, supplies
    // 00123/QAVI/2015. The cancelled answer makes the event return 1 and stays in istr_arg.
    EXPECT_EQ(screen.dw_1->fireDoubleClicked(0, 0, 0, QStringLiteral("header")), 1);
    const QList<DialogEntry> opened = processWindows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).passed.string_arg[1], QStringLiteral("QAVI"));
    EXPECT_EQ(opened.at(0).passed.integer_arg[1], 2015);
    EXPECT_EQ(opened.at(0).passed.long_arg[1], 123);
    EXPECT_TRUE(screen.istr_arg.cancelado);
    EXPECT_EQ(selected(*screen.dw_1), QList<long>{1});
}

TEST_F(HistoricoTest, AProcessThatCannotBeSplitOpensNothingAndSaysNothing) {
    w_con_historico_responsab &screen = open(selection(1, "030100000000", "T"));
    answerProcessWindow(false);
    for (const long row : {3L, 4L}) {  // 77772019, then NULL
        EXPECT_EQ(screen.dw_1->fireDoubleClicked(0, 0, row, QString()), 0) << row;
        // The highlight still moves to the clicked row, although no window follows.
        EXPECT_EQ(selected(*screen.dw_1), QList<long>{row});
    }
    EXPECT_TRUE(processWindows().isEmpty());
    EXPECT_TRUE(test->messageBoxes().isEmpty());
    // An upper bound of 0 means that no number was written: a failed split leaves long_arg empty.
    EXPECT_EQ(screen.istr_arg.long_arg.upperBound(), 0);
}

TEST_F(HistoricoTest, ADoubleClickOnAnEmptyListDoesNothing) {
    w_con_historico_responsab &screen = open(selection(2, "030100000000", "T"));
    // With no rows there is no current row to fall back on, so the event returns 0 and opens
    // nothing.
    EXPECT_EQ(screen.dw_1->fireDoubleClicked(0, 0, 0, QString()), 0);
    EXPECT_TRUE(processWindows().isEmpty());
}

}  // namespace
}  // namespace fv
