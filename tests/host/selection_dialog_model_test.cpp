/*
 * Checks the choices a user makes before a screen opens: a type code, a unit, a profile and dates,
 * carried in an s_parms record. Choices reach the check by two routes: as a finished record given
 * to confirmSelection, or set in the fields of a SelectionDialogModel that is validated and then
 * turned into a record by confirmed(). Later tests hold the two routes against each other through
 * ScriptedHost. Fields are reached by their position in the dialog, so a change in field order
 * breaks these tests.
 */
#include "platform/host/dialogs/selection_dialog_model.h"

#include "platform/host/scripted_host.h"
#include "screens/screens.h"
#include "support/date_entries.h"
#include "support/qt_application.h"
#include "support/selection_lookups.h"
#include "support/shipped_views_fixture.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

// Passed to the models as the current day, so a defaulted date can be predicted; it differs from
// kDate, which tells a default from a date that came in the record.
const QDate kToday(2024, 6, 14);
const QString kUnit = QStringLiteral("030100000000");

// UTC has no clock changes, so midnight exists on each day and the results do not depend on the
// time zone the tests run in.
QDateTime midnight(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}
const QDateTime kDate = midnight(2020, 1, 1);

// Places in the record count from 1 while the lists count from 0: strings.at(0) goes to
// string_arg[1], so {E, E, E, T} puts T in string_arg[4]. Without a type, long_arg[1] is left
// unset rather than 0.
s_parms record(std::optional<qint32> type, QStringList strings, QList<QDateTime> dates = {}) {
    s_parms parm;
    if (type)
        parm.long_arg[1] = *type;
    for (qsizetype i = 0; i < strings.size(); ++i)
        parm.string_arg[i + 1] = strings.at(i);
    for (qsizetype i = 0; i < dates.size(); ++i)
        parm.datetime_arg[i + 1] = dates.at(i);
    return parm;
}

// The selection dialog a screen opens.
// What the dialog tells the user when it refuses the choices; empty when it takes them.
QString refusal(const SelectionDialogModel &model) {
    const Result<void> valid = model.validate();
    return valid ? QString() : valid.error().what;
}

// Takes the screen's name, not the dialog's, and returns the first dialog of that screen. The
// result is a reference into the screen's descriptor, so a test that wants to change a field works
// on a copy.
const SelectionDialogSpec &dialog(const char *screen) {
    const ScreenDescriptor *descriptor = findScreen(QString::fromLatin1(screen));
    if (!descriptor || descriptor->dialogs.isEmpty())
        throw std::invalid_argument(screen);
    return descriptor->dialogs.at(0);
}

struct CheckCase {
    const char *name;
    const char *dialog;
    s_parms record;
    const char *refusal;  // a part of the message; "" when accepted
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name instead of
// the struct's bytes.
void PrintTo(const CheckCase &c, std::ostream *os) {
    *os << c.name;
}

class SelectionCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SelectionCheck, RefusesAConfirmedRecordSayingWhatIsMissingOrWrong) {
    const CheckCase &c = GetParam();
    const Result<s_parms> confirmed = confirmSelection(dialog(c.dialog), s_parms{}, c.record);
    const QString refusal = confirmed ? QString() : confirmed.error().what;
    // An accepted case needs its own branch: contains() with an empty text is true for any
    // message, so a wrongly refused record would pass.
    if (*c.refusal == '\0')
        EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    else
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
}

