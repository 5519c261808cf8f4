/*
 * Exercises the w_sel_esp_con_responsab selection: the check of a confirmed record, the model
 * behind the fields and the lookups that fill its lists. An s_parms record carries the selection
 * in and out, with the type in long_arg[1], the unit and profile in string_arg[1] and [2], and the
 * date in datetime_arg[1]. The model starts from such a record, validates its fields and returns a
 * record that checkSelEspConResponsab must accept. The lookup tests read a SQLite fixture through
 * the shipped views, and the last test sends two scripted answers through the same check.
 */
#include "platform/host/dialogs/w_sel_esp_con_responsab.h"

#include "platform/host/scripted_host.h"
#include "platform/host/testing/sqlite_fixture.h"
#include "support/qt_application.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

// A fixed day passed in as "today", so the default date does not depend on the machine's clock.
const QDate kToday(2024, 6, 14);

// Builds a record by writing just the slots that have a value. A missing type or an invalid date
// leaves its array untouched, which is how the cases express "never filled in".
s_parms record(std::optional<qint32> type, QStringList strings, QDateTime date) {
    s_parms parm;
    if (type)
        parm.long_arg[1] = *type;
    // The record's arrays count from 1 and the list from 0: {kUnit, "T"} puts the unit in
    // string_arg[1] and the profile in string_arg[2].
    for (qsizetype i = 0; i < strings.size(); ++i)
        parm.string_arg[i + 1] = strings.at(i);
    // An invalid date is skipped, not stored. A test that needs a null date present in the slot
    // has to write it after this call.
    if (date.isValid())
        parm.datetime_arg[1] = date;
    return parm;
}

// Midnight in UTC, the same form in which the model returns its date.
const QDateTime kDate(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);

struct CheckCase {
    const char *name;
    s_parms record;
    const char *refusal;  // a part of the message; "" when accepted
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const CheckCase &c, std::ostream *os) {
    *os << c.name;
}

class SelectionCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SelectionCheck, RefusesAConfirmedRecordSayingWhatIsMissing) {
    const CheckCase &c = GetParam();
    const QString refusal = checkSelEspConResponsab(c.record);
    // The two outcomes need separate branches, because contains("") is true for any text and an
    // accepted case would then pass even with a refusal.
    if (*c.refusal == '\0')
        EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    else
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
}

const QString kUnit = QStringLiteral("030100000000");

// The code cases sit on both sides of the signed 16-bit limits: 32767 and -32768 pass, 32768 and
// -32769 are refused with the number in the message. In the swapped case "T" gets through as a
// unit, so the refusal comes from the profile. The case names become test names, so they must be
// unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionCheck,
    ::testing::Values(
        CheckCase{"complete", record(1, {kUnit, QStringLiteral("T")}, kDate), ""},
        CheckCase{"substitute", record(1, {kUnit, QStringLiteral("S")}, kDate), ""},
        CheckCase{"largest_code", record(32767, {kUnit, QStringLiteral("T")}, kDate), ""},
        CheckCase{"smallest_code", record(-32768, {kUnit, QStringLiteral("T")}, kDate), ""},
        CheckCase{"no_type", record(std::nullopt, {kUnit, QStringLiteral("T")}, kDate),
                  "tipo de responsabilidade"},
        CheckCase{"code_too_large", record(32768, {kUnit, QStringLiteral("T")}, kDate),
                  "32768 está fora do intervalo aceito (de -32768 a 32767)"},
        CheckCase{"code_too_small", record(-32769, {kUnit, QStringLiteral("T")}, kDate),
                  "-32769 está fora do intervalo"},
        CheckCase{"no_unit", record(1, {}, kDate), "Escolha a unidade."},
        CheckCase{"blank_unit", record(1, {QStringLiteral("   "), QStringLiteral("T")}, kDate),
                  "Escolha a unidade."},
        CheckCase{"no_profile", record(1, {kUnit}, kDate), "Escolha o perfil"},
        CheckCase{"lower_case_profile", record(1, {kUnit, QStringLiteral("t")}, kDate),
                  "Perfil \"t\" inválido"},
        CheckCase{"unit_and_profile_swapped", record(1, {QStringLiteral("T"), kUnit}, kDate),
                  "Perfil \"030100000000\" inválido"},
        CheckCase{"no_date", record(1, {kUnit, QStringLiteral("T")}, QDateTime()),
                  "Informe a data de referência."}),
    [](const ::testing::TestParamInfo<CheckCase> &p) { return p.param.name; });

// Here datetime_arg[1] exists but holds a null date, unlike the no_date case, where the slot was
// never written. Both must give the same message.
TEST(SelectionCheck, ANullDateInTheRecordIsMissingToo) {
    s_parms parm = record(1, {kUnit, QStringLiteral("T")}, kDate);
    parm.datetime_arg[1] = QDateTime();
    EXPECT_EQ(checkSelEspConResponsab(parm), QStringLiteral("Informe a data de referência."));
}

