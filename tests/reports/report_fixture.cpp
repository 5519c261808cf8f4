/*
 * Sets up what the report tests run on: the shipped views, a SQLite database filled from a script,
 * and a test host that uses both. SetUp has to create them in that order, and controls can be made
 * only afterwards because they take the host's context and the database's transaction.
 */
#include "report_fixture.h"

#include "platform/host/access_errors.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QFile>

namespace fv {

namespace {

// The statements of a fixture script: each ends with ';' at the end of a line; "--" lines are
// comments.
QStringList statements(const QString &file) {
    QFile in(file);
    // An unreadable file gives an empty list, which the assertion in SetUp reports.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    QString statement;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            // The final semicolon is cut off; one in the middle of a line does not end a statement
            // and stays in the text.
            out.append(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
    return out;
}

}  // namespace

QString ScriptedIrpf::uf_verifica_cargo_e_irpf_n(const QString &as_num_matr) {
    // The question is recorded before the throw, so a failing one is listed too.
    asked.append(as_num_matr);
    if (failFor == as_num_matr)
        throw NullObjectError(QStringLiteral("iu_irpf"));
    // A registration without an answer gives a null string, which the block treats as no status.
    return answers.value(as_num_matr);
}

void ReportFixture::SetUp() {
    QString error;
    ASSERT_TRUE(succeeded(loadShippedViews(views)));
    const QStringList rows =
        statements(QStringLiteral(FERROVANE_SOURCE_DIR "/tests/reports/fixtures/reports.sql"));
    ASSERT_FALSE(rows.isEmpty());
    db = std::make_unique<SqliteFixture>(rows);
    ASSERT_TRUE(db->error().isEmpty()) << db->error().toStdString();
    test = std::make_unique<TestHost>(views, db->sqlca(),
                                      [](const QString &, HostContext &) { return nullptr; });
}

std::shared_ptr<u_dwi> ReportFixture::control(const QString &name, const QString &dataObject) {
    auto control = std::make_shared<u_dwi>(test->context(), QStringLiteral("w_teste"), name);
    control->DataObject(dataObject);
    // The transaction is set after the data object, since a DataWindow needs it again whenever its
    // data object changes.
    control->SetTransObject(db->sqlca());
    return control;
}

long ReportFixture::print(IndividualReportPrint &flow, u_dwi &dw_1, u_dwi &dw_2, u_irpf &irpf,
                          const PrintCriteria &criteria) {
    // The flow runs inside an event, so its outcome comes back as the event's result and an
    // exception as -1.
    return test->context().events().fire(
        QStringLiteral("w_teste"), QStringLiteral("ue_imprime_relatorio"),
        [&] { flow.ue_imprime_relatorio(test->context(), dw_1, dw_2, irpf, criteria); });
}

QStringList ReportFixture::pageTexts(const PageModel &model, std::size_t page) {
    QStringList texts;
    for (const PageItem &item : model.pages.at(page).items) {
        if (item.kind == PageItem::Kind::Text)
            texts.append(item.text);
    }
    return texts;
}

}  // namespace fv
