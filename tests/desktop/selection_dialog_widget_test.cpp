/*
 * Exercises the selection dialogs of the screens, each built from its spec, a starting record and
 * a lookup database and operated through its widgets. A test finds widgets by object name, sets
 * values, calls accept or reject and reads result() and returned(). Starting values go in and
 * chosen ones come out through the same numbered slots of s_parms, so a returned record can open
 * the dialog again. A refusal appears in a modal message box, so its answer must be queued before
 * accept is called. Tests that send keys or clicks first wait for the window to be active.
 */
#include "platform/host/desktop/selection_dialog_widget.h"
#include "platform/host/desktop/selection_field_editors.h"

#include "desktop/qt_application.h"
#include "platform/host/desktop/desktop_host.h"
#include "screens/screens.h"
#include "support/accessible_tree.h"
#include "support/date_entries.h"
#include "support/selection_lookups.h"
#include "support/shipped_views_fixture.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace fv {
namespace {

const QDate kToday(2024, 6, 14);

// Dates travel in the record as midnight UTC. QDateTime compares instants, so an expected value
// built in local time would differ on a machine whose zone is not UTC.
QDateTime midnight(QDate date) {
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

class SelectionDialogTest : public test::ShippedViewsFixture {
  protected:
    // Runs before each test, so the tests start from the same lookup rows: the three units and
    // three types that the expectations below count on. A test that needs other units builds its
    // own SqliteFixture.
    void SetUp() override { loadRows(test::selectionLookups()); }

    // The selection dialog a screen opens.
    static const SelectionDialogSpec &dialog(const char *screen) {
        return findScreen(QString::fromLatin1(screen))->dialogs.at(0);
    }

    std::unique_ptr<SelectionDialogWidget> open(const char *screen, const s_parms &parm = {}) {
        return std::make_unique<SelectionDialogWidget>(
            dialog(screen), parm, DialogEnvironment{views, db->sqlca(), kToday});
    }

    // Looks a widget up by type and object name. A missing one is recorded as a failure without
    // ending the test, as ASSERT cannot be used in a function that returns a value; the caller
    // then gets null.
    template <typename W>
    static W *child(const QWidget &dialog, const char *name) {
        W *found = dialog.findChild<W *>(QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no widget " << name;
        return found;
    }

    // The units listed, by acronym and name.
    static QStringList unitTexts(const QListWidget &list) {
        // Reads the name role and not the item text, because the text also carries the code and
        // the indent of the level.
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out.append(list.item(i)->data(UnitFieldEditor::kNameRole).toString());
        return out;
    }

    // What the user is told on OK, and whether the dialog stayed open.
    static QString refusalOnOk(SelectionDialogWidget &d) {
        // The answer has to be queued before accept, because the box is modal and holds accept up
        // until it is closed. pending() at 0 proves that a box did appear; without that check a
        // dialog refusing in silence would only give an empty string.
        QString said;
        ModalAnswers answers({[&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_TRUE(box);
            said = box->text();
            box->accept();
        }});
        d.accept();
        EXPECT_EQ(answers.pending(), 0);
        EXPECT_NE(d.result(), QDialog::Accepted);
        return said;
    }
};

TEST_F(SelectionDialogTest, OffersTheLookupsAndStartsFromTheRecordPassed) {
    // Slots of this dialog: long_arg[1] is the type, string_arg[1] the unit's code, string_arg[2]
    // the profile letter and datetime_arg[1] the date. Here 2 gives TESOURARIA, 030100000000 the
    // DRH unit, and S checks tipo_perfil_S.
    s_parms previous;
    previous.long_arg[1] = 2;
    previous.string_arg[1] = QStringLiteral("030100000000");
    previous.string_arg[2] = QStringLiteral("S");
    previous.datetime_arg[1] = midnight(QDate(2020, 1, 1));
    const auto d = open("w_con_responsabilidades", previous);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Consulta de Responsabilidade"));
    EXPECT_TRUE(d->lookupError().isEmpty());
    auto *type = child<QComboBox>(*d, "cod_respons");
    auto *units = child<QListWidget>(*d, "cod_org");
    ASSERT_TRUE(type && units);
    EXPECT_EQ(type->count(), 3);
    EXPECT_EQ(type->currentText(), QStringLiteral("TESOURARIA"));
    // The order is by code and not by acronym: 0102 comes before 02 and 03, although CTC would
    // precede DAF alphabetically. Tests that pick a row by number rely on it, row 2 being DRH.
    EXPECT_EQ(unitTexts(*units), (QStringList{QStringLiteral("DAF - Departamento de Administração"),
                                              QStringLiteral("CTC - Centro de Tecnologia"),
                                              QStringLiteral("DRH - Recursos Humanos")}));
    ASSERT_TRUE(units->currentItem());
    EXPECT_EQ(units->currentItem()->data(UnitFieldEditor::kNameRole).toString(),
              QStringLiteral("DRH - Recursos Humanos"));
    EXPECT_TRUE(child<QRadioButton>(*d, "tipo_perfil_S")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(*d, "tipo_perfil_T")->isChecked());
    EXPECT_EQ(child<QDateEdit>(*d, "data")->date(), QDate(2020, 1, 1));

    const auto first = open("w_con_responsabilidades");
    EXPECT_EQ(child<QComboBox>(*first, "cod_respons")->currentIndex(), -1);
    EXPECT_FALSE(child<QListWidget>(*first, "cod_org")->currentItem());
    EXPECT_EQ(child<QDateEdit>(*first, "data")->date(), kToday);
}

TEST_F(SelectionDialogTest, EachDialogShowsItsOwnFields) {
    const auto history = open("w_con_historico_responsab");
    EXPECT_EQ(history->windowTitle(), QStringLiteral("Consulta de Histórico de Responsabilidade"));
    EXPECT_TRUE(history->findChild<QComboBox *>(QStringLiteral("cod_respons")));
    EXPECT_TRUE(history->findChild<QListWidget *>(QStringLiteral("cod_org")));
    // findChild is called directly here because child() would record a failure for a widget whose
    // absence is expected.
    EXPECT_FALSE(history->findChild<QDateEdit *>());

    const auto units = open("w_con_responsab_agrupada");
    EXPECT_TRUE(units->findChild<QListWidget *>(QStringLiteral("cod_org")));
    EXPECT_FALSE(units->findChild<QComboBox *>());
    EXPECT_FALSE(units->findChild<QRadioButton *>());
    EXPECT_FALSE(units->findChild<QDateEdit *>());
}

TEST_F(SelectionDialogTest, TheSearchNarrowsTheUnitsAndKeepsTheChosenOne) {
    const auto d = open("w_con_responsab_agrupada");
    auto *units = child<QListWidget>(*d, "cod_org");
    auto *search = child<QLineEdit>(*d, "cod_org_busca");
    ASSERT_TRUE(units && search);
    // Row 2 is DRH. The search for humanos still matches it, so it stays current; the next search
    // filters it out and the choice is dropped rather than passed on to another row, which is why
    // OK then asks for a unit.
    units->setCurrentRow(2);
    search->setText(QStringLiteral("humanos"));
    EXPECT_EQ(unitTexts(*units), QStringList{QStringLiteral("DRH - Recursos Humanos")});
    ASSERT_TRUE(units->currentItem());
    // Typed without accents and in lower case, yet it matches Administração, so the search ignores
    // both accents and case.
    search->setText(QStringLiteral("administracao"));
    EXPECT_EQ(unitTexts(*units),
              QStringList{QStringLiteral("DAF - Departamento de Administração")});
    EXPECT_FALSE(units->currentItem());
    EXPECT_EQ(refusalOnOk(*d), QStringLiteral("Escolha a unidade."));
}

// Each unit shows its code and its level; the search finds a code, and Enter takes the one unit
// found.
TEST_F(SelectionDialogTest, AUnitIsFoundByItsCodeAndTakenOnEnter) {
    const auto d = open("w_con_responsab_agrupada");
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    auto *units = child<QListWidget>(*d, "cod_org");
    auto *search = child<QLineEdit>(*d, "cod_org_busca");
    ASSERT_TRUE(units && search);
    QStringList shown;
    // Each text is the code, then two spaces and three more for each level below the top, then the
    // name. 020000000000 has one pair of digits in use and gets two spaces; 010200000000 has two
    // and gets five, though no row for 010000000000 is listed.
    for (int i = 0; i < units->count(); ++i)
        shown.append(units->item(i)->text());
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("010200000000     DAF - Departamento de Administração"),
                           QStringLiteral("020000000000  CTC - Centro de Tecnologia"),
                           QStringLiteral("030100000000     DRH - Recursos Humanos")}));

    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("030100000000"));
    EXPECT_EQ(unitTexts(*units), QStringList{QStringLiteral("DRH - Recursos Humanos")});
    // Narrowing the list to one unit does not choose it: there is still no current item. It is
    // Enter that takes the single match and accepts the dialog, in one key press.
    EXPECT_FALSE(units->currentItem());
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->returned()->string_arg.values(), QList<QString>{QStringLiteral("030100000000")});
}