// A record from an earlier selection fills the four fields, its UTC timestamp reduced to a plain
// date. An empty record leaves type, unit and profile unset and takes the date from kToday, so the
// first complaint is about the type.
TEST(SelectionModel, StartsFromTheCriteriaPassedAndDefaultsTheDateToToday) {
    const w_sel_esp_con_responsab previous(record(7, {kUnit, QStringLiteral("S")}, kDate), kToday);
    EXPECT_EQ(previous.cod_respons, 7);
    EXPECT_EQ(previous.cod_org, kUnit);
    EXPECT_EQ(previous.tipo_perfil, QStringLiteral("S"));
    EXPECT_EQ(previous.data, kDate.date());

    const w_sel_esp_con_responsab first(s_parms{}, kToday);
    EXPECT_FALSE(first.cod_respons);
    EXPECT_TRUE(first.cod_org.isEmpty());
    EXPECT_TRUE(first.tipo_perfil.isEmpty());
    EXPECT_EQ(first.data, kToday);
    EXPECT_EQ(first.validate(), QStringLiteral("Escolha o tipo de responsabilidade."));
}

// Fills one field at a time and validates after each step, so every message shows the first field
// still missing. The last answer is empty, meaning accepted.
TEST(SelectionModel, ValidatesItsChoicesInTheOrderOfTheFields) {
    w_sel_esp_con_responsab dialog(s_parms{}, kToday);
    // The constructor has already put kToday here; without clearing it the message about the date
    // would never appear.
    dialog.data = QDate();
    const QStringList expected{QStringLiteral("Escolha o tipo de responsabilidade."),
                               QStringLiteral("Escolha a unidade."),
                               QStringLiteral("Escolha o perfil: titular ou substituto."),
                               QStringLiteral("Informe a data de referência."), QString()};
    QStringList said;
    said.append(dialog.validate());
    dialog.cod_respons = 1;
    said.append(dialog.validate());
    dialog.cod_org = kUnit;
    said.append(dialog.validate());
    dialog.tipo_perfil = QStringLiteral("T");
    said.append(dialog.validate());
    dialog.data = kToday;
    said.append(dialog.validate());
    EXPECT_EQ(said, expected);

    dialog.cod_respons = 40000;  // a code the lookup might hold, beyond the screens' integer
    EXPECT_TRUE(dialog.validate().contains(QStringLiteral("40000")));
}

// Slots the dialog does not own, integer_arg[1] and string_arg[3], are set beforehand and must
// come back unchanged beside the four choices.
TEST(SelectionModel, ReturnsTheChoicesInTheirPlacesKeepingTheRestOfTheRecord) {
    s_parms passed;
    passed.integer_arg[1] = 5;
    passed.string_arg[3] = QStringLiteral("mantido");
    w_sel_esp_con_responsab dialog(passed, kToday);
    dialog.cod_respons = 12;
    dialog.cod_org = kUnit;
    dialog.tipo_perfil = QStringLiteral("T");
    dialog.data = QDate(2018, 11, 4);  // a midnight that Brazil's local time skipped
    ASSERT_TRUE(dialog.validate().isEmpty());

    const s_parms confirmed = dialog.confirmed();
    EXPECT_FALSE(confirmed.cancelado);
    // Comparing the whole list of values also catches an extra slot written by mistake, which a
    // look at long_arg[1] alone would miss.
    EXPECT_EQ(confirmed.long_arg.values(), QList<qint32>{12});
    EXPECT_EQ(confirmed.string_arg.values(),
              (QList<QString>{kUnit, QStringLiteral("T"), QStringLiteral("mantido")}));
    // UTC has no clock changes, so 00:00 exists on this day too and the date cannot shift.
    EXPECT_EQ(confirmed.datetime_arg.values(),
              QList<QDateTime>{QDateTime(QDate(2018, 11, 4), QTime(0, 0), Qt::UTC)});
    EXPECT_EQ(confirmed.integer_arg.values(), QList<qint16>{5});
    EXPECT_TRUE(checkSelEspConResponsab(confirmed).isEmpty());

    // Cancelling returns the record as it was passed, with just the flag raised: the 12, the unit
    // and the other choices made above must not leak into it.
    s_parms cancelled = passed;
    cancelled.cancelado = true;
    EXPECT_EQ(dialog.cancelled(), cancelled);
}

// Gives each lookup test its own views and its own database. The rows are inserted in an order
// that matches neither the descriptions nor the acronyms, so the expected order has to come from
// sorting.
class SelectionChoices : public ::testing::Test {
  protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(loadShippedViews(views, &error)) << error.toStdString();
        db = std::make_unique<SqliteFixture>(QStringList{
            QStringLiteral("INSERT INTO TIPO_RESPONSABILIDADE VALUES (2, 'TESOURARIA'), "
                           "(1, 'ALMOXARIFADO'), (30, 'ORDENADOR DE DESPESA')"),
            QStringLiteral("INSERT INTO ORGAO VALUES ('010200000000', 'DAF', 'DEPARTAMENTO DE "
                           "ADMINISTRAÇÃO', 'DAF - Departamento de Administração', ''), "
                           "('020000000000', 'CTC', 'CENTRO DE TECNOLOGIA', 'CTC - Centro de "
                           "Tecnologia', ''), ('030100000000', 'DRH', 'RECURSOS HUMANOS', "
                           "'DRH - Recursos Humanos', '')"),
        });
        ASSERT_TRUE(db->error().isEmpty()) << db->error().toStdString();
    }

    ViewRegistry views;
    std::unique_ptr<SqliteFixture> db;
};