// A date entered, in the dialog's required start date and in its optional end date: refused
// by the field's own check with what every host shows, under the field's name.
TEST(DateFieldCheck, RefusesADayItsMonthLacksAndWhatIsNoDateRequiredOrNot) {
    const QList<SelectionField> &fields = dialog("w_con_tipo_responsab").fields;
    for (const test::DateEntry &entry : test::dateEntries()) {
        // The same typed text goes into the start date (1) and the end date (2), each with its own
        // expected message; an empty message means the field takes the entry.
        for (const auto &[index, expected] :
             {std::pair{1, entry.required}, std::pair{2, entry.optional}}) {
            // A copy, so that an entry does not stay in the screen's own specification or reach
            // the next round.
            DateField date = std::get<DateField>(fields.at(index));
            date.take(entry.typed);
            const Result<void> checked = fieldCheck(date);
            EXPECT_EQ(checked ? QString() : checked.error().what, expected)
                << date.name.toStdString() << " " << entry.typed.toStdString();
            if (!checked) {
                EXPECT_EQ(checked.error().where, date.name);
            }
        }
    }
    // The ISO form a browser's date input sends reads the same.
    DateField start = std::get<DateField>(fields.at(1));
    // Typed as year, month, day but shown as day/month/year: 2020-02-30 comes back as 30/02/2020.
    // The impossible day is named as typed, not rolled over to 1 March.
    start.take(QStringLiteral("2020-02-30"));
    EXPECT_EQ(fieldCheck(start).error().what, QStringLiteral("A data 30/02/2020 não existe."));
    // The same field takes a new entry after a refused one. 2020 is a leap year, so the 29th is a
    // real day and becomes the value.
    start.take(QStringLiteral("2020-02-29"));
    EXPECT_EQ(start.value, QDate(2020, 2, 29));
}

// The screens of the dialogs named in the cases.
const char *const kResponsab = "w_con_responsabilidades";
const char *const kHistorico = "w_con_historico_responsab";
const char *const kTipo = "w_con_tipo_responsab";
const char *const kUnidades = "w_con_responsab_agrupada";
const QString T = QStringLiteral("T");
const QString S = QStringLiteral("S");
const QString E;  // an empty text

