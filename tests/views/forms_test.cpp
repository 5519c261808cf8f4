// The registration form views: the three individual reports, their earlier versions and the
// individual servant form. Definitions, layout rules, display on rows set by hand and
// retrieval from a small SQLite database (forms_fixture.sql).

#include "platform/dataview/expr/format.h"
#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/layout/text_measurer.h"
#include "platform/dataview/model/dataview.h"
#include "platform/db/transaction.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRect>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>

// View names as test parameters print as text.
void PrintTo(const QString &text, std::ostream *out) {
    *out << text.toStdString();
}

namespace fv {
namespace {

using namespace Qt::StringLiterals;

// The expectations below differ by group, so each view name is written once and the lists are
// built from these constants. A view added to a group is picked up by every loop over that group.
const QString kHistorico = QStringLiteral("d_con_indiv_historico_responsab");
const QString kRespons = QStringLiteral("d_con_indiv_respons_responsab");
const QString kTipo = QStringLiteral("d_con_indiv_tipo_responsab");
const QString kIndividual = QStringLiteral("d_con_individual");
const QStringList kReports = {kHistorico, kRespons, kTipo};
const QStringList kCurrent = {kHistorico, kRespons, kTipo, kIndividual};
// The order matters: tests index this list, so 0, 1 and 2 must stay the earlier versions of
// kHistorico, kRespons and kTipo.
const QStringList kSuperseded = {QStringLiteral("d_con_indiv_historico_responsab_old"),
                                 QStringLiteral("d_con_indiv_respons_responsab_old"),
                                 QStringLiteral("d_con_indiv_tipo_responsab_old")};
// Joined from the lists above, so it must stay below them: constants of one source file are
// initialised from top to bottom. 4 current and 3 superseded views give 7.
const QStringList kAll = kCurrent + kSuperseded;

// In thousandths of a centimetre: 21000 of paper width less 1500 on each side leaves 18000.
constexpr int kDrawableWidth = 18000;   // A4 portrait, 1.5 cm left and right
// 29700 of paper height less 1000 at the top and 1500 at the bottom leaves 27200.
constexpr int kDrawableHeight = 27200;  // 1.0 cm top, 1.5 cm bottom

// Font metrics need the GUI application; made before any plain one so both suites can share it.
void ensureGuiApplication() {
    // Qt allows one application object at a time, so one made elsewhere in the test program is
    // reused.
    if (QCoreApplication::instance())
        return;
    // QGuiApplication holds on to argc and argv for its whole life, so they are static like the
    // object itself; locals would be gone once this function returned.
    static int argc = 1;
    static char name[] = "forms_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

QString viewsDir() {
    // FERROVANE_SOURCE_DIR has to expand to a string literal, since it is joined to the path at
    // compile time. The views are therefore read from the source tree whatever the working
    // directory is.
    return QStringLiteral(FERROVANE_SOURCE_DIR "/src/views");
}

// The forms and the host lookups they attach, loaded from the source tree.
struct LoadedForms {
    ViewRegistry registry;
    // Empty when every file was read and the links held; otherwise the first failure. The registry
    // then holds only what was loaded before it.
    QString error;
};

// Loads the views on the first call and gives every later caller the same registry. A failure is
// kept in error instead of asserted, because this also runs while fixtures are being constructed;
// FormViews.AllSevenLoadWithTheirLookups reports it.
const LoadedForms &forms() {
    static const std::unique_ptr<LoadedForms> loaded = [] {
        auto l = std::make_unique<LoadedForms>();
        const QDir dir(viewsDir());
        // The first pattern covers all seven forms: d_con_individual begins with d_con_indiv as
        // well, and so do the names ending in _old. The second brings in the drop-down views they
        // refer to.
        const QStringList files = dir.entryList(
            {QStringLiteral("d_con_indiv*.json"), QStringLiteral("dddw_*.json")}, QDir::Files);
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) {
                l->error = name + u": cannot be read"_s;
                return l;
            }
            if (const Result<void> read = l->registry.loadJson(f.readAll(), name); !read) {
                l->error = read.error().toString();
                return l;
            }
        }
        // Links are checked only after the last file is in, because a form may be read before the
        // lookup view its drop-down names.
        if (const Result<void> linked = l->registry.validateLinks(); !linked)
            l->error = linked.error().toString();
        return l;
    }();
    return *loaded;
}

// Throws when the view is missing, so that callers can work with a reference. GoogleTest reports
// the exception as a failure of the running test and goes on with the next one. The reference
// stays good for the whole run, since the registry behind it is static.
const CompiledView &view(const QString &name) {
    const CompiledView *v = forms().registry.find(name);
    if (!v)
        throw std::runtime_error(("view not loaded: " + name).toStdString());
    return *v;
}

// Reads the JSON as written, bypassing the registry, so a comparison sees each property in the
// file whether or not the loader keeps it. A file that cannot be read or parsed gives an empty
// object, which callers have to rule out themselves.
QJsonObject rawDefinition(const QString &name) {
    QFile f(viewsDir() + u'/' + name + u".json"_s);
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Searches all bands of the view's definition by object name and throws, like view(), when there
// is none. Tests that expect an object to be absent call definition.object() directly and compare
// with nullptr.
const ViewObject &object(const QString &viewName, const QString &objectName) {
    const ViewObject *o = view(viewName).definition.object(objectName);
    if (!o)
        throw std::runtime_error((viewName + u": no object "_s + objectName).toStdString());
    return *o;
}

// The pointers lead into d, so the definition must outlive the list; here it lives in the shared
// registry.
QList<const Band *> bands(const ViewDefinition &d) {
    return {&d.header, &d.detail, &d.footer, &d.summary};
}

TEST(FormViews, AllSevenLoadWithTheirLookups) {
    // Asserted first because a load error leaves later views unregistered: its text names the
    // cause, where the loop would only list the views that are absent.
    ASSERT_EQ(forms().error, QString());
    for (const QString &name : kAll)
        EXPECT_NE(forms().registry.find(name), nullptr) << name.toStdString();
}

// ---------------------------------------------------------------- result set and arguments

struct ColumnCase {
    const char *name;
    const char *dbName;
    // The type as the column type prints itself, length included, such as char(12).
    const char *type;
};

// Row order is the expected column order, because expectColumns compares by position: a new column
// belongs at its place in the result set, not at the end. Note vw_cargccfg_dsc_cargo_cc_fg, which
// is named like a description but holds the numeric position code; its text comes from a drop-down
// lookup.
const ColumnCase kColumns[] = {
    {"responsabilidade_cod_respons", "RESPONSABILIDADE.COD_RESPONS", "long"},
    {"responsabilidade_cod_org", "RESPONSABILIDADE.COD_ORG", "char(12)"},
    {"responsabilidade_num_matr_servidor", "RESPONSABILIDADE.NUM_MATR_SERVIDOR", "char(8)"},
    {"responsabilidade_dat_nomea", "RESPONSABILIDADE.DAT_NOMEA", "datetime"},
    {"responsabilidade_ato_nomea", "RESPONSABILIDADE.ATO_NOMEA", "char(20)"},
    {"responsabilidade_dat_public_nomea", "RESPONSABILIDADE.DAT_PUBLIC_NOMEA", "datetime"},
    {"responsabilidade_dat_exonera", "RESPONSABILIDADE.DAT_EXONERA", "datetime"},
    {"responsabilidade_num_proc_prest_conta", "RESPONSABILIDADE.NUM_PROC_PREST_CONTA", "char(30)"},
    {"responsabilidade_dat_prest_conta", "RESPONSABILIDADE.DAT_PREST_CONTA", "datetime"},
    {"responsabilidade_dat_aprov_tce", "RESPONSABILIDADE.DAT_APROV_TCE", "datetime"},
    {"responsabilidade_nom_sub_unid", "RESPONSABILIDADE.NOM_SUB_UNID", "char(30)"},
    {"tipo_responsabilidade_dsc_respons", "TIPO_RESPONSABILIDADE.DSC_RESPONS", "char(40)"},
    {"vw_servd_cod_cargo", "VW_SERVD.COD_CARGO", "long"},
    {"vw_servd_cod_org_lotacao", "VW_SERVD.COD_ORG_LOTACAO", "char(12)"},
    {"cod_munic", "VW_SERVD.COD_MUNIC", "long"},
    {"cod_uf_end_pessoa", "VW_SERVD.COD_UF_END_PESSOA", "long"},
    {"num_cep_end_pessoa", "VW_SERVD.NUM_CEP_END_PESSOA", "long"},
    {"cod_uf_naturlid", "VW_SERVD.COD_UF_NATURLID", "long"},
    {"dat_nasc_pessoa", "VW_SERVD.DAT_NASC_PESSOA", "datetime"},
    {"cod_ddd_pessoa", "VW_SERVD.COD_DDD_PESSOA", "char(4)"},
    {"num_tel_pessoa", "VW_SERVD.NUM_TEL_PESSOA", "char(8)"},
    {"num_ident_pessoa", "VW_SERVD.NUM_IDENT_PESSOA", "char(15)"},
    {"sig_org_ident_pessoa", "VW_SERVD.SIG_ORG_IDENT_PESSOA", "char(7)"},
    {"dat_emis_ident_pessoa", "VW_SERVD.DAT_EMIS_IDENT_PESSOA", "datetime"},
    {"num_titul_eleit", "VW_SERVD.NUM_TITUL_ELEIT", "char(13)"},
    {"num_zona_eleit", "VW_SERVD.NUM_ZONA_ELEIT", "char(3)"},
    {"num_secao_eleit", "VW_SERVD.NUM_SECAO_ELEIT", "char(4)"},
    {"cod_uf_emis_ident", "VW_SERVD.COD_UF_EMIS_IDENT", "long"},
    {"vw_servd_num_cpf_pessoa", "VW_SERVD.NUM_CPF_PESSOA", "char(11)"},
    {"vw_servd_nom_resum_servidor", "VW_SERVD.NOM_RESUM_SERVIDOR", "char(40)"},
    {"txt_end_pessoa", "VW_SERVD.TXT_END_PESSOA", "char(60)"},
    {"nom_bairro_end_pessoa", "VW_SERVD.NOM_BAIRRO_END_PESSOA", "char(40)"},
    {"nom_pai_pessoa", "VW_SERVD.NOM_PAI_PESSOA", "char(40)"},
    {"nom_mae_pessoa", "VW_SERVD.NOM_MAE_PESSOA", "char(40)"},
    {"vw_servd_dat_port_nomea_servidor", "VW_SERVD.DAT_PORT_NOMEA_SERVIDOR", "datetime"},
    {"vw_servd_dat_doval_nomea_servidor", "VW_SERVD.DAT_DOVAL_NOMEA_SERVIDOR", "datetime"},
    {"vw_servd_dsc_area", "VW_SERVD.DSC_AREA", "char(40)"},
    {"vw_servd_dsc_especd", "VW_SERVD.DSC_ESPECD", "char(40)"},
    {"vw_servd_num_matr_servidor", "VW_SERVD.NUM_MATR_SERVIDOR", "char(8)"},
    {"vw_cargccfg_dsc_cargo_cc_fg", "VW_HISOCUCC.COD_SEQ_CARGO_CC_FG", "long"},
    {"vw_hisocucc_dat_nomea_cargo_cc_fg", "VW_HISOCUCC.DAT_NOMEA_CARGO_CC_FG", "datetime"},
    {"vw_hisocucc_dat_exonera_cargo_cc_fg", "VW_HISOCUCC.DAT_EXONERA_CARGO_CC_FG", "datetime"},
    {"vw_municipio_nom_munic", "VW_MUNICIPIO.NOM_MUNIC", "char(35)"},
    {"vw_hisocucc_num_matr_ocup", "VW_HISOCUCC.NUM_MATR_OCUP", "char(8)"},
    {"responsabilidade_tipo_perfil", "RESPONSABILIDADE.tipo_perfil", "char(1)"},
    {"responsabilidade_data_comunicacao_tce", "RESPONSABILIDADE.data_comunicacao_tce", "datetime"},
    {"responsabilidade_dat_public_exonera", "RESPONSABILIDADE.DAT_PUBLIC_EXONERA", "datetime"},
    {"vw_hisocucc_dat_doval_nomea_cc_fg", "VW_HISOCUCC.dat_doval_nomea_cc_fg", "datetime"},
    {"vw_hisocucc_num_port_nomea_cargo_cc_fg", "VW_HISOCUCC.num_port_nomea_cargo_cc_fg",
     "char(20)"},
    {"vw_hisocucc_num_port_exonera_cargo_cc_fg", "VW_HISOCUCC.num_port_exonera_cargo_cc_fg",
     "char(20)"},
    {"vw_servd_dsc_email_pessoa", "VW_SERVD.dsc_email_pessoa", "char(25)"},
};

// The earlier version read neither the profile, the communication date, the gazette date and
// ordinance numbers of the commissioned position, nor the e-mail; its type report read four
// columns fewer still.
const QSet<QString> kNotInSuperseded = {"responsabilidade_tipo_perfil",
                                        "responsabilidade_data_comunicacao_tce",
                                        "vw_hisocucc_dat_doval_nomea_cc_fg",
                                        "vw_hisocucc_num_port_nomea_cargo_cc_fg",
                                        "vw_hisocucc_num_port_exonera_cargo_cc_fg",
                                        "vw_servd_dsc_email_pessoa"};
// Adding sets gives their union: the six names above and four more make ten, so 51 - 10 = 41
// columns remain.
const QSet<QString> kNotInSupersededType =
    kNotInSuperseded + QSet<QString>{"responsabilidade_dat_prest_conta",
                                     "responsabilidade_dat_aprov_tce", "vw_servd_dsc_especd",
                                     "vw_servd_num_matr_servidor"};

// Filters kColumns by name and keeps its order, so the sets of left-out names need none. A
// misspelt name in such a set would remove nothing and show up as a wrong column count.
QList<ColumnCase> expectedColumns(const QSet<QString> &left_out) {
    QList<ColumnCase> out;
    for (const ColumnCase &c : kColumns)
        if (!left_out.contains(QString::fromLatin1(c.name)))
            out.append(c);
    return out;
}

void expectColumns(const QString &name, const QList<ColumnCase> &expected) {
    const QList<ResultColumn> &cols = view(name).definition.columns;
    // The sizes must agree before the loop, which indexes expected with positions of cols. The
    // assertion leaves only this helper, so a caller looping over views still checks the next one.
    ASSERT_EQ(cols.size(), expected.size()) << name.toStdString();
    for (int i = 0; i < cols.size(); ++i) {
        // The trace counts columns from 1, as DataView rows are counted, while the lists are
        // indexed from 0.
        SCOPED_TRACE((name + u" column "_s + QString::number(i + 1)).toStdString());
        EXPECT_EQ(cols[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(cols[i].dbName, QLatin1String(expected[i].dbName));
        EXPECT_EQ(cols[i].type.toString(), QLatin1String(expected[i].type));
    }
}

TEST(FormViews, CurrentViewsReturnTheFiftyOneColumnsInOrder) {
    const QList<ColumnCase> all = expectedColumns({});
    // Guards the table itself: a row lost from kColumns is reported here once, before it shows as
    // a mismatch in each view.
    ASSERT_EQ(all.size(), 51);
    for (const QString &name : kCurrent)
        expectColumns(name, all);
}

TEST(FormViews, SupersededViewsReturnTheirShorterColumnLists) {
    expectColumns(kSuperseded[0], expectedColumns(kNotInSuperseded));
    expectColumns(kSuperseded[1], expectedColumns(kNotInSuperseded));
    expectColumns(kSuperseded[2], expectedColumns(kNotInSupersededType));
    // Literal sizes next to the derived lists: 51 - 6 = 45 here and 51 - 10 = 41 for the type
    // report. They catch a left-out name that matches no column, which the filter alone would pass
    // over.
    EXPECT_EQ(view(kSuperseded[0]).definition.columns.size(), 45);
    EXPECT_EQ(view(kSuperseded[2]).definition.columns.size(), 41);
}

// Retrieval passes its values by position, so the order of the declarations is what callers depend
// on. reportArguments further down builds its lists to match these.
TEST(FormViews, ArgumentsInDeclarationOrder) {
    using A = ArgumentType;
    // This report takes the unit last, after both dates; the other two take it third.
    const QList<ArgumentDecl> historico = {{"as_num_matr_servidor", A::String},
                                           {"al_cod_respons", A::Number},
                                           {"ad_data_nomea", A::DateTime},
                                           {"ad_data_param", A::DateTime},
                                           {"as_cod_orgao", A::String}};
    const QList<ArgumentDecl> respons = {{"as_num_matr_servidor", A::String},
                                         {"as_cod_respons", A::Number},
                                         {"as_cod_org", A::String},
                                         {"ad_data_nomea", A::DateTime},
                                         {"ad_data_param", A::DateTime}};
    // The type report differs from kRespons only in the name of its second argument,
    // al_cod_respons against as_cod_respons. Both are numbers in spite of the prefix.
    QList<ArgumentDecl> tipo = respons;
    tipo[1].name = QStringLiteral("al_cod_respons");
    const QList<std::pair<QString, QList<ArgumentDecl>>> cases = {
        {kHistorico, historico},
        {kRespons, respons},
        {kTipo, tipo},
        {kIndividual, {{"as_num_matr_servidor", A::String}}},
        {kSuperseded[0], historico},
        {kSuperseded[1], respons},
        {kSuperseded[2], tipo}};
    // Names and types are compared pair by pair after the sizes, so the failure message can give
    // the position of the argument that moved.
    for (const auto &[name, expected] : cases) {
        const QList<ArgumentDecl> &args = view(name).definition.arguments;
        ASSERT_EQ(args.size(), expected.size()) << name.toStdString();
        for (int i = 0; i < args.size(); ++i) {
            EXPECT_EQ(args[i].name, expected[i].name) << name.toStdString() << " #" << i + 1;
            EXPECT_EQ(args[i].type, expected[i].type) << name.toStdString() << " #" << i + 1;
        }
    }
}

TEST(FormViews, OnlyTheFirstSupersededViewSelectsDistinct) {
    for (const QString &name : kAll) {
        // Leading white space and letter case are ignored, but the two words must be separated by
        // exactly one space.
        const bool distinct = view(name).definition.sql.trimmed().startsWith(
            QStringLiteral("SELECT DISTINCT"), Qt::CaseInsensitive);
        // Compared as booleans so that both directions are checked: DISTINCT missing from the
        // first superseded view fails, and so does DISTINCT appearing in any other. With DISTINCT,
        // equal rows collapse into one, which would change the number of printed pages.
        EXPECT_EQ(distinct, name == kSuperseded[0]) << name.toStdString();
        // The old *= outer join notation is not understood by SQLite, on which the retrieval tests
        // run these statements.
        EXPECT_FALSE(view(name).definition.sql.contains(QStringLiteral("*=")))
            << name.toStdString();
    }
}

// ---------------------------------------------------------------- lookups and shown columns

using DropDownMap = QMap<QString, QStringList>;  // column -> view, data, display

// Reduces each drop-down object to the view it looks in, the column matched with the stored value
// and the column shown. The map is keyed by the form's column, so if two objects dropped down on
// one column the later would replace the earlier.
DropDownMap dropDowns(const QString &name) {
    DropDownMap out;
    for (const CompiledObject *o : view(name).dropDownObjects())
        out.insert(o->def->column, {o->def->dropDown->view, o->def->dropDown->dataColumn,
                                    o->def->dropDown->displayColumn});
    return out;
}

// The two state columns share the key cod_uf but use different views: the birthplace shows the
// full name (CORVESSA in the retrieval test) and the identity card's issuer the abbreviation (CV).
const DropDownMap kCurrentDropDowns = {
    {"responsabilidade_cod_org", {"dddw_sig_ord", "cod_org", "c_sig_nom_org"}},
    {"cod_uf_naturlid", {"dddw_nom_uf", "cod_uf", "nom_uf"}},
    {"cod_uf_emis_ident", {"dddw_sigla_uf", "cod_uf", "sig_uf"}},
    {"vw_servd_cod_cargo", {"dddw_desc_cargo", "cod_cargo", "nom_compl_cargo"}},
    {"vw_cargccfg_dsc_cargo_cc_fg",
     {"dddw_desc_ccfg_matr", "cod_seq_cargo_cc_fg", "vw_cargccfg_dsc_cargo_cc_fg"}},
};

TEST(FormViews, DropDownsOfTheCurrentViews) {
    for (const QString &name : kCurrent)
        EXPECT_EQ(dropDowns(name), kCurrentDropDowns) << name.toStdString();
}

// The expectation starts as a copy of the current map and gains two entries, 5 + 2 = 7, so a
// lookup changed in kCurrentDropDowns is expected of both generations.
TEST(FormViews, SupersededViewsAlsoLookUpTheAssignmentUnitAndTheAddressState) {
    DropDownMap expected = kCurrentDropDowns;
    expected.insert("vw_servd_cod_org_lotacao",
                    {"dddw_desc_lotacao", "vw_servd_cod_org_lotacao", "c_lotacao_sig_nom"});
    expected.insert("cod_uf_end_pessoa", {"dddw_sigla_uf", "cod_uf", "sig_uf"});
    for (const QString &name : kSuperseded)
        EXPECT_EQ(dropDowns(name), expected) << name.toStdString();
}

// The print flow and the individual servant screen ask for these children by column name.
TEST(FormViews, ChildrenThePrintFlowAsksFor) {
    for (const QString &name : kAll) {
        DataView dw(forms().registry);
        dw.setDataObject(name);
        const bool superseded = kSuperseded.contains(name);
        EXPECT_NE(dw.getChild(QStringLiteral("vw_servd_cod_cargo")), nullptr) << name.toStdString();
        // Comparing the two conditions checks both sides: the superseded views must have this
        // child and the current ones must not, as they fetch the column without showing it.
        EXPECT_EQ(dw.getChild(QStringLiteral("vw_servd_cod_org_lotacao")) != nullptr, superseded)
            << name.toStdString();
        EXPECT_NE(dw.getChild(QStringLiteral("vw_cargccfg_dsc_cargo_cc_fg")), nullptr)
            << name.toStdString();
        // A column that is fetched but has no drop-down has no child, and getChild answers with a
        // null pointer.
        EXPECT_EQ(dw.getChild(QStringLiteral("vw_hisocucc_num_matr_ocup")), nullptr)
            << name.toStdString();
    }
}

// Only column objects count. A column that prints just through a computed field is not in the set:
// c_end_bairro prints the street from txt_end_pessoa, yet txt_end_pessoa is among the hidden
// columns below. A column drawn twice counts once.
QSet<QString> shownColumns(const ViewDefinition &d) {
    QSet<QString> shown;
    for (const Band *b : bands(d))
        for (const ViewObject &o : b->objects)
            if (o.type == ViewObject::Type::Column)
                shown.insert(o.column);
    return shown;
}

TEST(FormViews, ColumnsFetchedButNotShown) {
    const QSet<QString> hidden = {"responsabilidade_cod_respons",
                                  "responsabilidade_dat_exonera",
                                  "responsabilidade_dat_prest_conta",
                                  "responsabilidade_dat_aprov_tce",
                                  "responsabilidade_nom_sub_unid",
                                  "vw_servd_cod_org_lotacao",
                                  "cod_munic",
                                  "cod_uf_end_pessoa",
                                  "cod_ddd_pessoa",
                                  "num_tel_pessoa",
                                  "txt_end_pessoa",
                                  "vw_servd_dat_port_nomea_servidor",
                                  "vw_servd_dat_doval_nomea_servidor",
                                  "vw_servd_dsc_especd",
                                  "vw_servd_num_matr_servidor",
                                  "vw_hisocucc_num_matr_ocup"};
    QSet<QString> expected;
    for (const ColumnCase &c : kColumns)
        expected.insert(QString::fromLatin1(c.name));
    // 51 columns less 16 hidden ones leave 35. The sets are compared for equality, so a hidden
    // column that gets placed on a form fails just as a shown one that disappears does.
    expected -= hidden;
    for (const QString &name : kCurrent)
        EXPECT_EQ(shownColumns(view(name).definition), expected) << name.toStdString();
}

// ---------------------------------------------------------------- page and geometry

TEST(FormViews, OnePortraitA4PagePerRow) {
    for (const QString &name : kAll) {
        SCOPED_TRACE(name.toStdString());
        const ViewDefinition &d = view(name).definition;
        // Positions and sizes are in thousandths of a centimetre, which is how a margin of 1500 is
        // 1.5 cm and how the constants kDrawableWidth and kDrawableHeight are meant.
        EXPECT_EQ(d.units, Units::Cm1000);
        EXPECT_EQ(d.page.paper, PageSetup::Paper::A4);
        EXPECT_EQ(d.page.orientation, PageSetup::Orientation::Portrait);
        EXPECT_EQ(d.page.marginLeft, 1500);
        EXPECT_EQ(d.page.marginRight, 1500);
        EXPECT_EQ(d.page.marginTop, 1000);
        EXPECT_EQ(d.page.marginBottom, 1500);
        EXPECT_EQ(d.header.height, 2354);
        EXPECT_EQ(d.detail.height, 23944);
        EXPECT_EQ(d.summary.height, 0);
        // The current forms have no footer band and the superseded ones do; each side of the
        // equality is checked for every view.
        EXPECT_EQ(d.footer.height == 0, kCurrent.contains(name));
        // Header and detail take 2354 + 23944 = 26298 of the 27200 available, leaving at most 902
        // for a footer. A second detail band cannot fit on the same page, so each row starts a
        // page of its own.
        EXPECT_LE(d.header.height + d.detail.height + d.footer.height, kDrawableHeight);
        EXPECT_TRUE(d.sort.isEmpty());
        EXPECT_TRUE(d.groups.isEmpty());
        EXPECT_TRUE(d.updateTable.isEmpty());
    }
}

// Selects the objects that must not cover one another. Bitmaps are included although they carry no
// text, since a picture can hide what it overlaps. Rectangles and lines are left out because they
// frame and underline the others.
bool printsText(const ViewObject &o) {
    return o.type == ViewObject::Type::Text || o.type == ViewObject::Type::Column ||
           o.type == ViewObject::Type::Compute || o.type == ViewObject::Type::Bitmap;
}

// The continuation of a wrapped statement stands inside the statement's box, after the text of
// its second line; FormTextFit checks the measured text instead.
bool placedInsideByDesign(const ViewObject &a, const ViewObject &b) {
    // Comparing sets makes the order of the two objects irrelevant. The exemption holds for this
    // one pair; either of them overlapping a third object still fails.
    return QSet<QString>{a.name, b.name} ==
           QSet<QString>{QStringLiteral("t_irpf_nao_apresentou"), QStringLiteral("t_irpf_norma")};
}

TEST(FormViews, EveryObjectLiesInsideItsBandWithoutOverlapping) {
    for (const QString &name : kAll) {
        for (const Band *band : bands(view(name).definition)) {
            // Starts empty for every band, because positions are relative to the band and equal
            // coordinates in two bands do not meet on paper.
            QList<const ViewObject *> placed;
            for (const ViewObject &o : band->objects) {
                SCOPED_TRACE((name + u" "_s + o.name).toStdString());
                // A line is given by two end points instead of a box and may run in either
                // direction, so the smaller and the larger coordinate are tested. A horizontal or
                // vertical line has no width or height and would fail the checks for boxes.
                if (o.type == ViewObject::Type::Line) {
                    EXPECT_GE(std::min(o.x, o.x2), 0);
                    EXPECT_LE(std::max(o.x, o.x2), kDrawableWidth);
                    EXPECT_GE(std::min(o.y, o.y2), 0);
                    EXPECT_LE(std::max(o.y, o.y2), band->height);
                    continue;
                }
                // Boxes that only touch pass: a QRect at 0 with width 100 covers 0 to 99, so a
                // neighbour starting at 100 does not intersect it.
                const QRect box(o.x, o.y, o.width, o.height);
                EXPECT_GT(o.width, 0);
                EXPECT_GT(o.height, 0);
                EXPECT_GE(o.x, 0);
                EXPECT_GE(o.y, 0);
                EXPECT_LE(o.x + o.width, kDrawableWidth);
                EXPECT_LE(o.y + o.height, band->height);
                // Frames are still held inside the band by the checks above, but take no part in
                // the overlap test.
                if (!printsText(o))
                    continue;
                for (const ViewObject *other : placed)
                    EXPECT_TRUE(
                        placedInsideByDesign(o, *other) ||
                        !box.intersects(QRect(other->x, other->y, other->width, other->height)))
                        << "overlaps " << other->name.toStdString();
                // Added after its own comparison, so an object is never tested against itself and
                // each pair is looked at once.
                placed.append(&o);
            }
        }
    }
}

// Measures with the metrics the printed page uses.
class FormTextFit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

TEST_F(FormTextFit, EveryConstantTextFitsItsBox) {
    for (const QString &name : kAll) {
        FontTable fonts;
        TextMeasurer measure(fonts);
        for (const Band *band : bands(view(name).definition)) {
            for (const ViewObject &o : band->objects) {
                if (o.type != ViewObject::Type::Text || o.text.isEmpty())
                    continue;
                SCOPED_TRACE((name + u" "_s + o.name).toStdString());
                // The id belongs to this font table, so the measurer must be the one built on the
                // same table.
                const std::uint16_t font = fonts.id(o.font);
                // Text that does not wrap counts as one line and must fit the width. Wrapped text
                // is broken to the width by the measurer, so for it only the height can go wrong.
                const int lines = o.wrap ? measure.wrap(font, o.text, o.width).size() : 1;
                if (!o.wrap) {
                    EXPECT_LE(measure.width(font, o.text), o.width);
                }
                // Allows the text 30 units, 0.3 mm, more than the box: a box 250 high accepts
                // lines adding up to 280.
                EXPECT_LE(lines * measure.lineSpacing(font), o.height + 30);
            }
        }
    }
}

// ---------------------------------------------------------------- the shared layout

// "da mencionada norma." ends the second statement: it stands on the statement's second line,
// just after its last word.
TEST_F(FormTextFit, ContinuationFollowsTheSecondLineOfTheStatement) {
    for (const QString &name : kCurrent) {
        SCOPED_TRACE(name.toStdString());
        FontTable fonts;
        TextMeasurer measure(fonts);
        const ViewObject &statement = object(name, "t_irpf_nao_apresentou");
        const ViewObject &norma = object(name, "t_irpf_norma");
        // The continuation is measured with the statement's font id below, which is right only
        // while both objects use the same font.
        EXPECT_EQ(norma.font, statement.font);
        const std::uint16_t font = fonts.id(statement.font);
        const QStringList lines = measure.wrap(font, statement.text, statement.width);
        // Exactly two lines, since the text at index 1 is read next and the continuation is drawn
        // to follow the last line. A change of wording or font that rewraps the statement stops
        // the test here.
        ASSERT_EQ(lines.size(), 2);
        const int secondLineTop = statement.y + measure.lineSpacing(font);
        const int secondLineEnd = statement.x + measure.width(font, lines[1]);
        const int blank = measure.width(font, u" "_s);
        EXPECT_EQ(norma.y, secondLineTop);
        EXPECT_GT(norma.x, secondLineEnd);
        // The gap must be more than nothing and at most two blanks. If the second line ended at
        // 9000 and a blank were 70 wide, the continuation could start anywhere from 9001 to 9140.
        EXPECT_LE(norma.x, secondLineEnd + 2 * blank);
        // The continuation is a separate object, so nothing wraps it: it has to end before the
        // right edge of the statement's box.
        EXPECT_LE(norma.x + measure.width(font, norma.text), statement.x + statement.width);
    }
}

// Everything but the title line and two date formats is the same in the four current forms.
TEST(FormViews, CurrentFormsShareOneLayout) {
    const QSet<QString> titleObjects = {"t_titulo", "t_posicao_em", "data_parametro"};
    const QSet<QString> formatOnly = {"responsabilidade_data_comunicacao_tce",
                                      "vw_hisocucc_dat_doval_nomea_cc_fg"};
    // Turns a definition into a map from object name to its JSON, less what is allowed to differ.
    // Working on the JSON means a default written out in one form and omitted in another counts as
    // a difference.
    auto layout = [&](const QString &name) {
        const QJsonObject def = rawDefinition(name);
        QMap<QString, QJsonObject> objects;
        for (const char *band : {"header", "detail", "footer", "summary"}) {
            for (const QJsonValue &v : def.value(QLatin1String(band))[u"objects"_s].toArray()) {
                QJsonObject o = v.toObject();
                const QString objectName = o.value(u"name"_s).toString();
                if (titleObjects.contains(objectName))
                    continue;
                // Only the two format properties are dropped; position, font and the rest of these
                // fields are still compared.
                if (formatOnly.contains(objectName)) {
                    o.remove(u"editMask"_s);
                    o.remove(u"format"_s);
                }
                // The band is not part of an object's own JSON here, so it is added: an object
                // moved to another band with the same coordinates would otherwise look unchanged.
                o.insert(u"band"_s, QLatin1String(band));
                objects.insert(objectName, o);
            }
        }
        return objects;
    };
    const QMap<QString, QJsonObject> reference = layout(kHistorico);
    // Two empty maps would be equal, and rawDefinition gives an empty object for a file it cannot
    // read. The lower bound makes sure there is something to compare.
    EXPECT_GT(reference.size(), 150);
    for (const QString &name : {kRespons, kTipo, kIndividual}) {
        const QMap<QString, QJsonObject> other = layout(name);
        // Compares the sorted names first, so an added or missing object is reported as such. The
        // loop then names each shared object whose properties differ.
        EXPECT_EQ(other.keys(), reference.keys()) << name.toStdString();
        for (auto it = reference.begin(); it != reference.end(); ++it)
            EXPECT_EQ(other.value(it.key()), it.value())
                << name.toStdString() << " " << it.key().toStdString();
    }
}

// One piece of the title line with the font it is expected in; the pieces of a case are listed
// from left to right.
struct TitlePart {
    QString objectOrText;  // the text of a text object, or the name of the date field
    int size;
    bool bold;
};

TEST(FormViews, TitleLinePerView) {
    const QString prestacao =
        QStringLiteral("Cadastro do Responsável por Prestação / Tomada de Contas");
    // The titles are split differently into objects: one report keeps the words before the date in
    // the title text, another in a text of their own with a smaller, lighter font. The lists
    // therefore record the pieces and not just the full sentence.
    const QList<std::pair<QString, QList<TitlePart>>> cases = {
        {kHistorico,
         {{prestacao, 9, true}, {"posição em ", 8, false}, {"data_parametro", 8, false}}},
        {kRespons, {{prestacao + u" - posição em "_s, 9, true}, {"data_parametro", 9, true}}},
        {kTipo, {{"Cadastro do Responsável - posição em ", 9, true}, {"data_parametro", 9, false}}},
        {kIndividual, {{"Cadastro do Responsável ", 9, true}}},
        {kSuperseded[0],
         {{"Cadastro de Responsáveis por Prestação / Tomada de Contas", 8, true},
          {"posição em ", 8, false},
          {"data_parametro", 8, false}}},
    };
    for (const auto &[name, parts] : cases) {
        SCOPED_TRACE(name.toStdString());
        const ViewObject &frame = object(name, "r_titulo");
        const QRect frameBox(frame.x, frame.y, frame.width, frame.height);
        QList<const ViewObject *> inFrame;
        // Collects what lies wholly inside the title frame, whatever its name, so an extra object
        // placed there changes the count. Rectangles are skipped because the frame contains
        // itself.
        for (const ViewObject &o : view(name).definition.detail.objects)
            if (o.type != ViewObject::Type::Rectangle &&
                frameBox.contains(QRect(o.x, o.y, o.width, o.height)))
                inFrame.append(&o);
        // Objects are stored in the order of the definition, which need not be the order on paper;
        // sorting by x makes the list comparable with the expected parts.
        std::sort(inFrame.begin(), inFrame.end(),
                  [](const ViewObject *a, const ViewObject *b) { return a->x < b->x; });
        ASSERT_EQ(inFrame.size(), parts.size());
        for (int i = 0; i < parts.size(); ++i) {
            const ViewObject &o = *inFrame[i];
            EXPECT_EQ(o.type == ViewObject::Type::Text ? o.text : o.name, parts[i].objectOrText);
            EXPECT_EQ(o.font.size, parts[i].size) << i;
            EXPECT_EQ(o.font.bold, parts[i].bold) << i;
            // All parts must start at the height of the leftmost one, so the pieces read as a
            // single line.
            EXPECT_EQ(o.y, inFrame[0]->y);
            if (i > 0) {
                EXPECT_GE(o.x, inFrame[i - 1]->x + inFrame[i - 1]->width);
            }
        }
    }
    // The individual form's only argument is the registration number, so it has no reference date
    // to print: its title stands alone, centred, without a date field.
    EXPECT_EQ(object(kIndividual, "t_titulo").align, Align::Center);
    EXPECT_EQ(view(kIndividual).definition.object("data_parametro"), nullptr);
}

TEST(FormViews, DateFormatsThatDifferPerView) {
    struct Case {
        // The expected mask and format of the communication date, the mask of the gazette date and
        // the format of the title date, for one view.
        QString view;
        QString commMask, commFormat, gazetteMask, titleFormat;
    };
    const QString date = QStringLiteral("dd/mm/yyyy");
    const QString withTime = QStringLiteral("[shortdate] [time]");
    const QList<Case> cases = {
        {kHistorico, "", withTime, "DD/MM/YYYY", date},
        {kRespons, date, "", "DD/MM/YYYY", date},
        {kTipo, "", withTime, "DD/MM/YYYY", withTime},
        {kIndividual, "", withTime, date, ""},
    };
    // Masks are compared as written, so dd/mm/yyyy and DD/MM/YYYY count as different here even
    // though both print day, month and year.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view.toStdString());
        const ViewObject &comm = object(c.view, "responsabilidade_data_comunicacao_tce");
        EXPECT_EQ(comm.editMask, c.commMask);
        EXPECT_EQ(comm.format, c.commFormat);
        EXPECT_EQ(object(c.view, "vw_hisocucc_dat_doval_nomea_cc_fg").editMask, c.gazetteMask);
        // A case without a title format skips the title date, because object() would throw for a
        // field the view does not have.
        if (!c.titleFormat.isEmpty()) {
            // The date printed is the argument handed to retrieve, not a column, so it is the same
            // on each row.
            EXPECT_EQ(object(c.view, "data_parametro").expression, "ad_data_param");
            EXPECT_EQ(object(c.view, "data_parametro").format, c.titleFormat);
        }
    }
}

// ---------------------------------------------------------------- sections

TEST(FormViews, SectionTitlesInOrder) {
    const QStringList current = {
        "1 - Qualificação",
        "2 - Documentação",
        "3 - Endereço Residencial",
        "4 - Endereço Funcional/Comercial",
        "5 - Dados do Servidor",
        "6 - Dados do Procurador(caso constituído - apresentar procuração anexo):",
        "7 - Declaração de Bens e Rendas",
        "8 - Observações",
        "9 - Autenticações"};
    const QStringList superseded = {"Dados da Responsabilidade", "Dados Pessoais",
                                    "Dados Residenciais", "Dados Funcionais Atuais",
                                    "Informações Adicionais:"};
    for (const QString &name : kAll) {
        const QStringList &expected = kCurrent.contains(name) ? current : superseded;
        // Collected in the order of the definition without sorting. The texts and the rising y
        // below then prove that the definition lists the sections in the order they are printed.
        QList<const ViewObject *> titles;
        for (const ViewObject &o : view(name).definition.detail.objects)
            if (o.name.startsWith(QStringLiteral("t_secao_")))
                titles.append(&o);
        ASSERT_EQ(titles.size(), expected.size()) << name.toStdString();
        for (int i = 0; i < titles.size(); ++i) {
            EXPECT_EQ(titles[i]->text, expected[i]) << name.toStdString();
            EXPECT_TRUE(titles[i]->font.bold);
            EXPECT_EQ(titles[i]->font.size, 8);
            // The generations are set in different faces, which is why the face is chosen per view
            // while size and weight are shared.
            EXPECT_EQ(titles[i]->font.face, kCurrent.contains(name) ? "Arial" : "MS Sans Serif");
            if (i > 0) {
                EXPECT_GT(titles[i]->y, titles[i - 1]->y);
            }
        }
    }
}

// Horizontal and reaching exactly from 0 to the drawable width, drawn in either direction. A line
// that stops short of a margin does not count as a section rule.
bool isRuleAcrossThePage(const ViewObject &o) {
    return o.type == ViewObject::Type::Line && o.y == o.y2 && std::min(o.x, o.x2) == 0 &&
           std::max(o.x, o.x2) == kDrawableWidth;
}

// Each section ends with a rule across the page, before the next one begins.
TEST(FormViews, EverySectionEndsWithARule) {
    for (const QString &name : kAll) {
        const Band &detail = view(name).definition.detail;
        QList<int> starts;
        for (const ViewObject &o : detail.objects)
            if (o.name.startsWith(QStringLiteral("t_secao_")))
                starts.append(o.y);
        // The band's lower edge serves as the start of a section after the last, so the final
        // section is tested like the others: nine titles give ten heights and nine intervals.
        starts.append(detail.height);
        for (int i = 0; i + 1 < starts.size(); ++i) {
            const bool ruled =
                std::any_of(detail.objects.begin(), detail.objects.end(), [&](const ViewObject &o) {
                    // Strictly between the two titles, so a rule at the very height of a title
                    // belongs to neither section.
                    return isRuleAcrossThePage(o) && o.y > starts[i] && o.y < starts[i + 1];
                });
            EXPECT_TRUE(ruled) << name.toStdString() << " section " << i + 1;
        }
    }
}

// The lines of the unit block and of sections 1 to 6 and 9, top to bottom, each with its objects
// from left to right.
const QList<QStringList> kFormLines = {
    {"responsabilidade_cod_org_t", "responsabilidade_cod_org", "t_orgao_superior_t",
     "t_orgao_superior", "t_exercicio"},
    {"tipo_responsabilidade_dsc_respons_t", "tipo_responsabilidade_dsc_respons",
     "responsabilidade_tipo_perfil_t", "responsabilidade_tipo_perfil"},
    {"t_secao_1"},
    {"vw_servd_nom_resum_servidor_t", "vw_servd_nom_resum_servidor",
     "responsabilidade_num_matr_servidor_t", "responsabilidade_num_matr_servidor"},
    {"cod_uf_naturlid_t", "cod_uf_naturlid", "dat_nasc_pessoa_t", "dat_nasc_pessoa"},
    {"nom_pai_pessoa_t", "nom_pai_pessoa"},
    {"nom_mae_pessoa"},
    {"t_secao_2"},
    {"num_ident_pessoa_t", "num_ident_pessoa", "sig_org_ident_pessoa_t", "sig_org_ident_pessoa",
     "cod_uf_emis_ident_t", "cod_uf_emis_ident", "dat_emis_ident_pessoa_t",
     "dat_emis_ident_pessoa"},
    {"vw_servd_num_cpf_pessoa_t", "vw_servd_num_cpf_pessoa", "t_crc"},
    {"num_titul_eleit_t", "num_titul_eleit", "num_zona_eleit_t", "num_zona_eleit",
     "num_secao_eleit_t", "num_secao_eleit"},
    {"t_secao_3"},
    {"c_end_bairro_t", "c_end_bairro"},
    {"nom_bairro_end_pessoa_t", "nom_bairro_end_pessoa", "vw_municipio_nom_munic_t",
     "vw_municipio_nom_munic"},
    {"num_cep_end_pessoa_t", "num_cep_end_pessoa", "c_ddd_telefone_t", "c_ddd_telefone"},
    {"t_secao_4"},
    {"t_org_endereco_t", "t_org_endereco"},
    {"t_org_bairro_t", "t_org_bairro", "t_org_municipio_t", "t_org_municipio"},
    {"t_org_cep_t", "t_org_cep", "t_org_telefone_t", "t_org_telefone",
     "vw_servd_dsc_email_pessoa_t", "vw_servd_dsc_email_pessoa"},
    {"t_secao_5"},
    {"vw_servd_dsc_area_t", "vw_servd_dsc_area", "vw_servd_cod_cargo_t", "vw_servd_cod_cargo"},
    {"vw_cargccfg_dsc_cargo_cc_fg_t", "vw_cargccfg_dsc_cargo_cc_fg"},
    {"responsabilidade_num_matr_servidor_1_t", "responsabilidade_num_matr_servidor_1",
     "vw_hisocucc_dat_nomea_cargo_cc_fg_t", "vw_hisocucc_dat_nomea_cargo_cc_fg", "t_periodo_a",
     "vw_hisocucc_dat_exonera_cargo_cc_fg"},
    {"t_nomeacao"},
    {"vw_hisocucc_num_port_nomea_cargo_cc_fg_t", "vw_hisocucc_num_port_nomea_cargo_cc_fg",
     "vw_hisocucc_dat_nomea_cargo_cc_fg_1_t", "vw_hisocucc_dat_nomea_cargo_cc_fg_1",
     "vw_hisocucc_dat_doval_nomea_cc_fg_t", "vw_hisocucc_dat_doval_nomea_cc_fg"},
    {"t_exoneracao"},
    {"vw_hisocucc_num_port_exonera_cargo_cc_fg_t", "vw_hisocucc_num_port_exonera_cargo_cc_fg",
     "vw_hisocucc_dat_exonera_cargo_cc_fg_1_t", "vw_hisocucc_dat_exonera_cargo_cc_fg_1",
     "responsabilidade_dat_public_exonera_t", "responsabilidade_dat_public_exonera"},
    {"t_delegacao"},
    {"responsabilidade_ato_nomea_t", "responsabilidade_ato_nomea", "responsabilidade_dat_nomea_t",
     "responsabilidade_dat_nomea", "responsabilidade_dat_public_nomea_t",
     "responsabilidade_dat_public_nomea"},
    {"responsabilidade_data_comunicacao_tce_t", "responsabilidade_data_comunicacao_tce",
     "responsabilidade_num_proc_prest_conta_t", "responsabilidade_num_proc_prest_conta"},
    {"t_secao_6"},
    {"t_proc_nome"},
    {"t_proc_endereco"},
    {"t_proc_bairro", "t_proc_municipio"},
    {"t_proc_cep", "t_proc_telefone"},
    {"t_proc_identidade", "t_proc_cpf"},
    {"t_secao_9"},
    {"t_elaborado_por", "t_aut_cargo"},
    {"t_aut_matricula", "t_aut_data", "t_aut_assinatura"},
};

// Objects of one line share their bottom edge (labels in a larger font stand higher); the next
// line begins below the whole of the previous one.
TEST(FormViews, LabelsAndValuesStandOnTheirLines) {
    for (const QString &name : kCurrent) {
        SCOPED_TRACE(name.toStdString());
        // The title frame's top is the first limit; from then on each line's bottom edge is the
        // limit for the one below.
        int previousBottom = object(name, "r_titulo").y;
        for (const QStringList &line : kFormLines) {
            SCOPED_TRACE(line.first().toStdString());
            const ViewObject &first = object(name, line.first());
            // The leftmost object sets the line's bottom edge. If it starts at 100 and is 30 high
            // the edge is 130, and a neighbour 40 high must start at 90 to stand on it.
            const int bottom = first.y + first.height;
            EXPECT_GE(first.y, previousBottom);
            int right = 0;
            for (const QString &objectName : line) {
                const ViewObject &o = object(name, objectName);
                EXPECT_EQ(o.y + o.height, bottom) << objectName.toStdString();
                // Starts from 0 on each line and moves to the right edge of the object just
                // checked, so the names in kFormLines have to be in printing order and may touch
                // but not overlap.
                EXPECT_GE(o.x, right) << objectName.toStdString();
                right = o.x + o.width;
            }
            previousBottom = bottom;
        }
    }
}

// In sections 1 to 6 labels and values stand on an underline, with a few exceptions.
TEST(FormViews, UnderlinedLabelsAndValuesOfTheFirstSixSections) {
    // Exact object names, so a field and its label are separate entries: the communication date is
    // listed without its label, the process number with it.
    const QSet<QString> notUnderlined = {"t_secao_1",
                                         "t_secao_2",
                                         "t_secao_3",
                                         "t_secao_4",
                                         "t_secao_5",
                                         "t_secao_6",
                                         "t_nomeacao",
                                         "t_exoneracao",
                                         "t_delegacao",  // sub-headings
                                         "responsabilidade_num_proc_prest_conta",
                                         "responsabilidade_num_proc_prest_conta_t",
                                         "responsabilidade_data_comunicacao_tce",
                                         "vw_servd_dsc_email_pessoa",
                                         "vw_hisocucc_dat_nomea_cargo_cc_fg"};
    for (const QString &name : kCurrent) {
        const int from = object(name, "t_secao_1").y;
        const int to = object(name, "t_secao_7").y;
        int checked = 0;
        for (const ViewObject &o : view(name).definition.detail.objects) {
            // Objects belong to the sections by their top edge, from the title of section 1 up to
            // but not including that of section 7. Lines and rectangles have no say in the matter.
            if (!printsText(o) || o.y < from || o.y >= to)
                continue;
            ++checked;
            // Tests both ways: an object in the list must not be underlined and one outside it
            // must be, so the list has to be updated with the layout.
            EXPECT_EQ(o.border == Border::Underline, !notUnderlined.contains(o.name))
                << name.toStdString() << " " << o.name.toStdString();
        }
        // Makes sure the range between the two titles really caught the fields; without it, a
        // moved section title could leave the loop with next to nothing to check.
        EXPECT_GT(checked, 90) << name.toStdString();
    }
}

TEST(FormViews, FontsOfTheCurrentForms) {
    for (const QString &name : kCurrent) {
        const int from = object(name, "t_secao_1").y;
        for (const ViewObject &o : view(name).definition.detail.objects) {
            // Section titles have a test of their own, and the block above section 1 uses other
            // fonts, two of which are checked after the loop.
            if (!printsText(o) || o.y < from || o.name.startsWith(QStringLiteral("t_secao_")))
                continue;
            SCOPED_TRACE((name + u" "_s + o.name).toStdString());
            EXPECT_EQ(o.font.face, QStringLiteral("Arial"));
            EXPECT_EQ(o.font.size, 7);
            // The three statement marks are the only bold texts expected below the section titles;
            // bold anywhere else fails too.
            EXPECT_EQ(o.font.bold, o.name.startsWith(QStringLiteral("t_msg_irpf_")));
        }
        // Stands in the unit block above section 1, outside the range of the loop, so its fixed
        // text and different font are checked by name.
        const ViewObject &velm = object(name, "t_orgao_superior");
        EXPECT_EQ(velm.text, "VELM");
        EXPECT_EQ(velm.font, (FontSpec{"MS Sans Serif", 8, false, false, false}));
        EXPECT_EQ(object(name, "responsabilidade_cod_org_t").font,
                  (FontSpec{"Arial", 8, true, false, false}));
    }
}

TEST(FormViews, HeaderBlock) {
    for (const QString &name : kAll) {
        SCOPED_TRACE(name.toStdString());
        const ViewDefinition &d = view(name).definition;
        const ViewObject &logo = object(name, "p_logo");
        EXPECT_EQ(logo.file, "logo_estado.bmp");
        EXPECT_EQ(logo.width, 1270);
        EXPECT_EQ(logo.height, 1030);
        const ViewObject &box = object(name, "r_protocolo");
        EXPECT_EQ(box.width, 5700);
        EXPECT_EQ(box.height, 2200);
        // Flush with the right margin: with a width of 5700 the box has to start at 18000 - 5700 =
        // 12300.
        EXPECT_EQ(box.x + box.width, kDrawableWidth);
        const ViewObject &today = object(name, "compute_data");
        EXPECT_EQ(today.expression, "today()");
        EXPECT_EQ(today.format, "dd/mm/yyyy");
        EXPECT_EQ(today.x, 0);
        // In the lower half of the header, that is below 2354 / 2 = 1177.
        EXPECT_GT(today.y, d.header.height / 2);
        // Gathers the header texts in the order of the definition, so reordering them there fails
        // the comparison even if the printed page looks the same.
        QStringList texts;
        for (const ViewObject &o : d.header.objects)
            if (o.type == ViewObject::Type::Text)
                texts.append(o.text);
        EXPECT_EQ(
            texts,
            (QStringList{
                "Governo do Estado do Corvessa", "Rizadavivo vo Vurazu ro Didizaz a Riviruzizi",
                "Universidade do Estado do Corvessa", "Serviço Público Estadual",
                "Processo Nº.:______________________", "Data: _____/_____/_______Fls.________",
                "Rubrica: __________________________"}));
    }
}

// The names of the three objects that make up one statement, opening parenthesis, mark and
// sentence, with the wording expected of the last. The closing parenthesis is the first character
// of the sentence.
struct IrpfStatement {
    const char *check;
    const char *mark;
    const char *statement;
    const char *text;
};

const IrpfStatement kIrpf[] = {
    {"check_apresentou", "t_msg_irpf_s", "t_irpf_apresentou",
     ") O servidor apresentou a declaração de bens, com a indicação das fontes de rendas à "
     "Unidade de Pessoal, na forma do artigo 1º c/c o artigo 2º da Deliberação  TCE/CV nº "
     "180/94"},
    {"check_nao_apresentou", "t_msg_irpf_n", "t_irpf_nao_apresentou",
     ") O servidor não apresentou a declaração de bens, com a indicação das fontes de rendas "
     "à Unidade de Pessoal, na forma do artigo 1º c/c o artigo 2º da Deliberação  TCE/CV nº "
     "180/94. Indicar no campo observações as medidas adotadas com base no artigo 8º"},
    {"check_isento", "t_msg_irpf_i", "t_irpf_isento", ") Servidor isento de apresentação do IRPF"},
};

TEST(FormViews, IrpfBlockMarksSitInsideTheParentheses) {
    for (const QString &name : kCurrent) {
        // The first statement must come below the title of section 7; each later one must come
        // below the top of the statement before it.
        int previousY = object(name, "t_secao_7").y;
        for (const IrpfStatement &s : kIrpf) {
            SCOPED_TRACE((name + u" "_s + QLatin1String(s.mark)).toStdString());
            const ViewObject &check = object(name, QLatin1String(s.check));
            const ViewObject &mark = object(name, QLatin1String(s.mark));
            const ViewObject &statement = object(name, QLatin1String(s.statement));
            EXPECT_EQ(check.text, "( ");
            EXPECT_EQ(mark.type, ViewObject::Type::Text);
            // The mark is an empty text in the definition and is filled at run time through
            // setObjectText, as the next test does. What is checked here is only the room kept for
            // it.
            EXPECT_TRUE(mark.text.isEmpty());
            EXPECT_EQ(mark.font, (FontSpec{"Arial", 7, true, false, false}));
            // The sentences hold accented letters and are decoded as UTF-8; the object names are
            // plain ASCII, for which QLatin1String is enough.
            EXPECT_EQ(statement.text, QString::fromUtf8(s.text));
            EXPECT_EQ(check.y, mark.y);
            EXPECT_EQ(mark.y, statement.y);
            EXPECT_GT(check.y, previousY);
            // From left to right without overlap: the opening parenthesis, the mark, then the
            // sentence with its closing parenthesis. A mark set later therefore prints between the
            // two.
            EXPECT_LE(check.x + check.width, mark.x);
            EXPECT_LE(mark.x + mark.width, statement.x);
            EXPECT_EQ(statement.width, 17200);
            // Wrapping is expected exactly of the sentences longer than 100 characters: the first
            // two wrap, the short one about exemption does not.
            EXPECT_EQ(statement.wrap, statement.text.size() > 100);
            previousY = statement.y;
        }
        const ViewObject &norma = object(name, "t_irpf_norma");
        const ViewObject &second = object(name, "t_irpf_nao_apresentou");
        EXPECT_EQ(norma.text, "da mencionada norma.");
        // Only the starting point has to lie in the sentence's box here; the exact place after the
        // last word needs font metrics and is checked in FormTextFit.
        EXPECT_TRUE(QRect(second.x, second.y, second.width, second.height)
                        .contains(QPoint(norma.x, norma.y)));
        // The loop compares only the tops, so this adds that the last statement starts below the
        // whole two-line box of the second.
        EXPECT_GE(object(name, "t_irpf_isento").y, second.y + second.height);
    }
    for (const QString &name : kSuperseded)
        for (const IrpfStatement &s : kIrpf)
            EXPECT_EQ(view(name).definition.object(QLatin1String(s.mark)), nullptr)
                << name.toStdString();
}

TEST(FormViews, MarksAndBusinessAddressAreSettableTexts) {
    const QStringList settable = {"t_msg_irpf_s",   "t_msg_irpf_n",  "t_msg_irpf_i",
                                  "t_org_endereco", "t_org_bairro",  "t_org_municipio",
                                  "t_org_cep",      "t_org_telefone"};
    for (const QString &name : kCurrent) {
        DataView dw(forms().registry);
        dw.setDataObject(name);
        for (const QString &text : settable) {
            SCOPED_TRACE((name + u" "_s + text).toStdString());
            // Before anything is set, the marks are empty and the address objects already hold
            // some text; the equality checks both kinds in one line.
            EXPECT_EQ(dw.objectText(text).isEmpty(), text.startsWith(QStringLiteral("t_msg")));
            dw.setObjectText(text, QStringLiteral("X"));
            EXPECT_EQ(dw.objectText(text), "X");
        }
    }
}

// ---------------------------------------------------------------- display on a row

class FormRow : public ::testing::TestWithParam<QString> {
  protected:
    void SetUp() override {
        dw.setDataObject(GetParam());
        // The row added to the empty control must be number 1, since set() and shown() always
        // address row 1.
        ASSERT_EQ(dw.insertRow(0), 1);
    }
    void set(const char *column, const Value &v) { dw.setItem(1, QLatin1String(column), v); }
    QString shown(const char *objectName) { return dw.displayText(1, QLatin1String(objectName)); }
    bool superseded() const { return kSuperseded.contains(GetParam()); }

    // Each test gets its own control, with no transaction set. What it shows comes from the values
    // set by hand and from the definition.
    DataView dw{forms().registry};
};

TEST_P(FormRow, ProcessNumberRebuiltFrom2014) {
    // From 2014 on the organisation turns into a numeric code placed before the number:
    // 00123/QAVI/2015 prints as E-26/008/00123/2015, with 008 for QAVI and 007 for ABCD. Numbers
    // of 2010 and 2013 print as stored, whichever the organisation.
    const QList<std::pair<const char *, const char *>> cases = {
        {"00123/QAVI/2015", "E-26/008/00123/2015"},
        {"00456/ABCD/2016", "E-26/007/00456/2016"},
        {"00789/ABCD/2010", "00789/ABCD/2010"},
        {"00321/QAVI/2013", "00321/QAVI/2013"},
    };
    for (const auto &[stored, printed] : cases) {
        set("responsabilidade_num_proc_prest_conta", Value::string(QLatin1String(stored)));
        EXPECT_EQ(shown("responsabilidade_num_proc_prest_conta"), QLatin1String(printed));
        // Only the displayed text is rebuilt; the item keeps the stored number, so code reading
        // the column sees the original form.
        EXPECT_EQ(dw.getItemString(1, "responsabilidade_num_proc_prest_conta"),
                  QLatin1String(stored));
    }
    set("responsabilidade_num_proc_prest_conta", Value());
    // A null number has no parts to rebuild and shows as nothing, without a leftover prefix.
    EXPECT_EQ(shown("responsabilidade_num_proc_prest_conta"), QString());
}

TEST_P(FormRow, PublicationDateHiddenWhenNullItsLabelStays) {
    const CompiledObject &date = *dw.view()->object("responsabilidade_dat_public_nomea");
    const CompiledObject &label = *dw.view()->object("responsabilidade_dat_public_nomea_t");
    // The new row has not been given a date yet, so this is the null case. Visibility is evaluated
    // per row, which is why the row number goes with the object.
    EXPECT_FALSE(dw.isVisible(date, 1));
    EXPECT_TRUE(dw.isVisible(label, 1));
    set("responsabilidade_dat_public_nomea", Value::dateTime(QDate(2016, 4, 12)));
    EXPECT_TRUE(dw.isVisible(date, 1));
    EXPECT_EQ(shown("responsabilidade_dat_public_nomea"), "12/04/2016");
}

TEST_P(FormRow, AddressTelephoneAndPostalCode) {
    set("txt_end_pessoa", Value::string("  Rua das Acácias, 12"));
    set("nom_bairro_end_pessoa", Value::string("Vila Nova"));
    set("cod_ddd_pessoa", Value::string(" 21 "));
    set("num_tel_pessoa", Value::string("23340000"));
    set("num_cep_end_pessoa", Value::integer(20550013));
    // Blanks around the stored street and area code are trimmed. The superseded forms append the
    // neighbourhood to the street with a dash; the current ones leave it out, since they print
    // nom_bairro_end_pessoa in a field of its own.
    EXPECT_EQ(shown("c_end_bairro"),
              superseded() ? "Rua das Acácias, 12 - Vila Nova" : "Rua das Acácias, 12");
    EXPECT_EQ(shown("c_ddd_telefone"), "21 - 23340000");
    // The postal code is a number and prints as bare digits, without separators.
    EXPECT_EQ(shown("num_cep_end_pessoa"), "20550013");
}

TEST_P(FormRow, DatesAsDayMonthYear) {
    set("dat_nasc_pessoa", Value::dateTime(QDate(1970, 3, 5)));
    set("vw_hisocucc_dat_nomea_cargo_cc_fg", Value::dateTime(QDate(2019, 1, 2)));
    EXPECT_EQ(shown("dat_nasc_pessoa"), "05/03/1970");
    EXPECT_EQ(shown("vw_hisocucc_dat_nomea_cargo_cc_fg"), "02/01/2019");
    // The fields below are checked on the current forms only; the column for the gazette date is
    // among those the earlier version does not read.
    if (superseded())
        return;
    // A second field on the form for the same appointment date: it follows the value set above
    // without being set itself.
    EXPECT_EQ(shown("vw_hisocucc_dat_nomea_cargo_cc_fg_1"), "02/01/2019");
    set("vw_hisocucc_dat_doval_nomea_cc_fg", Value::dateTime(QDate(2019, 1, 9)));
    EXPECT_EQ(shown("vw_hisocucc_dat_doval_nomea_cc_fg"), "09/01/2019");
}

// The communication date and the profile are not in the earlier version.
using CurrentFormRow = FormRow;

// CurrentFormRow is the same class under another name. GoogleTest treats it as a separate suite,
// which lets these tests run over kCurrent alone while the FormRow tests run over all views.
TEST_P(CurrentFormRow, CommunicationDatePrintsItsTimeExceptOnTheAtDateReport) {
    const Value communicated = Value::dateTime(QDate(2016, 4, 12), QTime(14, 30));
    set("responsabilidade_data_comunicacao_tce", communicated);
    const QString text = shown("responsabilidade_data_comunicacao_tce");
    if (GetParam() == kRespons) {
        EXPECT_EQ(text, "12/04/2016");
    } else {
        // The expected text is made with the same formatter because the short date depends on the
        // locale. The next check pins the time itself, so that both sides being wrong alike would
        // still be noticed.
        EXPECT_EQ(text, formatValue(communicated, QStringLiteral("[shortdate] [time]")));
        EXPECT_TRUE(text.contains(QStringLiteral("14:30"))) << text.toStdString();
    }
}

TEST_P(CurrentFormRow, ProfileThroughItsCodeTable) {
    set("responsabilidade_tipo_perfil", Value::string("T"));
    EXPECT_EQ(shown("responsabilidade_tipo_perfil"), "TITULAR");
    set("responsabilidade_tipo_perfil", Value::string("S"));
    EXPECT_EQ(shown("responsabilidade_tipo_perfil"), "SUBSTITUTO");
    set("responsabilidade_tipo_perfil", Value::string("X"));
    // A code missing from the table is shown as it is instead of as blank.
    EXPECT_EQ(shown("responsabilidade_tipo_perfil"), "X");
}

TEST_P(FormRow, PageCounter) {
    const CompiledObject &counter = *dw.view()->object("compute_pagina");
    // The page number and page count are passed in, as only the printing of a whole report knows
    // them: page 2 of 3 here.
    EXPECT_EQ(dw.displayText(1, counter, 2, 3), superseded() ? "Página 2 de 3" : "2 de 3");
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and names must
// differ within an instantiation. The view names meet both rules, so failures can be told apart by
// view.
std::string viewParamName(const ::testing::TestParamInfo<QString> &param) {
    return param.param.toStdString();
}

// Five FormRow tests over seven views make 35 cases, and the two CurrentFormRow tests over four
// views make 8.
INSTANTIATE_TEST_SUITE_P(AllForms, FormRow, ::testing::ValuesIn(kAll), viewParamName);
INSTANTIATE_TEST_SUITE_P(CurrentForms, CurrentFormRow, ::testing::ValuesIn(kCurrent),
                         viewParamName);

// ---------------------------------------------------------------- retrieval

QDateTime at(int y, int m, int d) {
    // Midnight in UTC, so the key dates do not depend on the time zone of the machine running the
    // tests.
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

// The key of one appointment, and the reference date, in the argument order of each report.
struct AppointmentKey {
    QString registration;
    qint64 type;
    QString unit;
    // Matched to the second: a key one second later finds no row, as EveryPartOfTheKeyMustMatch
    // shows.
    QDateTime appointed;
};

QList<Value> reportArguments(const QString &viewName, const AppointmentKey &k,
                             const Value &reference = Value()) {
    const Value registration = Value::string(k.registration);
    const Value type = Value::integer(k.type);
    const Value unit = Value::string(k.unit);
    const Value appointed = Value::dateTime(k.appointed);
    // The prefix also matches the _old version, which takes the same order. The other four keyed
    // reports share the second order. kIndividual takes the registration number alone, so its
    // callers build that list themselves.
    if (viewName.startsWith(kHistorico))
        return {registration, type, appointed, reference, unit};
    return {registration, type, unit, appointed, reference};
}

// These keys must agree with the rows in forms_fixture.sql. Each stands for one situation: kAna
// has no commissioned position, kBruno has two in force, kDavi has left his, and kCarla and kElisa
// lack the municipality of their address.
const AppointmentKey kAna = {u"00000101"_s, 30, u"020000000000"_s, at(2015, 3, 2)};
const AppointmentKey kBruno = {u"00000102"_s, 30, u"020000000000"_s, at(2016, 5, 10)};
const AppointmentKey kCarla = {u"00000103"_s, 40, u"020000000000"_s, at(2017, 1, 2)};
const AppointmentKey kDavi = {u"00000104"_s, 30, u"020000000000"_s, at(2018, 7, 1)};
const AppointmentKey kElisa = {u"00000105"_s, 40, u"010000000000"_s, at(2019, 1, 2)};

// The columns taken from the commissioned position. They are null together when no position is
// joined to the row, which is how the tests recognise that case.
const QStringList kPositionColumns = {
    u"vw_hisocucc_num_matr_ocup"_s, u"vw_cargccfg_dsc_cargo_cc_fg"_s,
    u"vw_hisocucc_dat_nomea_cargo_cc_fg"_s, u"vw_hisocucc_dat_exonera_cargo_cc_fg"_s};

class FormRetrieval : public ::testing::Test {
  protected:
    // The database is built once and shared by all tests of the suite, which only read from it.
    // GoogleTest calls this before the first of them.
    static void SetUpTestSuite() {
        ensureGuiApplication();
        s_dir = new QTemporaryDir;
        s_error = new QString;
        const QString file = s_dir->filePath(u"forms.sqlite"_s);
        // The connection is opened only if the file was created. If either step fails s_sqlca
        // stays null, and SetUp then fails each test with the text in s_error.
        if (test::createFixtureDatabase(file, test::fixturePath(u"forms_fixture.sql"_s), s_error))
            s_sqlca = test::openSqlite(file, s_error).release();
    }
    static void TearDownTestSuite() {
        // The connection goes first: deleting the QTemporaryDir removes the database file, which
        // must no longer be open by then.
        delete s_sqlca;
        delete s_error;
        delete s_dir;
        // Reset so that a repeated run of the suite which fails to open the database finds null
        // here and not a pointer to a deleted object.
        s_sqlca = nullptr;
        s_error = nullptr;
        s_dir = nullptr;
    }
    void SetUp() override { ASSERT_NE(s_sqlca, nullptr) << s_error->toStdString(); }

    // A control holding the view, retrieved with the values; fails the test on -1.
    std::unique_ptr<DataView> retrieve(const QString &viewName, const QList<Value> &values) {
        auto dw = std::make_unique<DataView>(forms().registry);
        dw->setDataObject(viewName);
        dw->setTransObject(s_sqlca);
        const long rows = dw->retrieve(values);
        // Retrieving no rows is a valid result; only a negative count is a failure. The control is
        // returned in either case, so callers still check rowCount before reading a row.
        EXPECT_GE(rows, 0) << viewName.toStdString() << ": " << dw->lastError().toStdString();
        return dw;
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline QString *s_error = nullptr;
    static inline Transaction *s_sqlca = nullptr;
};

// The six reports that take a whole appointment key. kIndividual is left out and has tests of its
// own.
const QStringList kKeyedViews = kReports + kSuperseded;

TEST_F(FormRetrieval, ServantWithoutCommissionedPositionGivesOneRowWithThePositionBlank) {
    for (const QString &name : kKeyedViews) {
        SCOPED_TRACE(name.toStdString());
        const auto dw = retrieve(name, reportArguments(name, kAna));
        // A single row with null position columns shows an outer join: an inner join would have
        // dropped the servant altogether. The assertion also guards the reads of row 1 below.
        ASSERT_EQ(dw->rowCount(), 1);
        for (const QString &column : kPositionColumns)
            EXPECT_TRUE(dw->getItem(1, column).isNull()) << column.toStdString();
        EXPECT_EQ(dw->getItemString(1, u"responsabilidade_num_matr_servidor"_s), kAna.registration);
        EXPECT_EQ(dw->getItemString(1, u"tipo_responsabilidade_dsc_respons"_s),
                  u"ORDENADOR DE DESPESA"_s);
        EXPECT_EQ(dw->getItemString(1, u"vw_municipio_nom_munic"_s), u"VILA NOVA DO SUL"_s);
        EXPECT_EQ(dw->getItemString(1, u"vw_servd_nom_resum_servidor"_s), u"ANA LUCIA FERREIRA"_s);
        EXPECT_EQ(dw->getItemNumber(1, u"num_cep_end_pessoa"_s), 20550013);
        // Shows the rebuilding of process numbers working on a value that came from the database
        // and not from setItem.
        EXPECT_EQ(dw->displayText(1, u"responsabilidade_num_proc_prest_conta"_s),
                  u"E-26/008/00123/2015"_s);
    }
}

TEST_F(FormRetrieval, TwoPositionsInForceGiveTwoRows) {
    for (const QString &name : kKeyedViews) {
        SCOPED_TRACE(name.toStdString());
        const auto dw = retrieve(name, reportArguments(name, kBruno));
        ASSERT_EQ(dw->rowCount(), 2);
        // Collected in a set because the order of the two rows is not part of the expectation; the
        // size of the set also proves that the rows carry different positions.
        QSet<qint64> positions;
        for (long row = 1; row <= 2; ++row) {
            positions.insert(dw->getItemNumber(row, u"vw_cargccfg_dsc_cargo_cc_fg"_s));
            EXPECT_EQ(dw->getItemString(row, u"vw_hisocucc_num_matr_ocup"_s), kBruno.registration);
            // A position without a discharge date is one still in force, and only those are
            // joined.
            EXPECT_TRUE(dw->getItem(row, u"vw_hisocucc_dat_exonera_cargo_cc_fg"_s).isNull());
        }
        EXPECT_EQ(positions, (QSet<qint64>{11, 12}));
    }
}

TEST_F(FormRetrieval, PositionLookupListsEveryPositionByCode) {
    const auto dw = retrieve(u"dddw_desc_ccfg_matr"_s, {});
    // No arguments are needed to fill this lookup, so it can be retrieved without knowing which
    // servant a row belongs to.
    EXPECT_TRUE(dw->view()->definition.arguments.isEmpty());
    QList<qint64> codes;
    for (long row = 1; row <= dw->rowCount(); ++row)
        codes.append(dw->getItemNumber(row, u"cod_seq_cargo_cc_fg"_s));
    // Compared as a list, so the order by code counts as well as the contents.
    EXPECT_EQ(codes, (QList<qint64>{10, 11, 12, 20}));
}

// Each row shows the description of its own position, looked up by the engine itself since no
// screen retrieves that child; a row without a position in force shows none.
TEST_F(FormRetrieval, CommissionedPositionShowsTheDescriptionOfTheRowsPosition) {
    const QMap<qint64, QString> described = {{11, u"DIRETOR DE DEPARTAMENTO"_s},
                                             {12, u"ASSESSOR TECNICO"_s}};
    const QList<std::pair<AppointmentKey, QSet<QString>>> cases = {
        {kBruno, {u"DIRETOR DE DEPARTAMENTO"_s, u"ASSESSOR TECNICO"_s}},
        {kAna, {QString()}},
        {kDavi, {QString()}},  // the position was left
    };
    for (const QString &name : kAll) {
        for (const auto &[key, expected] : cases) {
            SCOPED_TRACE((name + u" "_s + key.registration).toStdString());
            // The individual form takes the registration number only; the six others need the
            // whole key in the order of their report.
            const auto dw =
                retrieve(name, name == kIndividual ? QList<Value>{Value::string(key.registration)}
                                                   : reportArguments(name, key));
            ASSERT_GE(dw->rowCount(), 1);
            QSet<QString> shown;
            for (long row = 1; row <= dw->rowCount(); ++row) {
                const QString text = dw->displayText(row, u"vw_cargccfg_dsc_cargo_cc_fg"_s);
                const Value position = dw->getItem(row, u"vw_cargccfg_dsc_cargo_cc_fg"_s);
                // The expected text follows from the code in the same row, so a description
                // fetched for one row and repeated on the next would fail, even when both texts
                // are valid.
                EXPECT_EQ(text,
                          position.isNull() ? QString() : described.value(position.asInteger()))
                    << "row " << row;
                shown.insert(text);
            }
            // A set ignores how many rows gave the same text: kDavi has three rows on the
            // individual form, all without a position, and they reduce to the one empty entry
            // expected. For kBruno two different descriptions must turn up.
            EXPECT_EQ(shown, expected);
        }
    }
}

// The test on the discharge date limits the join; it never removes the servant's row.
TEST_F(FormRetrieval, PositionLeftIsNotJoined) {
    for (const QString &name : kKeyedViews) {
        SCOPED_TRACE(name.toStdString());
        const auto dw = retrieve(name, reportArguments(name, kDavi));
        // The row remains although its position has ended. With the discharge test in the WHERE
        // clause instead of the join condition, this count would be 0.
        ASSERT_EQ(dw->rowCount(), 1);
        for (const QString &column : kPositionColumns)
            EXPECT_TRUE(dw->getItem(1, column).isNull()) << column.toStdString();
    }
}

TEST_F(FormRetrieval, NoRowWithoutTheMunicipalityOfTheAddress) {
    for (const QString &name : kKeyedViews) {
        for (const AppointmentKey &key : {kCarla, kElisa}) {
            const auto dw = retrieve(name, reportArguments(name, key));
            // The municipality is joined strictly, unlike the position, so without it the
            // appointment yields nothing. The retrieval itself still succeeds, which retrieve()
            // has checked.
            EXPECT_EQ(dw->rowCount(), 0)
                << name.toStdString() << " " << key.registration.toStdString();
        }
    }
}

TEST_F(FormRetrieval, EveryPartOfTheKeyMustMatch) {
    // Each miss alters one part of the key that finds a row for kAna: the registration, the type,
    // the unit, the day, and last the time by one second. The first uses the registration of
    // kBruno, whose own appointment has another date.
    const QList<AppointmentKey> misses = {
        {u"00000102"_s, kAna.type, kAna.unit, kAna.appointed},
        {kAna.registration, 40, kAna.unit, kAna.appointed},
        {kAna.registration, kAna.type, u"010000000000"_s, kAna.appointed},
        {kAna.registration, kAna.type, kAna.unit, at(2015, 3, 3)},
        {kAna.registration, kAna.type, kAna.unit, kAna.appointed.addSecs(1)},
    };
    for (const QString &name : kKeyedViews) {
        for (int i = 0; i < misses.size(); ++i) {
            const auto dw = retrieve(name, reportArguments(name, misses[i]));
            EXPECT_EQ(dw->rowCount(), 0) << name.toStdString() << " miss " << i;
        }
    }
}

TEST_F(FormRetrieval, ReferenceDatePrintedInTheTitle) {
    const Value reference = Value::dateTime(at(2020, 5, 31));
    for (const QString &name : kKeyedViews) {
        SCOPED_TRACE(name.toStdString());
        // The prefix takes in the earlier version of the type report too; these two print the
        // reference date with its time, the other four as plain day, month and year.
        const bool withTime = name.startsWith(kTipo);
        auto dw = retrieve(name, reportArguments(name, kAna, reference));
        ASSERT_EQ(dw->rowCount(), 1);
        EXPECT_EQ(dw->displayText(1, u"data_parametro"_s),
                  withTime ? formatValue(reference, u"[shortdate] [time]"_s) : u"31/05/2020"_s);
        // Retrieved again without a reference date: the null argument leaves the field blank. The
        // first control is released when the new one is assigned.
        dw = retrieve(name, reportArguments(name, kAna));
        EXPECT_EQ(dw->displayText(1, u"data_parametro"_s), QString());
    }
}

TEST_F(FormRetrieval, LookupsShowUnitStatesAndPosition) {
    for (const QString &name : kCurrent) {
        SCOPED_TRACE(name.toStdString());
        auto dw = std::make_unique<DataView>(forms().registry);
        dw->setDataObject(name);
        dw->setTransObject(s_sqlca);
        // The steps of retrieve() are written out here because the lookup of the job title has to
        // be filled between setting the transaction and retrieving the form. It needs the
        // registration number as its argument.
        DataView *cargo = dw->getChild(u"vw_servd_cod_cargo"_s);
        ASSERT_NE(cargo, nullptr);
        cargo->setTransObject(s_sqlca);
        ASSERT_GE(cargo->retrieve({Value::string(kAna.registration)}), 1)
            << cargo->lastError().toStdString();
        const QList<Value> values = name == kIndividual
                                        ? QList<Value>{Value::string(kAna.registration)}
                                        : reportArguments(name, kAna);
        ASSERT_EQ(dw->retrieve(values), 1) << dw->lastError().toStdString();
        // The test retrieves only the job title child itself; the unit and the two states below
        // are found without any call for them here. The profile comes from the code table in the
        // definition.
        EXPECT_EQ(dw->displayText(1, u"responsabilidade_cod_org"_s),
                  u"CTC - CENTRO DE TECNOLOGIA"_s);
        EXPECT_EQ(dw->displayText(1, u"cod_uf_naturlid"_s), u"CORVESSA"_s);
        EXPECT_EQ(dw->displayText(1, u"cod_uf_emis_ident"_s), u"CV"_s);
        EXPECT_EQ(dw->displayText(1, u"vw_servd_cod_cargo"_s), u"ANALISTA UNIVERSITARIO"_s);
        EXPECT_EQ(dw->displayText(1, u"responsabilidade_tipo_perfil"_s), u"TITULAR"_s);
    }
}

TEST_F(FormRetrieval, IndividualFormHasOneRowPerAppointmentAndPosition) {
    // Positions in force multiply the rows and a missing one still leaves one: kBruno has one row
    // for each of two positions, kDavi three for appointments without any. kCarla and kElisa give
    // none, lacking the municipality, just like a number that does not exist.
    const QList<std::pair<QString, long>> cases = {
        {kAna.registration, 1},  {kBruno.registration, 2}, {kCarla.registration, 0},
        {kDavi.registration, 3}, {kElisa.registration, 0}, {u"99999999"_s, 0}};
    for (const auto &[registration, rows] : cases) {
        const auto dw = retrieve(kIndividual, {Value::string(registration)});
        EXPECT_EQ(dw->rowCount(), rows) << registration.toStdString();
    }
}

TEST_F(FormRetrieval, IndividualFormListsEndedAppointmentsToo) {
    const auto dw = retrieve(kIndividual, {Value::string(kDavi.registration)});
    ASSERT_EQ(dw->rowCount(), 3);
    QSet<QString> units;
    int ended = 0;
    for (long row = 1; row <= 3; ++row) {
        units.insert(dw->getItemString(row, u"responsabilidade_cod_org"_s));
        // Adds one for each row with a discharge date, so the total is the number of ended
        // appointments.
        ended += dw->getItem(row, u"responsabilidade_dat_exonera"_s).isNull() ? 0 : 1;
        for (const QString &column : kPositionColumns)
            EXPECT_TRUE(dw->getItem(row, column).isNull()) << column.toStdString();
    }
    // Three different units over three rows prove that each row is another appointment, not one
    // repeated.
    EXPECT_EQ(units, (QSet<QString>{u"010000000000"_s, u"010200000000"_s, u"020000000000"_s}));
    // Two of the three have ended and are listed all the same: the discharge of the responsibility
    // does not filter this form, while the end of the commissioned position still keeps it out of
    // the join.
    EXPECT_EQ(ended, 2);
}

}  // namespace
}  // namespace fv