// Each unit under the one above it in its code, whatever their acronyms, in every dialog that
// offers units; a search keeps that order.
TEST_F(SelectionDialogTest, TheUnitsAreListedAsTheirTree) {
    // The rows are inserted out of order, and by acronym ARQ would come first. By code it comes
    // last, under DRH, since 030101000000 extends 030100000000 by one more pair of digits.
    SqliteFixture tree(QStringList{QStringLiteral(
        "INSERT INTO ORGAO VALUES ('030101000000', 'ARQ', 'ARQUIVO', 'ARQ - Arquivo', ''), "
        "('030000000000', 'PR', 'PRÓ-REITORIA', 'PR - Pró-Reitoria', ''), ('030100000000', "
        "'DRH', 'RECURSOS HUMANOS', 'DRH - Recursos Humanos', ''), ('010000000000', 'REIT', "
        "'REITORIA', 'REIT - Reitoria', '')")});
    ASSERT_TRUE(tree.error().isEmpty()) << tree.error().toStdString();
    for (const char *screen : {"w_con_responsab_agrupada", "w_con_historico_responsab"}) {
        SelectionDialogWidget d(dialog(screen), s_parms{},
                                DialogEnvironment{views, tree.sqlca(), kToday});
        auto *units = child<QListWidget>(d, "cod_org");
        ASSERT_TRUE(units);
        QStringList shown;
        for (int i = 0; i < units->count(); ++i)
            shown.append(units->item(i)->text());
        EXPECT_EQ(shown, (QStringList{QStringLiteral("010000000000  REIT - Reitoria"),
                                      QStringLiteral("030000000000  PR - Pró-Reitoria"),
                                      QStringLiteral("030100000000     DRH - Recursos Humanos"),
                                      QStringLiteral("030101000000        ARQ - Arquivo")}))
            << screen;
        child<QLineEdit>(d, "cod_org_busca")->setText(QStringLiteral("re"));
        EXPECT_EQ(unitTexts(*units), (QStringList{QStringLiteral("REIT - Reitoria"),
                                                  QStringLiteral("PR - Pró-Reitoria"),
                                                  QStringLiteral("DRH - Recursos Humanos")}))
            << screen;
    }
}

