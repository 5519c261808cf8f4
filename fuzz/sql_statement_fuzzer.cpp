// A view's SELECT with its :named arguments: the first line declares the arguments
// ("as_cod:string ai_ano:number ad_data:datetime"), the rest is the SQL. It is compiled for
// positional binding, bound, and restricted to the keys of a drop-down lookup.
// Properties: every `?` binds a declared argument, and a restriction binds the statement's own
// arguments first, then its keys.

#include "fuzz_input.h"
#include "platform/db/select_shape.h"
#include "platform/db/statement.h"

#include <QDateTime>

namespace {

// Splits the line into name:type words, in order; the position in the list is the index that the
// statement's occurrences refer to. Runs of spaces add no argument. A word without a colon is
// taken whole as the name, since left(-1) returns the entire string, and a type that
// parseArgumentType does not recognise becomes String.
QList<fv::ArgumentDecl> declared(const QString &line) {
    QList<fv::ArgumentDecl> arguments;
    for (const QString &word : line.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype colon = word.indexOf(u':');
        const std::optional<fv::ArgumentType> type =
            fv::parseArgumentType(colon < 0 ? QString() : word.mid(colon + 1));
        arguments.append({word.left(colon), type.value_or(fv::ArgumentType::String)});
    }
    return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString input = fv::fuzz::textOf(data, size);
    const qsizetype newline = input.indexOf(u'\n');
    // Without a newline the index is -1: no arguments are declared and mid(0) takes the whole
    // input as SQL. With "a:string" as the first line the newline is at 8, so the declarations are
    // left(8) and the SQL starts at 9.
    const QList<fv::ArgumentDecl> arguments = declared(input.left(newline < 0 ? 0 : newline));
    const QString sql = input.mid(newline + 1);

    const fv::Result<fv::SqlStatement> statement =
        fv::SqlStatement::compile(QStringLiteral("d_fuzz"), sql, arguments);
    if (!statement) {
        fv::fuzz::require(
            statement.error().where == QLatin1String("d_fuzz") && !statement.error().what.isEmpty(),
            "a refused statement names its view and what is wrong", statement.error().toString());
        return 0;
    }
    for (const int index : statement->occurrences())
        fv::fuzz::require(index >= 0 && index < arguments.size(),
                          "a `?` binds a declared argument");

    // There are four values however many arguments the input declares, and bindings may refuse
    // them; only a list it does return is checked.
    const QList<fv::Value> values = {
        fv::Value::string(QStringLiteral(" 12 ")),
        fv::Value::string(QStringLiteral("2024-01-31 13:45:00")), fv::Value::integer(7),
        fv::Value::dateTime(QDateTime(QDate(2024, 1, 31), QTime(0, 0), Qt::UTC))};
    if (const fv::Result<QList<fv::Value>> bound = statement->bindings(values))
        fv::fuzz::require(bound->size() == statement->occurrences().size(),
                          "one value for every `?`");

    if (const std::optional<fv::SelectShape> shape = fv::SelectShape::of(sql)) {
        const int columns = static_cast<int>(shape->items.size());
        // Tries the first and the last column as the key; a SELECT of one column tries column 0
        // twice.
        for (const int column : {0, columns - 1}) {
            const std::optional<fv::SqlStatement> restricted =
                statement->restrictedTo(column, columns, 2, fv::ArgumentType::String);
            if (!restricted)
                continue;
            const QList<int> occurrences = restricted->occurrences();
            // The size is compared first because first(n) needs at least n elements. Occurrences
            // 0, 1, 0 with two keys must give five entries that begin 0, 1, 0.
            fv::fuzz::require(
                occurrences.size() == statement->occurrences().size() + 2 &&
                    occurrences.first(statement->occurrences().size()) == statement->occurrences(),
                "a restriction binds the statement's arguments, then its keys");
        }
    }
    return 0;
}
