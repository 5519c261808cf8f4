/*
 * Turns short row descriptions into SQL INSERT statements and builds the views, database and host
 * that a screen test runs on. A test joins kLookups with the statements of its own rows and hands
 * the list to load(), which has to run before a screen is opened because it creates the host. The
 * remaining fixture methods only read: result() goes through the host's record of fired events,
 * the others through a list's model.
 */
#include "screen_fixture.h"

#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/model/dataview.h"
#include "screens/screens.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

namespace fv {

namespace {

// A null pointer becomes NULL but an empty text becomes '', a different value in SQL. The text
// goes in as it stands, so it must not hold an apostrophe.
QString literal(const char *text) {
    return text ? QStringLiteral("'%1'").arg(QString::fromUtf8(text)) : QStringLiteral("NULL");
}

QString number(const char *text) {
    return text ? QString::fromLatin1(text) : QStringLiteral("NULL");
}

}  // namespace

// The header's extern declaration gives this const list external linkage. It is built during
// static initialisation, so other files should read it from inside functions, not from their own
// globals.
const QStringList kLookups{
    QStringLiteral("INSERT INTO TIPO_RESPONSABILIDADE VALUES (1, 'ALMOXARIFADO')"),
    QStringLiteral("INSERT INTO TIPO_RESPONSABILIDADE VALUES (2, 'TESOURARIA')"),
    QStringLiteral("INSERT INTO ORGAO VALUES ('030100000000', 'DRH', 'DEPARTAMENTO DE RECURSOS "
                   "HUMANOS', 'DRH - DEPARTAMENTO DE RECURSOS HUMANOS', '')"),
    QStringLiteral("INSERT INTO ORGAO VALUES ('030200000000', 'DAF', 'DEPARTAMENTO DE "
                   "ADMINISTRAÇÃO', 'DAF - DEPARTAMENTO DE ADMINISTRAÇÃO', '')"),
    QStringLiteral("INSERT INTO CARGO VALUES (501, 'ANALISTA UNIVERSITARIO')"),
    QStringLiteral("INSERT INTO VW_MUNICIPIO VALUES (3301, 33, 'CORVESSA')"),
};

// The strings go through one arg() call, which fills the placeholders in a single pass, so a
// percent sign inside a name is not taken for a placeholder. The state is fixed at 33.
QString Servant::sql() const {
    return QStringLiteral(
               "INSERT INTO VW_SERVD (NUM_MATR_SERVIDOR, NOM_RESUM_SERVIDOR, "
               "COD_CARGO, COD_MUNIC, COD_UF_END_PESSOA, FLG_ATIVD_SERVIDOR, "
               "DAT_INICIO_INATIV_SERVIDOR) VALUES (%1, %2, %3, %4, 33, %5, %6)")
        .arg(literal(matr), literal(name), number(position), number(municipality), literal(active),
             literal(inactiveSince));
}

// Each arg() call fills the lowest placeholders left: type takes %1, the eight strings %2 to %9,
// and the last call %10. ATO_NOMEA is derived from the number: 00001234 gives 'ATO 00001234'.
QString Appointment::sql() const {
    return QStringLiteral(
               "INSERT INTO RESPONSABILIDADE (COD_RESPONS, NUM_MATR_SERVIDOR, COD_ORG, "
               "tipo_perfil, DAT_NOMEA, ATO_NOMEA, DAT_PUBLIC_NOMEA, DAT_EXONERA, "
               "NUM_PROC_PREST_CONTA, NUM_PROC_TCE) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, "
               "%10)")
        .arg(type)
        .arg(literal(matr), literal(unit), literal(profile), literal(appointed),
             QStringLiteral("'ATO %1'").arg(QLatin1String(matr)), literal(published),
             literal(discharged), literal(process))
        .arg(literal(tceProcess));
}

// Two statements tied by the code. Each object inserts its own description row, so two objects
// with one code describe it twice.
QStringList CommissionedPosition::sql() const {
    return {QStringLiteral("INSERT INTO VW_CARGCCFG VALUES (%1, %2)")
                .arg(code)
                .arg(literal(description)),
            QStringLiteral("INSERT INTO VW_HISOCUCC (NUM_MATR_OCUP, COD_SEQ_CARGO_CC_FG, "
                           "DAT_NOMEA_CARGO_CC_FG, DAT_EXONERA_CARGO_CC_FG) VALUES (%1, %2, %3, "
                           "%4)")
                .arg(literal(matr))
                .arg(code)
                .arg(literal(appointed), literal(discharged))};
}

QString irpfYear(const char *matr, int year, const char *flag) {
    return QStringLiteral("INSERT INTO VW_HISTORICO_IRPF VALUES (%1, %2, %3)")
        .arg(literal(matr))
        .arg(year)
        .arg(literal(flag));
}

void ScreenFixture::load(const QStringList &rows, HostSettings settings,
                         QList<ResponseWindow> windows) {
    QString error;
    // A failed ASSERT leaves only load(), so a caller should have nothing after it that needs the
    // host.
    ASSERT_TRUE(succeeded(loadShippedViews(views)));
    db = std::make_unique<SqliteFixture>(rows);
    ASSERT_TRUE(db->error().isEmpty()) << db->error().toStdString();
    test = std::make_unique<TestHost>(views, db->sqlca(), &createScreen, std::move(settings),
                                      std::move(windows));
}

long ScreenFixture::result(const QString &event) const {
    // Later firings overwrite earlier ones, so after a second select() the second result is
    // returned.
    long last = -99;
    for (const FiredEvent &e : test->host().record().entries<FiredEvent>()) {
        if (e.event == event)
            last = e.result;
    }
    return last;
}

QStringList ScreenFixture::printedTexts(const u_dwi &list, std::size_t *pages) {
    const PageModel model = layoutReport(list.model(), LayoutContext{});
    if (pages)
        *pages = model.pages.size();
    // A text repeated on several pages is listed once for each, which lets tests count it.
    QStringList texts;
    for (const Page &page : model.pages) {
        for (const PageItem &item : page.items) {
            if (item.kind == PageItem::Kind::Text)
                texts.append(item.text);
        }
    }
    return texts;
}

QStringList ScreenFixture::displayed(const u_dwi &list, const QString &column) {
    QStringList out;
    // Rows are numbered from 1, so RowCount() itself is the last valid row.
    for (long row = 1; row <= list.RowCount(); ++row)
        out.append(list.model().displayText(row, column));
    return out;
}

QList<long> ScreenFixture::selected(const u_dwi &list) {
    QList<long> rows;
    for (long row = 1; row <= list.RowCount(); ++row) {
        if (list.model().isSelected(row))
            rows.append(row);
    }
    return rows;
}

}  // namespace fv