TEST_F(SelectionDialogTest, UnitNamesAreShownWhole) {
    SqliteFixture named(QStringList{QStringLiteral(
        "INSERT INTO ORGAO VALUES ('030200000000', 'DAA', 'ADMINISTRAÇÃO ACADÊMICA', 'DAA - "
        "DEPARTAMENTO DE ADMINISTRAÇÃO ACADÊMICA E REGISTRO GERAL', ''), ('030100000000', "
        "'DRH', 'RECURSOS HUMANOS', 'DRH - DEPARTAMENTO DE RECURSOS HUMANOS', '')")});
    ASSERT_TRUE(named.error().isEmpty()) << named.error().toStdString();
    SelectionDialogWidget d(dialog("w_con_responsab_agrupada"), s_parms{},
                            DialogEnvironment{views, named.sqlca(), kToday});
    d.show();
    const QListWidget &units = *child<QListWidget>(d, "cod_org");
    ASSERT_EQ(units.count(), 2);
    for (int i = 0; i < units.count(); ++i) {
        const QListWidgetItem &item = *units.item(i);
        // The row's left edge plus the full width of its text must fit in the viewport, so neither
        // an ellipsis nor sideways scrolling is needed. The text measured includes the code and
        // the indent.
        EXPECT_LE(
            units.visualItemRect(&item).left() + units.fontMetrics().horizontalAdvance(item.text()),
            units.viewport()->width())
            << item.text().toStdString();
    }
}