// Codes are tested on both sides of the limits: -32768 and 32767 pass, -32769 and 32768 do not,
// although long_arg holds 32-bit values. A unit of blanks counts as missing, while "0301" has the
// wrong length, as has a full code followed by a blank. With unit and profile swapped, the unit's
// message comes first because its field does. In the period dialog an absent end date and a null
// one are both accepted, and an end equal to the start is too. T in the first text leaves the
// profile missing, since it is read from the fourth.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionCheck,
    ::testing::Values(
        // w_sel_esp_con_responsab
        CheckCase{"complete", kResponsab, record(1, {kUnit, T}, {kDate}), ""},
        CheckCase{"substitute", kResponsab, record(1, {kUnit, S}, {kDate}), ""},
        CheckCase{"largest_code", kResponsab, record(32767, {kUnit, T}, {kDate}), ""},
        CheckCase{"smallest_code", kResponsab, record(-32768, {kUnit, T}, {kDate}), ""},
        CheckCase{"no_type", kResponsab, record(std::nullopt, {kUnit, T}, {kDate}),
                  "tipo de responsabilidade"},
        CheckCase{"code_too_large", kResponsab, record(32768, {kUnit, T}, {kDate}),
                  "32768 está fora do intervalo aceito (de -32768 a 32767)"},
        CheckCase{"code_too_small", kResponsab, record(-32769, {kUnit, T}, {kDate}),
                  "-32769 está fora do intervalo"},
        CheckCase{"no_unit", kResponsab, record(1, {}, {kDate}), "Escolha a unidade."},
        CheckCase{"blank_unit", kResponsab, record(1, {QStringLiteral("   "), T}, {kDate}),
                  "Escolha a unidade."},
        CheckCase{"short_unit", kResponsab, record(1, {QStringLiteral("0301"), T}, {kDate}),
                  "\"0301\" é inválido: deve ter 12 caracteres"},
        CheckCase{"no_profile", kResponsab, record(1, {kUnit}, {kDate}), "Escolha o perfil"},
        CheckCase{"lower_case_profile", kResponsab,
                  record(1, {kUnit, QStringLiteral("t")}, {kDate}), "Perfil \"t\" inválido"},
        CheckCase{"unit_and_profile_swapped", kResponsab, record(1, {T, kUnit}, {kDate}),
                  "\"T\" é inválido"},
        CheckCase{"no_date", kResponsab, record(1, {kUnit, T}), "Informe a data de referência."},
        CheckCase{"null_date", kResponsab, record(1, {kUnit, T}, {QDateTime()}),
                  "Informe a data de referência."},
        // w_sel_esp_con_historico: the same without a date
        CheckCase{"history_complete", kHistorico, record(4, {kUnit, S}), ""},
        CheckCase{"history_no_type", kHistorico, record(std::nullopt, {kUnit, S}),
                  "tipo de responsabilidade"},
        CheckCase{"history_wide_code", kHistorico, record(40000, {kUnit, S}), "40000"},
        CheckCase{"history_no_profile", kHistorico, record(4, {kUnit}), "Escolha o perfil"},
        // w_sel_esp_con_tiporesp_e_datas: the profile is the fourth text
        CheckCase{"period", kTipo, record(1, {E, E, E, T}, {kDate, midnight(2020, 6, 30)}), ""},
        CheckCase{"in_force", kTipo, record(1, {E, E, E, S}, {kDate, QDateTime()}), ""},
        CheckCase{"in_force_one_date", kTipo, record(1, {E, E, E, S}, {kDate}), ""},
        CheckCase{"one_day_period", kTipo, record(1, {E, E, E, T}, {kDate, kDate}), ""},
        CheckCase{"end_before_start", kTipo,
                  record(1, {E, E, E, T}, {kDate, midnight(2019, 12, 31)}),
                  "A data final (31/12/2019) é anterior à data inicial (01/01/2020)."},
        CheckCase{"no_start", kTipo, record(1, {E, E, E, T}, {QDateTime(), kDate}),
                  "Informe a data inicial da nomeação."},
        CheckCase{"profile_first", kTipo, record(1, {T}, {kDate}), "Escolha o perfil"},
        CheckCase{"period_wide_code", kTipo, record(-40000, {E, E, E, T}, {kDate}), "-40000"},
        // w_sel_esp_con_unidades
        CheckCase{"unit", kUnidades, record(std::nullopt, {kUnit}), ""},
        CheckCase{"no_unit_chosen", kUnidades, s_parms{}, "Escolha a unidade."},
        CheckCase{"unit_with_blanks", kUnidades, record(std::nullopt, {kUnit + QLatin1Char(' ')}),
                  "deve ter 12 caracteres"}),
    [](const ::testing::TestParamInfo<CheckCase> &p) { return p.param.name; });

// A record passed in wins over the defaults. Without one, a required date becomes the given today
// while type and unit stay unset, so a first opening is refused until the user chooses.
TEST(SelectionModel, StartsFromTheLastSelectionAndDefaultsRequiredDatesToToday) {
    SelectionDialogModel previous(dialog(kResponsab), record(7, {kUnit, S}, {kDate}), kToday);
    // Position and type must both match the dialog: here 0 is the type, 1 the unit, 2 the profile
    // and 3 the date.
    EXPECT_EQ(previous.field<TypeField>(0).value, 7);
    EXPECT_EQ(previous.field<UnitField>(1).value, kUnit);
    EXPECT_EQ(previous.field<ProfileField>(2).value, S);
    EXPECT_EQ(previous.field<DateField>(3).value, kDate.date());

    SelectionDialogModel first(dialog(kResponsab), s_parms{}, kToday);
    EXPECT_FALSE(first.field<TypeField>(0).value);
    EXPECT_TRUE(first.field<UnitField>(1).value.isEmpty());
    EXPECT_EQ(first.field<DateField>(3).value, kToday);
    EXPECT_EQ(refusal(first), QStringLiteral("Escolha o tipo de responsabilidade."));

    // The end date of the period is optional: a first opening leaves it empty.
    SelectionDialogModel period(dialog(kTipo), s_parms{}, kToday);
    EXPECT_EQ(period.field<DateField>(1).value, kToday);
    EXPECT_FALSE(period.field<DateField>(2).value.isValid());
    SelectionDialogModel again(dialog(kTipo),
                               record(2, {E, E, E, T}, {kDate, midnight(2021, 3, 1)}), kToday);
    EXPECT_EQ(again.field<DateField>(2).value, QDate(2021, 3, 1));
    EXPECT_EQ(again.field<ProfileField>(3).value, T);
}

