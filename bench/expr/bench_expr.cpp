// Evaluates the accountability process number rule over generated values, once through the
// expression engine and once through the same rule written by hand, and prints both times and
// their ratio. Both must give the same value for every input.
//
// --check: a few thousand values, compared, nothing timed.

#include "bench_support.h"
#include "platform/dataview/expr/expression.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace fv;

namespace {

constexpr int kValues = 1'000'000;
constexpr int kCheckValues = 5'000;
constexpr int kRounds = 5;

// For example "00012/QAVI/2014" becomes "E-26/008/00012/2014": the prefix chosen by the segment
// after the slash, the text up to and including the slash, then the last four characters. A value
// ending in "2013" or less comes back unchanged.
const char *const kRule =
    "if ( right(  trim( num_proc) , 4 )  > \"2013\", "
    "if(mid(trim(num_proc),pos(trim(num_proc),\"/\")+1,4)=\"QAVI\", \"E-26/008/\", "
    "\"E-26/007/\") + left( trim(num_proc) , pos( trim(num_proc),\"/\"))  + right(  trim( "
    "num_proc) , 4 ), num_proc )";

// Mirrors kRule step by step, so a change to either needs the same change in the other, or main
// stops at the first value that differs. A NULL is not a string and is returned as it came.
Value byHand(const Value &stored) {
    if (!stored.isString())
        return stored;
    const QStringView v = QStringView(stored.asString()).trimmed();
    // QStringView::last must not be asked for more than the view holds, hence the limit for texts
    // shorter than four characters.
    const QStringView year = v.last(std::min<qsizetype>(4, v.size()));
    // Compared as text, as in the rule. The stored value is returned with its padding; trimming
    // shows only in a rewritten number.
    if (year.compare(u"2013") <= 0)
        return stored;
    // Without a slash indexOf gives -1 and this becomes 0, like pos in the rule. The segment is
    // then read from the start and nothing is copied before the year: "QAVI2015" gives
    // "E-26/008/2015".
    const qsizetype upToSlash = v.indexOf(u'/') + 1;
    const QStringView prefix =
        v.sliced(upToSlash).first(std::min<qsizetype>(4, v.size() - upToSlash)) == u"QAVI"
            ? QStringView(u"E-26/008/")
            : QStringView(u"E-26/007/");
    QString out;
    out.reserve(prefix.size() + upToSlash + year.size());
    out.append(prefix).append(v.first(upToSlash)).append(year);
    return Value::string(std::move(out));
}

// Process numbers as the table holds them: char(30), mostly "NNNNN/XXXX/YYYY", some with the
// QAVI segment, some padded, a few without "/" and a few NULL.
std::vector<std::vector<Value>> generate(int count) {
    // The fixed seed makes each run of the program work on the same values.
    std::mt19937 random(2013);
    std::uniform_int_distribution<int> percent(0, 99), number(1, 99999), year(2005, 2020),
        letter(0, 25);
    std::vector<std::vector<Value>> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // One draw from 0 to 99 settles the shape: 0 to 3 is NULL, 4 to 6 has no slash, 4 to 29
        // carries QAVI and 30 up a random segment. Even draws are also padded to 30 characters.
        const int kind = percent(random);
        if (kind < 4) {
            rows.push_back({Value()});
            continue;
        }
        QString segment = QStringLiteral("QAVI");
        if (kind >= 30) {
            for (QChar &c : segment)
                c = QChar(u'A' + letter(random));
        }
        QString text = kind < 7 ? segment + QString::number(year(random))
                                : QStringLiteral("%1/%2/%3")
                                      .arg(number(random), 5, 10, QLatin1Char('0'))
                                      .arg(segment)
                                      .arg(year(random));
        if (kind % 2 == 0)
            text = text.leftJustified(30);
        rows.push_back({Value::string(text)});
    }
    return rows;
}

// Rule is a template parameter so that the lambdas are called directly, without the cost of a
// std::function. Adding up the result lengths in sink keeps the compiler from dropping the
// evaluations as unused.
template <typename Rule>
double bestMilliseconds(const std::vector<std::vector<Value>> &rows, Rule rule, qsizetype *sink) {
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::vector<Value> &row : rows)
            *sink += rule(row).asString().size();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        // The first round sets best, as its starting 0 would win every comparison.
        best = round == 0 ? took.count() : std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main(int argc, char **argv) {
    const bool checking = bench::checkMode(argc, argv);
    ExpressionScope scope;
    // Maps a column name to its index in a row. The generated rows have a single column, so
    // num_proc is 0 and other names give -1.
    scope.column = [](const QString &name) {
        return name.compare(QStringLiteral("num_proc"), Qt::CaseInsensitive) == 0 ? 0 : -1;
    };
    const Result<Expression> rule = Expression::parse(QString::fromUtf8(kRule), scope);
    if (!rule) {
        std::fprintf(stderr, "bench_expr: %s\n", qPrintable(rule.error().toString()));
        return 1;
    }
    const std::vector<std::vector<Value>> rows = generate(checking ? kCheckValues : kValues);

    // One context serves all evaluations; only its row pointer moves, so the rows are not copied.
    EvalContext ctx;
    const auto byExpression = [&](const std::vector<Value> &row) {
        ctx.row = &row;
        return rule->evaluate(ctx);
    };
    const auto byFunction = [](const std::vector<Value> &row) { return byHand(row.front()); };
    // Every value is compared before any timing, so times are printed only for two sides that
    // agree.
    for (const std::vector<Value> &row : rows) {
        if (!(byExpression(row) == byFunction(row))) {
            std::fprintf(stderr, "bench_expr: expression and function differ on '%s'\n",
                         qPrintable(row.front().asString()));
            return 1;
        }
    }
    if (checking) {
        std::printf("bench_expr: expression and function agree on %zu values\n", rows.size());
        return 0;
    }

    qsizetype sink = 0;
    const double expressionMs = bestMilliseconds(rows, byExpression, &sink);
    const double functionMs = bestMilliseconds(rows, byFunction, &sink);
    std::printf("expr.process_number_expression_ms: %.1f\n", expressionMs);
    std::printf("expr.process_number_function_ms: %.1f\n", functionMs);
    std::printf("expr.process_number_ratio: %.2f (target <= 3.0)\n", expressionMs / functionMs);
    // Using sink in the exit code makes the summed lengths count as a result of the program.
    return sink > 0 ? 0 : 1;
}