TEST_F(SelectionDialogTest, OkWithAFieldMissingSaysWhichAndStaysOpen) {
    const auto d = open("w_con_historico_responsab");
    // Type and unit are filled in, so the profile is the one field missing. The focus is put on
    // the type to show that the refusal itself moves it.
    child<QComboBox>(*d, "cod_respons")->setCurrentIndex(0);
    child<QListWidget>(*d, "cod_org")->setCurrentRow(0);
    child<QComboBox>(*d, "cod_respons")->setFocus();
    EXPECT_EQ(refusalOnOk(*d), QStringLiteral("Escolha o perfil: titular ou substituto."));
    // focusWidget() gives the child that would hold the keyboard if the window were active, so
    // this works with a dialog that was not shown; hasFocus() would be false.
    ASSERT_NE(d->focusWidget(), nullptr);
    EXPECT_EQ(d->focusWidget()->objectName(), QStringLiteral("tipo_perfil_T"));  // the wrong one
}

TEST_F(SelectionDialogTest, EveryFieldIsNamedAfterItsLabel) {
    for (const char *screen : {"w_con_historico_responsab", "w_con_responsabilidades",
                               "w_con_tipo_responsab", "w_con_responsab_agrupada"}) {
        const auto d = open(screen);
        d->show();
        EXPECT_EQ(test::unnamedInputs(*d), QStringList()) << screen;
        EXPECT_EQ(test::unlabelledBoxes(*d), QStringList()) << screen;
    }
    const auto history = open("w_con_historico_responsab");
    history->show();
    // The accessible name is the bare label; the label tied to the widget, checked below, is the
    // same text with a colon. The search box adds what it searches by, so it can be told from the
    // list.
    EXPECT_EQ(test::accessibleName(child<QComboBox>(*history, "cod_respons")), TypeField::kLabel);
    EXPECT_EQ(test::accessibleName(child<QListWidget>(*history, "cod_org")), UnitField::kLabel);
    EXPECT_EQ(test::accessibleName(child<QLineEdit>(*history, "cod_org_busca")),
              UnitField::kLabel + QStringLiteral(": procurar por código, sigla ou nome"));
    EXPECT_EQ(test::accessibleName(child<QRadioButton>(*history, "tipo_perfil_T")),
              QStringLiteral("Titular"));
    // The labels tied to the inputs, which a screen reader says before what they hold.
    EXPECT_EQ(test::labelOf(child<QComboBox>(*history, "cod_respons")), TypeField::kLabel + u':');
    EXPECT_EQ(test::labelOf(child<QRadioButton>(*history, "tipo_perfil_T")),
              ProfileField::kLabel + u':');
    const auto period = open("w_con_tipo_responsab");
    period->show();
    auto *start = child<QDateEdit>(*period, "data_ini");
    ASSERT_TRUE(start);
    EXPECT_FALSE(test::accessibleName(start).isEmpty());
    EXPECT_EQ(test::labelOf(start), test::accessibleName(start) + u':');
}