// validate() reports one problem at a time, the first in field order, so filling the fields from
// first to last brings up the next message at each step.
TEST(SelectionModel, ValidatesItsChoicesInTheOrderOfTheFields) {
    SelectionDialogModel model(dialog(kResponsab), s_parms{}, kToday);
    // The required date starts as today; without clearing it, the date's own refusal would not
    // appear after the profile is chosen.
    model.field<DateField>(3).value = QDate();
    QStringList said{refusal(model)};
    model.field<TypeField>(0).value = 1;
    said.append(refusal(model));
    model.field<UnitField>(1).value = kUnit;
    said.append(refusal(model));
    model.field<ProfileField>(2).value = T;
    said.append(refusal(model));
    model.field<DateField>(3).value = kToday;
    said.append(refusal(model));
    EXPECT_EQ(said, (QStringList{QStringLiteral("Escolha o tipo de responsabilidade."),
                                 QStringLiteral("Escolha a unidade."),
                                 QStringLiteral("Escolha o perfil: titular ou substituto."),
                                 QStringLiteral("Informe a data de referência."), QString()}));
}

TEST(SelectionModel, ReturnsTheChoicesInTheirPlacesKeepingTheRestOfTheRecord) {
    s_parms passed;
    // This place and string_arg[3] belong to no field of the dialog, which uses long_arg[1],
    // string_arg[1] and [2], and datetime_arg[1]; both must survive confirmation.
    passed.integer_arg[1] = 5;
    passed.string_arg[3] = QStringLiteral("mantido");
    SelectionDialogModel model(dialog(kResponsab), passed, kToday);
    model.field<TypeField>(0).value = 12;
    model.field<UnitField>(1).value = kUnit;
    model.field<ProfileField>(2).value = T;
    model.field<DateField>(3).value = QDate(2018, 11, 4);  // a midnight Brazil's clocks skipped
    ASSERT_TRUE(refusal(model).isEmpty());

    const s_parms confirmed = model.confirmed();
    EXPECT_FALSE(confirmed.cancelado);
    EXPECT_EQ(confirmed.long_arg.values(), QList<qint32>{12});
    EXPECT_EQ(confirmed.string_arg.values(), (QList<QString>{kUnit, T, QStringLiteral("mantido")}));
    // Midnight in UTC, not local time: where clocks jumped from 00:00 to 01:00 that day, a local
    // midnight does not exist and the value could not compare equal.
    EXPECT_EQ(confirmed.datetime_arg.values(), QList<QDateTime>{midnight(2018, 11, 4)});
    EXPECT_EQ(confirmed.integer_arg.values(), QList<qint16>{5});
    // A record made by the model must also pass confirmSelection and come back unchanged, so the
    // two routes agree on places and empty values.
    const Result<s_parms> again = confirmSelection(dialog(kResponsab), passed, confirmed);
    ASSERT_TRUE(again) << again.error().toString().toStdString();
    EXPECT_EQ(*again, confirmed);

    // Cancelling gives back the record as passed with just the flag set; the choices made in the
    // model above do not leak into it.
    s_parms cancelled = passed;
    cancelled.cancelado = true;
    EXPECT_EQ(model.cancelled(), cancelled);
}

