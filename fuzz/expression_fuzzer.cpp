// An expression of a view (a computed field, a visibility or a display format), parsed over a
// few columns and arguments and evaluated on a row, on no row and with the page counters.
// Property: sharing the repeated subtrees of the tree changes no result.

#include "fuzz_input.h"
#include "platform/dataview/expr/evaluator.h"
#include "platform/dataview/expr/expression.h"
#include "platform/dataview/expr/parser.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace {

// A column's position here is the index the parser is given, and the row built below holds its
// values in the same order, so a column added to one must be added to the other. Names stay in
// lower case because indexIn lowers the name it looks up.
const QStringList kColumns = {QStringLiteral("num_proc"), QStringLiteral("dat_exonera"),
                              QStringLiteral("cod"), QStringLiteral("nome"),
                              QStringLiteral("dat_nomea")};
const QStringList kArguments = {QStringLiteral("ad_data_param"), QStringLiteral("as_cod")};

// Matches without regard to case, so "COD" gives 2 among the columns; a name that is not listed
// gives -1.
int indexIn(const QStringList &names, const QString &name) {
    return static_cast<int>(names.indexOf(name.toLower()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString text = fv::fuzz::textOf(data, size);
    const fv::ExpressionScope scope{[](const QString &n) { return indexIn(kColumns, n); },
                                    [](const QString &n) { return indexIn(kArguments, n); }};
    const fv::Result<fv::Expression> shared = fv::Expression::parse(text, scope);
    if (!shared) {
        fv::fuzz::require(!shared.error().what.isEmpty(),
                          "a refused expression says what is wrong");
        return 0;
    }
    // The reference tree comes from the same text and scope, so a difference in the results below
    // lies in the form of the tree and not in its input.
    const fv::Result<fv::expr::ParseResult> plain = fv::expr::parseExpression(text, scope);
    fv::fuzz::require(plain.ok(), "the same text parses twice",
                      plain ? QString() : plain.error().toString());

    const QDateTime nomea(QDate(2015, 3, 1), QTime(0, 0), Qt::UTC);
    const std::vector<fv::Value> row = {fv::Value::string(QStringLiteral("E-26/007/1234/2015")),
                                        fv::Value(), fv::Value::integer(42),
                                        fv::Value::string(QStringLiteral("  Maria  ")),
                                        fv::Value::dateTime(nomea)};
    const QList<fv::Value> arguments = {fv::Value::dateTime(nomea.addDays(400)),
                                        fv::Value::string(QStringLiteral("T"))};
    // The cast gives both elements of the braced list one pointer type, without which the loop
    // would not compile; the second pass evaluates with no row.
    for (const std::vector<fv::Value> *cells : {&row, static_cast<decltype(&row)>(nullptr)}) {
        fv::EvalContext ctx;
        ctx.row = cells;
        ctx.arguments = &arguments;
        ctx.page = 2;
        ctx.pageCount = 3;
        // A fixed date instead of the clock's, so that a saved input meets the same date whenever
        // it is run again.
        ctx.today = QDate(2024, 6, 14);
        const fv::Value once = shared->evaluate(ctx);
        const fv::Value unshared = fv::expr::Evaluator(plain->tree, ctx).run();
        fv::fuzz::require(once == unshared, "shared subtrees give the result of the plain tree",
                          once.toText() + QStringLiteral(" <> ") + unshared.toText());
    }
    return 0;
}
