/*
 * Turns a view's SELECT with :name arguments into SQL with positional marks, and fits caller
 * values to those marks. compile() makes one pass over the text and fills the SQL and a list
 * saying which argument each mark stands for; the other methods work from that pair. bindings()
 * walks the list to produce one typed value per mark, so the list and the marks must stay in the
 * same order. restrictedTo() derives a new statement by wrapping the compiled SQL and extending
 * both lists at the end.
 */
#include "platform/db/statement.h"

#include "platform/db/select_shape.h"

namespace fv {

namespace {

// A digit cannot open a name, so a colon before a digit, as in '[1:2]' or ':1', stays ordinary
// text.
bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted run that opened at `start` and closes with `close`, where a doubled
// closing character stands for itself; -1 when the run never closes.
qsizetype skipQuoted(const QString &sql, qsizetype start, QChar close) {
    for (qsizetype i = start + 1; i < sql.size(); ++i) {
        if (sql[i] != close)
            continue;
        // Jumping over both characters keeps the run open: in 'it''s' the quotes at 3 and 4 are
        // passed as a pair, and the one at 6 ends the run, giving 7.
        if (i + 1 < sql.size() && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

}  // namespace

std::optional<Value> argumentValue(const Value &value, ArgumentType type) {
    if (value.isNull())
        return value;
    switch (type) {
        case ArgumentType::Number: {
            if (value.isInteger())
                return value;
            bool ok = false;
            // Blanks around the digits are dropped, so ' 12 ' gives 12, while '12.5', an empty
            // text or a number beyond 64 bits leaves ok false and is refused.
            const qlonglong n = value.asString().trimmed().toLongLong(&ok);
            if (!value.isString() || !ok)
                return std::nullopt;
            return Value::integer(n);
        }
        case ArgumentType::String:
            return value.isString() ? value : Value::string(value.toText());
        case ArgumentType::DateTime:
            if (value.isDateTime())
                return value;
            if (value.isString())
                return parseWallClock(QStringView(value.asString()).trimmed());
            return std::nullopt;
    }
    return std::nullopt;
}

Result<SqlStatement> SqlStatement::compile(const QString &viewName, const QString &sql,
                                           const QList<ArgumentDecl> &arguments) {
    auto fail = [&](const QString &what) { return Error{viewName, what}; };

    SqlStatement st;
    st.m_view = viewName;
    st.m_arguments = arguments;
    st.m_sql.reserve(sql.size());

    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // By default one character is copied; the branches below either move end to copy a longer
        // piece whole, or write their own replacement and continue.
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            end = skipQuoted(sql, i, close);
            if (end < 0)
                return fail(QStringLiteral("%1 sem fim a partir da posição %2")
                                .arg(c == QLatin1Char('\'') ? QStringLiteral("texto")
                                                            : QStringLiteral("nome entre aspas"))
                                .arg(i));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // Comments go: some drivers look for placeholders in them.
            end = sql.indexOf(QLatin1Char('\n'), i);
            // The scan resumes on the newline itself, which is then copied, so the text after the
            // comment stays on its own line.
            i = end < 0 ? n : end;
            st.m_sql.append(QLatin1Char(' '));
            continue;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return fail(QStringLiteral("comentário sem fim a partir da posição %1").arg(i));
            i = end + 2;
            st.m_sql.append(QLatin1Char(' '));
            continue;
        } else if (c == QLatin1Char('?')) {
            // A bare mark would take a place in the SQL without an entry in m_occurrences, and
            // each later value would bind one place too early.
            return fail(
                QStringLiteral("'?' na posição %1: os argumentos são escritos como :nome").arg(i));
        } else if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            // Both colons are copied together; otherwise the second one in 'x::date' would be read
            // as the start of an argument named date.
            end = i + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1])) {
            end = i + 2;
            while (end < n && isNamePart(sql[end]))
                ++end;
            // For ':id)' with the colon at 10, end stops at 13 and the name is the 2 characters
            // from 11.
            const QString name = sql.mid(i + 1, end - i - 1);
            qsizetype index = -1;
            // Names match without regard to case, and the first declaration wins if two differ
            // only in case.
            for (qsizetype a = 0; a < arguments.size(); ++a) {
                if (arguments[a].name.compare(name, Qt::CaseInsensitive) == 0) {
                    index = a;
                    break;
                }
            }
            if (index < 0)
                return fail(QStringLiteral("':%1' na posição %2 não é um argumento declarado")
                                .arg(name)
                                .arg(i));
            // One entry per mark: with arguments x and y, ':x, :y, :x' records 0, 1, 0.
            st.m_occurrences.append(static_cast<int>(index));
            st.m_sql.append(QLatin1Char('?'));
            i = end;
            continue;
        }
        st.m_sql.append(QStringView(sql).mid(i, end - i));
        i = end;
    }
    return st;
}