TEST_F(SelectionDialogTest, ARefusalIsToldOnTheFieldItRefuses) {
    const auto d = open("w_con_historico_responsab");
    child<QComboBox>(*d, "cod_respons")->setCurrentIndex(0);
    child<QListWidget>(*d, "cod_org")->setCurrentRow(0);
    const QString refusal = refusalOnOk(*d);
    auto *titular = child<QRadioButton>(*d, "tipo_perfil_T");
    EXPECT_EQ(titular->accessibleDescription(), refusal);
    EXPECT_EQ(d->focusWidget(), titular);
    // Told again after another refusal, only on the field refused then.
    child<QRadioButton>(*d, "tipo_perfil_S")->setChecked(true);
    // With the profile now given and the type cleared, the refusal moves to the type. The old
    // description has to go from the radio button, or a screen reader would go on announcing a
    // problem already solved.
    child<QComboBox>(*d, "cod_respons")->setCurrentIndex(-1);
    EXPECT_EQ(refusalOnOk(*d), QStringLiteral("Escolha o tipo de responsabilidade."));
    EXPECT_TRUE(titular->accessibleDescription().isEmpty());
    EXPECT_EQ(child<QComboBox>(*d, "cod_respons")->accessibleDescription(),
              QStringLiteral("Escolha o tipo de responsabilidade."));
}

TEST_F(SelectionDialogTest, ThePeriodDialogTakesAnEndDateOrNone) {
    const auto d = open("w_con_tipo_responsab");
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Consulta de Tipo de Responsabilidade"));
    child<QComboBox>(*d, "cod_respons")->setCurrentIndex(0);
    child<QDateEdit>(*d, "data_ini")->setDate(QDate(2010, 1, 1));
    child<QRadioButton>(*d, "tipo_perfil_T")->setChecked(true);
    auto *none = child<QCheckBox>(*d, "data_fim_nenhuma");
    auto *end = child<QDateEdit>(*d, "data_fim");
    ASSERT_TRUE(none && end);
    EXPECT_TRUE(none->isChecked());  // a first selection lists the appointments in force
    EXPECT_FALSE(end->isEnabled());

    none->setChecked(false);
    EXPECT_TRUE(end->isEnabled());
    end->setDate(QDate(2009, 12, 31));
    EXPECT_EQ(refusalOnOk(*d),
              QStringLiteral("A data final (31/12/2009) é anterior à data inicial (01/01/2010)."));
    ASSERT_NE(d->focusWidget(), nullptr);
    EXPECT_EQ(d->focusWidget()->objectName(), QStringLiteral("data_fim"));
    end->setDate(QDate(2020, 6, 30));
    d->accept();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    // In this dialog the start is datetime_arg[1], the end datetime_arg[2] and the profile
    // string_arg[4], not string_arg[2] as in w_con_responsabilidades.
    const s_parms closed = *d->returned();
    EXPECT_FALSE(closed.cancelado);
    EXPECT_EQ(static_cast<qint32>(closed.long_arg[1]), 1);
    EXPECT_EQ(closed.datetime_arg.values(),
              (QList<QDateTime>{midnight(QDate(2010, 1, 1)), midnight(QDate(2020, 6, 30))}));
    EXPECT_EQ(closed.string_arg[4], QStringLiteral("T"));

    // Opened again with that record, it shows the period; "no end date" gives a null one.
    const auto again = open("w_con_tipo_responsab", closed);
    EXPECT_FALSE(child<QCheckBox>(*again, "data_fim_nenhuma")->isChecked());
    EXPECT_EQ(child<QDateEdit>(*again, "data_fim")->date(), QDate(2020, 6, 30));
    // Ticking the box leaves slot 2 holding an invalid QDateTime while slot 1 keeps the start, so
    // whoever reads the record has to test isValid() on the end date.
    child<QCheckBox>(*again, "data_fim_nenhuma")->setChecked(true);
    again->accept();
    ASSERT_EQ(again->result(), QDialog::Accepted);
    EXPECT_FALSE(again->returned()->datetime_arg.get(2).isValid());
    EXPECT_EQ(again->returned()->datetime_arg[1], midnight(QDate(2010, 1, 1)));
}