// Places the dialog does not fill are still present up to the last one it uses: four texts with
// the profile at the end, and two dates even when the period has no end.
TEST(SelectionModel, ThePeriodRecordHasTheLengthsItsScreenReads) {
    SelectionDialogModel model(dialog(kTipo), s_parms{}, kToday);
    model.field<TypeField>(0).value = 3;
    model.field<DateField>(1).value = QDate(2010, 1, 1);
    model.field<ProfileField>(3).value = S;
    ASSERT_TRUE(refusal(model).isEmpty());
    const s_parms inForce = model.confirmed();
    EXPECT_EQ(inForce.long_arg.values(), QList<qint32>{3});
    EXPECT_EQ(inForce.string_arg.values(), (QList<QString>{E, E, E, S}));
    // QString compares a null text equal to an empty one, so the list comparison above cannot see
    // the difference; this asks for a text that is empty but not null.
    EXPECT_FALSE(inForce.string_arg[1].isNull());
    EXPECT_EQ(inForce.datetime_arg.values(), (QList<QDateTime>{midnight(2010, 1, 1), QDateTime()}));

    // A second selection starts from the first and may give an end date.
    SelectionDialogModel second(dialog(kTipo), inForce, kToday);
    // Type, start date and profile come from the first record, so the end date is the one field to
    // set.
    second.field<DateField>(2).value = QDate(2020, 6, 30);
    const s_parms closed = second.confirmed();
    EXPECT_EQ(closed.datetime_arg.values(),
              (QList<QDateTime>{midnight(2010, 1, 1), midnight(2020, 6, 30)}));
    EXPECT_EQ(closed.string_arg.values(), (QList<QString>{E, E, E, S}));
}

TEST(SelectionModel, TheUnitsDialogReturnsTheCodeAlone) {
    SelectionDialogModel model(dialog(kUnidades), s_parms{}, kToday);
    EXPECT_EQ(refusal(model), QStringLiteral("Escolha a unidade."));
    model.field<UnitField>(0).value = kUnit;
    const s_parms confirmed = model.confirmed();
    EXPECT_EQ(confirmed.string_arg.values(), QList<QString>{kUnit});
    // Lists the units dialog has no field for stay empty, not filled with a zero or a null date.
    EXPECT_TRUE(confirmed.long_arg.values().isEmpty());
    EXPECT_TRUE(confirmed.datetime_arg.values().isEmpty());
}

class SelectionChoices : public test::ShippedViewsFixture {
  protected:
    void SetUp() override { loadRows(test::selectionLookups()); }
};

TEST_F(SelectionChoices, TypesByDescriptionAndUnitsWithAcronymAndName) {
    SelectionDialogModel model(dialog(kResponsab), s_parms{}, kToday);
    const Result<void> read = model.retrieveChoices(views, db->sqlca());
    ASSERT_TRUE(read) << read.error().toString().toStdString();
    QStringList types;
    for (const auto &type : model.field<TypeField>(0).choices)
        types.append(QString::number(type.code) + QLatin1Char(' ') + type.description);
    // Sorted by description, not by code: 30 ORDENADOR DE DESPESA stands before 2 TESOURARIA.
    EXPECT_EQ(types, (QStringList{QStringLiteral("1 ALMOXARIFADO"),
                                  QStringLiteral("30 ORDENADOR DE DESPESA"),
                                  QStringLiteral("2 TESOURARIA")}));
    const QList<UnitField::Choice> &units = model.field<UnitField>(1).choices;
    ASSERT_EQ(units.size(), 3);
    EXPECT_EQ(units.at(0).code, QStringLiteral("020000000000"));
    EXPECT_EQ(units.at(0).acronym, QStringLiteral("CTC"));
    EXPECT_EQ(units.at(0).name, QStringLiteral("CTC - Centro de Tecnologia"));
}