QString SqlStatement::numberedSql() const {
    QString out;
    out.reserve(m_sql.size() + 2 * m_occurrences.size());
    int number = 0;
    for (qsizetype i = 0; i < m_sql.size();) {
        const QChar c = m_sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // Quoted runs are copied whole so that a '?' inside a text is not numbered. compile()
            // has already refused runs that never close.
            const qsizetype end =
                skipQuoted(m_sql, i, c == QLatin1Char('[') ? QLatin1Char(']') : c);
            out.append(QStringView(m_sql).mid(i, end - i));
            i = end;
            continue;
        }
        // Each mark gets its own number even when an argument repeats: 'a = ? OR b = ?' becomes 'a
        // = $1 OR b = $2', matching the one value per mark from bindings().
        if (c == QLatin1Char('?'))
            out.append(QLatin1Char('$') + QString::number(++number));
        else
            out.append(c);
        ++i;
    }
    return out;
}

Result<QList<Value>> SqlStatement::bindings(const QList<Value> &values) const {
    QList<Value> out;
    out.reserve(m_occurrences.size());
    for (const int index : m_occurrences) {
        const ArgumentDecl &arg = m_arguments[index];
        const Value given = index < values.size() ? values[index] : Value();
        std::optional<Value> typed = argumentValue(given, arg.type);
        if (!typed) {
            // Only numbers and date-times reach this error, since argumentValue() turns any value
            // into a string; hence the two wordings.
            return Error{
                {},
                QStringLiteral("o argumento %1 espera %2, recebeu '%3'")
                    .arg(arg.name,
                         arg.type == ArgumentType::Number ? QStringLiteral("um número")
                                                          : QStringLiteral("uma data e hora"),
                         given.toText())};
        }
        out.append(std::move(*typed));
    }
    return out;
}

std::optional<SqlStatement> SqlStatement::restrictedTo(int column, int columnCount, int keyCount,
                                                       ArgumentType keyType) const {
    const std::optional<SelectShape> shape = SelectShape::of(m_sql);
    // The item count must agree with the caller's, because the columns are renamed by position,
    // and IN () with no key is not valid SQL.
    if (!shape || shape->items.size() != columnCount || column < 0 || column >= columnCount ||
        keyCount < 1)
        return std::nullopt;
    // Numbered names, c1 for item 0, let the outer SELECT refer to items that have no name or
    // share one.
    auto name = [](int item) { return QStringLiteral("c%1").arg(item + 1); };
    QStringList names;
    for (int i = 0; i < columnCount; ++i)
        names.append(name(i));
    const QString columns = names.join(QStringLiteral(", "));

    SqlStatement st;
    st.m_view = m_view;
    st.m_arguments = m_arguments;
    st.m_occurrences = m_occurrences;
    QStringList marks;
    for (int k = 0; k < keyCount; ++k) {
        // The keys go last in both lists because their marks come last in the SQL. With 2
        // arguments, occurrences 0, 1, 0 and 2 keys, the keys become arguments 2 and 3 and the
        // occurrences 0, 1, 0, 2, 3; the caller's values must follow that order.
        st.m_arguments.append({QStringLiteral("key%1").arg(k + 1), keyType});
        st.m_occurrences.append(static_cast<int>(st.m_arguments.size() - 1));
        marks.append(QStringLiteral("?"));
    }
    // The four texts go in through a single arg() call, which replaces them in one pass, so a '%1'
    // inside the view's own SQL, such as a LIKE pattern, is left alone.
    st.m_sql =
        QStringLiteral("WITH fv_lookup (%1) AS (%2) SELECT %1 FROM fv_lookup WHERE %3 IN (%4)")
            .arg(columns, m_sql.left(shape->orderBy < 0 ? m_sql.size() : shape->orderBy).trimmed(),
                 name(column), marks.join(QStringLiteral(", ")));
    QStringList order;
    // The sort is stated again outside because the order of rows within a common table expression
    // is not kept; item 2 descending becomes 'c3 DESC'.
    for (const SelectShape::OrderTerm &term : shape->order)
        order.append(name(term.item) + (term.descending ? QStringLiteral(" DESC") : QString()));
    if (!order.isEmpty())
        st.m_sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return st;
}

QList<int> SqlStatement::orderColumns(int columnCount) const {
    const std::optional<SelectShape> shape = SelectShape::of(m_sql);
    QList<int> columns;
    // An empty list therefore means either no ORDER BY or a SELECT that could not be read; callers
    // cannot tell the two apart.
    if (!shape || shape->items.size() != columnCount)
        return columns;
    for (const SelectShape::OrderTerm &term : shape->order)
        columns.append(term.item);
    return columns;
}

}  // namespace fv