TEST_F(SelectionDialogTest, ADateTakesTypedDigitsWhereverTheFirstClickLands) {
    const auto d = open("w_con_responsabilidades");
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    auto *date = child<QDateEdit>(*d, "data");
    ASSERT_NE(date, nullptr);
    auto *text = date->findChild<QLineEdit *>();
    ASSERT_NE(text, nullptr);
    // The clicks land at x 3, on the day, and 4 pixels from the right edge, past the day and
    // month. In both cases the eight digits have to fill day, month and year from the start, so
    // 01012020 gives 1 January 2020.
    const QPoint year(text->width() - 4, text->height() / 2);
    for (const QPoint at : {QPoint(3, text->height() / 2), year}) {
        date->setDate(QDate(2024, 5, 17));
        d->setFocus();  // the date field comes in without the focus
        QTest::mouseClick(text, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        QTest::keyClicks(date, QStringLiteral("01012020"));
        EXPECT_EQ(date->date(), QDate(2020, 1, 1)) << "clicked at x " << at.x();
    }
    // Coming in by the keyboard.
    date->setDate(QDate(2024, 5, 17));
    d->setFocus();
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(date, QStringLiteral("31122019"));
    EXPECT_EQ(date->date(), QDate(2019, 12, 31));
}

// A day the month does not have is refused with a word and the focus on the date, not moved
// to the month's last day.
TEST_F(SelectionDialogTest, AnImpossibleDateIsRefusedWithTheFocusOnIt) {
    s_parms previous;
    previous.long_arg[1] = 2;
    previous.string_arg[1] = QStringLiteral("030100000000");
    previous.string_arg[2] = QStringLiteral("S");
    const auto d = open("w_con_responsabilidades", previous);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    auto *date = child<QDateEdit>(*d, "data");
    ASSERT_NE(date, nullptr);
    date->setDate(QDate(2020, 1, 15));
    date->setFocus(Qt::TabFocusReason);
    // 2020 is a leap year, so a clamp would have given 29/02/2020. The digits typed have to
    // survive the change of focus, since the refusal quotes 31/02/2020 as entered.
    QTest::keyClicks(date, QStringLiteral("31022020"));
    child<QComboBox>(*d, "cod_respons")->setFocus();  // on to OK
    EXPECT_EQ(refusalOnOk(*d), QStringLiteral("A data 31/02/2020 não existe."));
    // The keyboard may belong to the date edit or to the line edit inside it, so either is
    // accepted.
    EXPECT_TRUE(d->focusWidget() == date || date->isAncestorOf(d->focusWidget()));

    d->activateWindow();  // the box gone, the dialog has the keyboard again, on the date
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    ASSERT_TRUE(date->hasFocus());
    QTest::keyClicks(date, QStringLiteral("28022020"));
    d->accept();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->returned()->datetime_arg[1], midnight(QDate(2020, 2, 28)));
}

