/*
 * Tests the selection dialog for responsibility type, unit, profile and date against a small
 * SQLite database with two types and two units. An s_parms record goes in to preset the fields,
 * and another comes out through returned() with the choices or the cancelled mark. Most tests work
 * on the widgets directly and call accept() or reject() without running the dialog; one opens it
 * by name through DesktopHost to cover the whole round trip.
 */
#include "platform/host/desktop/w_sel_esp_con_responsab_dialog.h"

#include "desktop/qt_application.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/testing/sqlite_fixture.h"
#include "views/shipped_views.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace fv {
namespace {

// Passed to the dialog as its current date, so the default date can be checked without depending
// on the clock.
const QDate kToday(2024, 6, 14);

class SelEspConResponsabDialogTest : public ::testing::Test {
  protected:
    // The views are loaded before any dialog is built, since each dialog gets them through its
    // DialogEnvironment. A failure in either step stops the test here with the reason.
    void SetUp() override {
        QString error;
        ASSERT_TRUE(loadShippedViews(views, &error)) << error.toStdString();
        db = std::make_unique<SqliteFixture>(QStringList{
            QStringLiteral("INSERT INTO TIPO_RESPONSABILIDADE VALUES (2, 'TESOURARIA'), "
                           "(1, 'ALMOXARIFADO')"),
            QStringLiteral("INSERT INTO ORGAO VALUES ('010200000000', 'DAF', 'ADMINISTRAÇÃO', "
                           "'DAF - Departamento de Administração', ''), ('030100000000', "
                           "'DRH', 'RECURSOS HUMANOS', 'DRH - Recursos Humanos', '')"),
        });
        ASSERT_TRUE(db->error().isEmpty()) << db->error().toStdString();
    }

    // Builds a dialog on the fixture's database without showing it. With no argument it gets an
    // empty record, as on a first opening.
    std::unique_ptr<w_sel_esp_con_responsab_dialog> dialog(const s_parms &parm = {}) {
        return std::make_unique<w_sel_esp_con_responsab_dialog>(
            parm, DialogEnvironment{views, db->sqlca(), kToday});
    }

    static QStringList unitTexts(const QListWidget &list) {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out.append(list.item(i)->text());
        return out;
    }

    // Fills in everything but the date. unitRow counts rows as displayed, so with the fixture's
    // units 0 is DAF and 1 is DRH. A type that is not in the box would make findText() return -1
    // and clear the choice.
    static void choose(w_sel_esp_con_responsab_dialog &d, const QString &type, int unitRow,
                       QRadioButton *profile) {
        d.typeBox()->setCurrentIndex(d.typeBox()->findText(type));
        d.unitList()->setCurrentRow(unitRow);
        profile->setChecked(true);
    }