// Types come sorted by description, giving codes 1, 30, 2 rather than 1, 2, 30. CTC comes first
// among the units although its code is not the lowest.
TEST_F(SelectionChoices, TypesByDescriptionAndUnitsWithAcronymAndName) {
    w_sel_esp_con_responsab dialog(s_parms{}, kToday);
    QString error;
    ASSERT_TRUE(dialog.retrieveChoices(views, db->sqlca(), &error)) << error.toStdString();
    QStringList types;
    for (const auto &type : dialog.types())
        types.append(QString::number(type.code) + QLatin1Char(' ') + type.description);
    EXPECT_EQ(types, (QStringList{QStringLiteral("1 ALMOXARIFADO"),
                                  QStringLiteral("30 ORDENADOR DE DESPESA"),
                                  QStringLiteral("2 TESOURARIA")}));
    ASSERT_EQ(dialog.units().size(), 3);
    EXPECT_EQ(dialog.units().at(0).code, QStringLiteral("020000000000"));
    EXPECT_EQ(dialog.units().at(0).acronym, QStringLiteral("CTC"));
    EXPECT_EQ(dialog.units().at(0).name, QStringLiteral("CTC - Centro de Tecnologia"));
}

TEST_F(SelectionChoices, FindsUnitsByAcronymOrNameIgnoringCaseAndAccents) {
    w_sel_esp_con_responsab dialog(s_parms{}, kToday);
    QString error;
    ASSERT_TRUE(dialog.retrieveChoices(views, db->sqlca(), &error)) << error.toStdString();
    // findUnits returns positions in units(), not codes, so they are mapped back here to make the
    // expectations readable.
    auto codes = [&](const QString &text) {
        QStringList out;
        for (const qsizetype i : dialog.findUnits(text))
            out.append(dialog.units().at(i).code);
        return out;
    };
    EXPECT_EQ(codes(QStringLiteral("administracao")), QStringList{QStringLiteral("010200000000")});
    EXPECT_EQ(codes(QStringLiteral("drh")), QStringList{QStringLiteral("030100000000")});
    // "de" occurs in "Centro de Tecnologia" and in "Departamento de Administração" but not in
    // "Recursos Humanos"; the matches keep the order of the list.
    EXPECT_EQ(codes(QStringLiteral("de")),
              (QStringList{QStringLiteral("020000000000"), QStringLiteral("010200000000")}));
    // Blank text does not filter, so the three units remain.
    EXPECT_EQ(codes(QStringLiteral("  ")).size(), 3);
    EXPECT_TRUE(codes(QStringLiteral("reitoria")).isEmpty());
}

// With the connection closed, retrieveChoices must return false and begin its error with the name
// of the lookup that failed.
TEST_F(SelectionChoices, ALookupThatCannotBeReadIsSaid) {
    db->sqlca().disconnect();
    w_sel_esp_con_responsab dialog(s_parms{}, kToday);
    QString error;
    EXPECT_FALSE(dialog.retrieveChoices(views, db->sqlca(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("dddw_desc_tip_responsab: ")))
        << error.toStdString();
}

// The first scripted answer carries 70000, beyond the 16-bit range, and is refused; the host then
// goes on to the second, which reaches the message. The refusal is kept in the dialog's entry with
// the same text the check gives directly.
TEST(SelectionScripted, TheScriptedHostAnswersThroughTheSameCheck) {
    ScriptedHost host(HostScript{}, HostSettings{}, {selEspConResponsabWindow()});
    const s_parms wide = record(70000, {kUnit, QStringLiteral("T")}, kDate);
    const s_parms good = record(3, {kUnit, QStringLiteral("T")}, kDate);
    host.script().dialogs[QStringLiteral("w_sel_esp_con_responsab")] = {
        {HostScript::DialogAnswer::Kind::Record, wide},
        {HostScript::DialogAnswer::Kind::Record, good}};
    MessageObject message;
    host.OpenWithParm(QStringLiteral("w_sel_esp_con_responsab"), s_parms{}, message);
    ASSERT_TRUE(message.PowerObjectParm.isValid());
    EXPECT_EQ(message.PowerObjectParm.get(), good);
    const DialogEntry entry = host.entries<DialogEntry>().at(0);
    ASSERT_EQ(entry.refused.size(), 1);
    EXPECT_EQ(entry.refused.at(0), checkSelEspConResponsab(wide));
}

}  // namespace
}  // namespace fv