// The dates of the shared table that a date edit can hold, typed in digits into the required
// start date and into the optional end date: the same words as the other hosts, the focus on
// the date refused; the end date's box ticked is no date.
TEST_F(SelectionDialogTest, ADateIsRefusedInTheWordsOfEveryHost) {
    // The record is complete and its start, 1 January 2019, is valid, so each case can be refused
    // only for the one date it changes.
    s_parms previous;
    previous.long_arg[1] = 1;
    previous.string_arg[4] = QStringLiteral("T");
    previous.datetime_arg[1] = midnight(QDate(2019, 1, 1));
    for (const test::DateEntry &entry : test::dateEntries()) {
        const QDate typed = QDate::fromString(entry.typed, QStringLiteral("dd/MM/yyyy"));
        const bool digits = entry.typed.contains(QRegularExpression(QStringLiteral("^[\\d/]+$")));
        // The table holds one expected message per role: the required column applies to the start
        // date, the optional one to the end date. An empty message means that the entry is
        // accepted.
        for (const auto &[name, expected] :
             {std::pair{"data_ini", entry.required}, std::pair{"data_fim", entry.optional}}) {
            const bool end = QLatin1String(name) == QLatin1String("data_fim");
            if (!digits && !(end && entry.typed.isEmpty()))
                continue;  // a date edit holds no letters, and a required date is never empty
            const auto d = open("w_con_tipo_responsab", previous);
            d->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
            auto *none = child<QCheckBox>(*d, "data_fim_nenhuma");
            auto *date = child<QDateEdit>(*d, name);
            ASSERT_TRUE(none && date);
            // Ticked in the start date's cases, so the end date stays out of them, and for an
            // empty end date, which is how no date is entered. Unticked for a typed end date, as
            // the field is disabled otherwise.
            none->setChecked(!end || entry.typed.isEmpty());
            if (digits) {
                date->setDate(QDate(2020, 1, 15));
                date->setFocus(Qt::TabFocusReason);
                // Without its slashes, 31/02/2020 is typed as 31022020, since the edit moves from
                // section to section by itself. Leaving the field afterwards mirrors a user going
                // on to OK.
                QTest::keyClicks(date, QString(entry.typed).remove(u'/'));
                child<QComboBox>(*d, "cod_respons")->setFocus();
            }
            const std::string what = std::string(name) + " " + entry.typed.toStdString();
            if (expected.isEmpty()) {
                d->accept();
                ASSERT_EQ(d->result(), QDialog::Accepted) << what;
                EXPECT_EQ(d->returned()->datetime_arg[end ? 2 : 1],
                          typed.isValid() ? midnight(typed) : QDateTime())
                    << what;
                continue;
            }
            EXPECT_EQ(refusalOnOk(*d), expected) << what;
            EXPECT_TRUE(d->focusWidget() == date || date->isAncestorOf(d->focusWidget())) << what;
        }
    }
}

TEST_F(SelectionDialogTest, CancelReturnsTheRecordPassed) {
    s_parms passed;
    passed.string_arg[1] = QStringLiteral("030100000000");
    const auto d = open("w_con_responsab_agrupada", passed);
    // Cancelling still returns a record, so callers have to read cancelado and not test whether
    // one is there. The values are those passed in, here the unit's code.
    d->reject();
    ASSERT_TRUE(d->returned());
    EXPECT_TRUE(d->returned()->cancelado);
    EXPECT_EQ(d->returned()->string_arg.values(), passed.string_arg.values());
}

TEST_F(SelectionDialogTest, TheDesktopHostOpensEachByName) {
    // The host opens dialogs by the spec's own name, not by the screen's. OpenWithParm blocks
    // until the dialog closes, so the answer that picks row 2 and accepts is queued first, and the
    // result is read from message afterwards.
    DesktopHost host(views, db->sqlca(), HostSettings{}, shippedResponseDialogs(screenDialogs()));
    ModalAnswers answers({[&](QWidget *w) {
        auto *shown = qobject_cast<SelectionDialogWidget *>(w);
        ASSERT_TRUE(shown);
        child<QListWidget>(*shown, "cod_org")->setCurrentRow(2);
        shown->accept();
    }});
    MessageObject message;
    host.OpenWithParm(QStringLiteral("w_sel_esp_con_unidades"), s_parms{}, message);
    EXPECT_EQ(answers.pending(), 0);
    ASSERT_TRUE(message.PowerObjectParm.isValid());
    EXPECT_EQ(message.PowerObjectParm.get().string_arg.values(),
              QList<QString>{QStringLiteral("030100000000")});
    for (const SelectionDialogSpec &spec : screenDialogs())
        EXPECT_TRUE(shippedResponseDialogs(screenDialogs()).find(spec.name))
            << spec.name.toStdString();
}

TEST_F(SelectionDialogTest, LookupsThatCannotBeReadAreShownAndTheListsStayEmpty) {
    // Disconnected before the dialog is built, since the lookups are read while it is being
    // constructed. The dialog still comes up, with the error kept in lookupError() and both lists
    // empty.
    db->sqlca().disconnect();
    const auto d = open("w_con_responsabilidades");
    EXPECT_FALSE(d->lookupError().isEmpty());
    EXPECT_EQ(child<QComboBox>(*d, "cod_respons")->count(), 0);
    EXPECT_EQ(child<QListWidget>(*d, "cod_org")->count(), 0);
}

}  // namespace
}  // namespace fv