TEST_F(SelectionChoices, FindsUnitsByCodeAcronymOrNameIgnoringCaseAndAccents) {
    SelectionDialogModel model(dialog(kUnidades), s_parms{}, kToday);
    const Result<void> read = model.retrieveChoices(views, db->sqlca());
    ASSERT_TRUE(read) << read.error().toString().toStdString();
    const UnitField &unit = model.field<UnitField>(0);
    auto codes = [&](const QString &text) {
        QStringList out;
        for (const qsizetype i : unit.find(text))
            out.append(unit.choices.at(i).code);
        return out;
    };
    EXPECT_EQ(codes(QStringLiteral("administracao")), QStringList{QStringLiteral("010200000000")});
    EXPECT_EQ(codes(QStringLiteral("drh")), QStringList{QStringLiteral("030100000000")});
    // Two units match, and the one starting with 02 comes before the one starting with 0102, so
    // the result is not in code order.
    EXPECT_EQ(codes(QStringLiteral("de")),
              (QStringList{QStringLiteral("020000000000"), QStringLiteral("010200000000")}));
    // Blanks count as no search text, which leaves the full list; a text that matches nothing
    // gives an empty one.
    EXPECT_EQ(codes(QStringLiteral("  ")).size(), 3);
    EXPECT_TRUE(codes(QStringLiteral("reitoria")).isEmpty());
    EXPECT_EQ(codes(QStringLiteral("030100000000")), QStringList{QStringLiteral("030100000000")});
    EXPECT_EQ(codes(QStringLiteral(" 0102")), QStringList{QStringLiteral("010200000000")});
}

// A code is six pairs of digits, one per level. In 030200000100 the pairs are 03 02 00 00 01 00,
// so the level is 5; stopping at the first zero pair would give 2.
TEST(UnitChoiceTest, ItsLevelIsTheLastPairOfItsCodeThatIsNotZero) {
    const std::pair<const char *, int> cases[] = {
        {"010000000000", 1}, {"020000000000", 1}, {"030100000000", 2},
        {"030201000000", 3}, {"030200000100", 5}, {"010101010101", 6},
    };
    for (const auto &[code, level] : cases)
        EXPECT_EQ((UnitField::Choice{QString::fromLatin1(code), {}, {}}.level()), level) << code;
}

TEST_F(SelectionChoices, ALookupThatCannotBeReadIsSaid) {
    // Disconnecting first makes the retrieval fail. The failure must come back as an error, not as
    // empty lists that look like a lookup without rows.
    db->sqlca().disconnect();
    SelectionDialogModel model(dialog(kHistorico), s_parms{}, kToday);
    const Result<void> read = model.retrieveChoices(views, db->sqlca());
    ASSERT_FALSE(read);
    const QString error = read.error().toString();
    EXPECT_TRUE(error.startsWith(QStringLiteral("dddw_desc_tip_responsab: ")))
        << error.toStdString();
}

TEST(SelectionScripted, TheScriptedHostAnswersEveryDialogThroughItsCheck) {
    ScriptedHost host(HostScript{}, HostSettings{}, selectionWindows(screenDialogs()));
    // 70000 is outside the accepted -32768 to 32767, so this answer must be refused although the
    // rest of the record is complete.
    const s_parms wide = record(70000, {E, E, E, T}, {kDate});
    const s_parms good = record(3, {E, E, E, T}, {kDate, QDateTime()});
    // Answers are used in order: the refused one is passed over and the next is tried for the same
    // opening. The key is in lower case while the window is opened in upper case, so the lookup
    // must not depend on case.
    host.script().dialogs[QStringLiteral("w_sel_esp_con_tiporesp_e_datas")] = {
        {HostScript::DialogAnswer::Kind::Record, wide},
        {HostScript::DialogAnswer::Kind::Record, good}};
    MessageObject message;
    host.OpenWithParm(QStringLiteral("W_SEL_ESP_CON_TIPORESP_E_DATAS"), s_parms{}, message);
    ASSERT_TRUE(message.PowerObjectParm.isValid());
    EXPECT_EQ(message.PowerObjectParm.get(), good);
    const DialogEntry entry = host.record().entries<DialogEntry>().at(0);
    ASSERT_EQ(entry.refused.size(), 1);
    EXPECT_EQ(entry.refused.at(0), confirmSelection(dialog(kTipo), s_parms{}, wide).error().what);
    EXPECT_FALSE(findScreen(QStringLiteral("w_con_tipo_resp")));
}

// A scripted record of choices and the record the desktop's dialog returns for the same
// choices, made through its fields as the dialog's editors make it.
struct ScriptedChoices {
    const char *name;
    const char *dialog;
    s_parms chosen;
    std::function<void(SelectionDialogModel &)> choose;
};