    ViewRegistry views;
    std::unique_ptr<SqliteFixture> db;
};

TEST_F(SelEspConResponsabDialogTest, OffersTheLookupsAndStartsFromTheRecordPassed) {
    s_parms previous;
    // The record's slots as the dialog uses them: long_arg[1] is the type's code, string_arg[1]
    // the unit's code, string_arg[2] the profile and datetime_arg[1] the date. Code 2 must
    // therefore show as TESOURARIA, 030100000000 as the DRH unit and S as substituto.
    previous.long_arg[1] = 2;
    previous.string_arg[1] = QStringLiteral("030100000000");
    previous.string_arg[2] = QStringLiteral("S");
    previous.datetime_arg[1] = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    const auto d = dialog(previous);
    EXPECT_TRUE(d->lookupError().isEmpty());
    EXPECT_EQ(d->typeBox()->count(), 2);
    EXPECT_EQ(d->typeBox()->currentText(), QStringLiteral("TESOURARIA"));
    EXPECT_EQ(unitTexts(*d->unitList()),
              (QStringList{QStringLiteral("DAF - Departamento de Administração"),
                           QStringLiteral("DRH - Recursos Humanos")}));
    ASSERT_TRUE(d->unitList()->currentItem());
    EXPECT_EQ(d->unitList()->currentItem()->text(), QStringLiteral("DRH - Recursos Humanos"));
    EXPECT_TRUE(d->substituto()->isChecked());
    EXPECT_FALSE(d->titular()->isChecked());
    EXPECT_EQ(d->dateEdit()->date(), QDate(2020, 1, 1));

    // An empty record must leave type, unit and profile unchosen, so that the user has to pick
    // them; -1 is Qt's index for no selection. Only the date has a default.
    const auto first = dialog();
    EXPECT_EQ(first->typeBox()->currentIndex(), -1);
    EXPECT_FALSE(first->unitList()->currentItem());
    EXPECT_FALSE(first->titular()->isChecked() || first->substituto()->isChecked());
    EXPECT_EQ(first->dateEdit()->date(), kToday);
}

TEST_F(SelEspConResponsabDialogTest, TheSearchNarrowsTheUnitsAndKeepsTheChosenOne) {
    const auto d = dialog();
    d->unitList()->setCurrentRow(1);
    // Matches "Recursos Humanos" despite the capital, and the second search finds "Administração"
    // without its accents. The chosen DRH unit stays current while it is listed, and the choice is
    // dropped once the filter removes it.
    d->unitSearch()->setText(QStringLiteral("humanos"));
    EXPECT_EQ(unitTexts(*d->unitList()), QStringList{QStringLiteral("DRH - Recursos Humanos")});
    ASSERT_TRUE(d->unitList()->currentItem());
    d->unitSearch()->setText(QStringLiteral("administracao"));
    EXPECT_EQ(unitTexts(*d->unitList()),
              QStringList{QStringLiteral("DAF - Departamento de Administração")});
    EXPECT_FALSE(d->unitList()->currentItem());
}

TEST_F(SelEspConResponsabDialogTest, UnitNamesAreShownWhole) {
    SqliteFixture named(QStringList{QStringLiteral(
        "INSERT INTO ORGAO VALUES ('030200000000', 'DAA', 'ADMINISTRAÇÃO ACADÊMICA', 'DAA - "
        "DEPARTAMENTO DE ADMINISTRAÇÃO ACADÊMICA E REGISTRO GERAL', ''), ('030100000000', "
        "'DRH', 'RECURSOS HUMANOS', 'DRH - DEPARTAMENTO DE RECURSOS HUMANOS', '')")});
    ASSERT_TRUE(named.error().isEmpty()) << named.error().toStdString();
    w_sel_esp_con_responsab_dialog d(s_parms{}, DialogEnvironment{views, named.sqlca(), kToday});
    // The dialog must be shown so that its layout gives the list its real width.
    d.show();
    const QListWidget &units = *d.unitList();
    ASSERT_EQ(units.count(), 2);
    for (int i = 0; i < units.count(); ++i) {
        const QListWidgetItem &item = *units.item(i);
        // The item's left edge plus the width of its text must not pass the viewport's right edge:
        // a text of 380 pixels starting at 4 ends at 384 and fits in 400, but not in 380.
        EXPECT_LE(
            units.visualItemRect(&item).left() + units.fontMetrics().horizontalAdvance(item.text()),
            units.viewport()->width())
            << item.text().toStdString();
    }
}

// Type and unit are set and the profile is left out, so the message has to name the profile.
// accept() returns once the message box is answered, and the result must not have become Accepted.
TEST_F(SelEspConResponsabDialogTest, OkWithAFieldMissingSaysWhichAndStaysOpen) {
    const auto d = dialog();
    d->typeBox()->setCurrentIndex(0);
    d->unitList()->setCurrentRow(0);
    QString said;
    ModalAnswers answers({[&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_TRUE(box);
        said = box->text();
        box->accept();
    }});
    d->accept();
    EXPECT_EQ(answers.pending(), 0);
    EXPECT_EQ(said, QStringLiteral("Escolha o perfil: titular ou substituto."));
    EXPECT_NE(d->result(), QDialog::Accepted);
}

TEST_F(SelEspConResponsabDialogTest, ReturnsTheChoicesOrTheCancelledRecord) {
    const auto d = dialog();
    // Traced through to the record: ALMOXARIFADO gives code 1, row 0 gives unit 010200000000, and
    // titular gives T. The date comes back as midnight UTC, the same form in which it is passed
    // in.
    choose(*d, QStringLiteral("ALMOXARIFADO"), 0, d->titular());
    d->dateEdit()->setDate(QDate(2019, 12, 31));
    d->accept();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    const std::optional<s_parms> confirmed = d->returned();
    ASSERT_TRUE(confirmed);
    EXPECT_FALSE(confirmed->cancelado);
    EXPECT_EQ(static_cast<qint32>(confirmed->long_arg[1]), 1);
    EXPECT_EQ(confirmed->string_arg[1], QStringLiteral("010200000000"));
    EXPECT_EQ(confirmed->string_arg[2], QStringLiteral("T"));
    EXPECT_EQ(confirmed->datetime_arg[1], QDateTime(QDate(2019, 12, 31), QTime(0, 0), Qt::UTC));

    const auto cancelled = dialog();
    cancelled->reject();
    // Cancelling still returns a record, with cancelado set, so a caller tells the two outcomes
    // apart by that field and not by an empty optional.
    ASSERT_TRUE(cancelled->returned());
    EXPECT_TRUE(cancelled->returned()->cancelado);
}

// Covers the way through the host: the dialog is found by a name without the _dialog suffix of its
// class, and its record arrives in the message's PowerObjectParm. OpenWithParm() blocks until the
// dialog closes, so the answering step is set up first.
TEST_F(SelEspConResponsabDialogTest, TheDesktopHostOpensItByName) {
    DesktopHost host(views, db->sqlca(), HostSettings{}, shippedResponseDialogs());
    ModalAnswers answers({[&](QWidget *w) {
        auto *shown = qobject_cast<w_sel_esp_con_responsab_dialog *>(w);
        ASSERT_TRUE(shown);
        choose(*shown, QStringLiteral("TESOURARIA"), 1, shown->substituto());
        shown->accept();
    }});
    MessageObject message;
    host.OpenWithParm(QStringLiteral("w_sel_esp_con_responsab"), s_parms{}, message);
    EXPECT_EQ(answers.pending(), 0);
    ASSERT_TRUE(message.PowerObjectParm.isValid());
    const s_parms returned = message.PowerObjectParm.get();
    EXPECT_EQ(static_cast<qint32>(returned.long_arg[1]), 2);
    EXPECT_EQ(returned.string_arg[1], QStringLiteral("030100000000"));
    EXPECT_EQ(returned.string_arg[2], QStringLiteral("S"));
}

TEST_F(SelEspConResponsabDialogTest, LookupsThatCannotBeReadAreShownAndTheListsStayEmpty) {
    // Disconnected before the dialog is built, because the lookups are read during construction.
    // The failure must show up in lookupError(), with both lists left empty.
    db->sqlca().disconnect();
    const auto d = dialog();
    EXPECT_FALSE(d->lookupError().isEmpty());
    EXPECT_EQ(d->typeBox()->count(), 0);
    EXPECT_EQ(d->unitList()->count(), 0);
}

}  // namespace
}  // namespace fv