void PrintTo(const ScriptedChoices &c, std::ostream *os) {
    *os << c.name;
}

class SelectionScriptedAsDesktop : public ::testing::TestWithParam<ScriptedChoices> {};

TEST_P(SelectionScriptedAsDesktop, TheScreenGetsTheRecordTheDesktopsDialogReturns) {
    const ScriptedChoices &c = GetParam();
    s_parms passed;
    passed.integer_arg[1] = 5;  // kept by the dialog, as everything it does not ask for
    // Both routes start from the same passed record, so a difference in the result comes from how
    // the choices are handled.
    SelectionDialogModel desktop(dialog(c.dialog), passed, kToday);
    c.choose(desktop);
    ASSERT_TRUE(refusal(desktop).isEmpty()) << refusal(desktop).toStdString();

    ScriptedHost host(HostScript{}, HostSettings{}, selectionWindows(screenDialogs()));
    const QString name = dialog(c.dialog).name;
    host.script().dialogs[name.toLower()] = {{HostScript::DialogAnswer::Kind::Record, c.chosen}};
    MessageObject message;
    host.OpenWithParm(name, passed, message);
    ASSERT_TRUE(message.PowerObjectParm.isValid());
    EXPECT_EQ(message.PowerObjectParm.get(), desktop.confirmed());
    EXPECT_EQ(message.PowerObjectParm.get().integer_arg.values(), QList<qint16>{5});
}

// The cases give records that differ in form from the desktop's but not in choices. In the last
// one type 7, the profile and the date are dropped, as the units dialog asks for none of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionScriptedAsDesktop,
    ::testing::Values(
        ScriptedChoices{"TypeDialogWithoutEndDate", kTipo,
                        [] {
                            // The script gives neither the three texts before the profile nor an
                            // end date; the desktop's record has four texts and two dates, and the
                            // host's result must equal it.
                            s_parms chosen = record(3, {}, {kDate});
                            chosen.string_arg[4] = T;
                            return chosen;
                        }(),
                        [](SelectionDialogModel &m) {
                            m.field<TypeField>(0).value = 3;
                            m.field<DateField>(1).value = kDate.date();
                            m.field<ProfileField>(3).value = T;
                        }},
        ScriptedChoices{"TimeOfDayInTheDates", kTipo,
                        record(3, {E, E, E, S},
                               {QDateTime(QDate(2020, 1, 1), QTime(13, 45), Qt::UTC),
                                QDateTime(QDate(2021, 3, 2), QTime(23, 59, 59), Qt::UTC)}),
                        [](SelectionDialogModel &m) {
                            m.field<TypeField>(0).value = 3;
                            m.field<DateField>(1).value = QDate(2020, 1, 1);
                            // 23:59:59 is cut to its own day and not rounded up to 3 March, just
                            // as 13:45 on the start date becomes midnight.
                            m.field<DateField>(2).value = QDate(2021, 3, 2);
                            m.field<ProfileField>(3).value = S;
                        }},
        ScriptedChoices{
            "TimeOfDayInTheReferenceDate", kResponsab,
            record(1, {kUnit, T}, {QDateTime(QDate(2020, 1, 1), QTime(13, 45), Qt::UTC)}),
            [](SelectionDialogModel &m) {
                m.field<TypeField>(0).value = 1;
                m.field<UnitField>(1).value = kUnit;
                m.field<ProfileField>(2).value = T;
                m.field<DateField>(3).value = QDate(2020, 1, 1);
            }},
        ScriptedChoices{"UnitsDialogWithMoreThanItAsks", kUnidades, record(7, {kUnit, T}, {kDate}),
                        [](SelectionDialogModel &m) { m.field<UnitField>(0).value = kUnit; }}),
    [](const ::testing::TestParamInfo<ScriptedChoices> &p) { return std::string(p.param.name); });

}  // namespace
}  // namespace fv
