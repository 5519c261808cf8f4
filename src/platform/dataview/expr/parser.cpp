/*
 * Turns the token list into a tree by recursive descent, with one method per precedence level,
 * each calling the next tighter one for its operands. Parentheses and function arguments start
 * again at the loosest level. The methods share one position that only moves forward; names are
 * looked up in the scope as they are met, while literals, columns and the use of page or date are
 * gathered on the side. A syntax error is thrown where it is found and becomes an ordinary error
 * result at the entry point, so no method checks its callees for failure.
 */
#include "platform/dataview/expr/parser.h"

#include "platform/dataview/expr/lexer.h"

#include <QList>

#include <algorithm>

namespace fv::expr {

namespace {

struct Function {
    QStringView name;
    Op op;
    int minArgs;
    int maxArgs;
};

constexpr Function kFunctions[] = {
    {u"if", Op::If, 3, 3},       {u"isNull", Op::IsNull, 1, 1},
    {u"trim", Op::Trim, 1, 1},   {u"left", Op::Left, 2, 2},
    {u"right", Op::Right, 2, 2}, {u"mid", Op::Mid, 2, 3},
    {u"pos", Op::Pos, 2, 3},     {u"today", Op::Today, 0, 0},
    {u"page", Op::Page, 0, 0},   {u"pageCount", Op::PageCount, 0, 0},
};

const Function *findFunction(QStringView name) {
    for (const Function &f : kFunctions) {
        if (name.compare(f.name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

// Can word a range as "2 ou 3" only because no function in the table takes more than two different
// counts.
QString argumentCount(int minArgs, int maxArgs) {
    if (minArgs != maxArgs)
        return QStringLiteral("%1 ou %2 argumentos").arg(minArgs).arg(maxArgs);
    if (minArgs == 0)
        return QStringLiteral("nenhum argumento");
    if (minArgs == 1)
        return QStringLiteral("1 argumento");
    return QStringLiteral("%1 argumentos").arg(minArgs);
}

// Unwinds the descent from the token it fails at; parseExpression returns it as the error.
struct SyntaxError {
    QString message;
};

// Levels of parentheses, function arguments, unary minus and `not` one inside another; a text
// nested deeper is refused before the descent runs out of stack.
constexpr int kMaxDepth = 100;

Node makeNode(Op op, std::vector<Node> args) {
    Node n;
    n.op = op;
    n.args = std::move(args);
    return n;
}

// Relies on Op::Number being the default op of a Node.
Node makeNumber(qint64 number) {
    Node n;
    n.number = number;
    return n;
}

class Parser {
  public:
    Parser(const QList<Token> &tokens, const ExpressionScope &scope)
        : m_tokens(tokens), m_scope(scope) {}

    // Good for one call, since the gathered lists are moved out. The End check refuses what is
    // left over after a complete expression, such as the second name in "a b".
    ParseResult run() {
        ParseResult r;
        r.tree.root = orExpression();
        if (current().kind != Token::Kind::End)
            fail(QStringLiteral("um operador ou o fim do texto"));
        r.tree.literals = std::move(m_literals);
        r.usesPage = m_usesPage;
        // unique drops only neighbouring duplicates, hence the sort: 3, 1, 3 becomes 1, 3.
        std::sort(m_columns.begin(), m_columns.end());
        m_columns.erase(std::unique(m_columns.begin(), m_columns.end()), m_columns.end());
        r.columns = std::move(m_columns);
        r.usesToday = m_usesToday;
        return r;
    }

  private:
    // Stays in range because End is the last token and no method steps over it.
    const Token &current() const { return m_tokens[m_next]; }

    // The words and, or and not arrive as Name tokens, so they are told apart by their text here.
    bool atKeyword(QStringView word) const {
        return current().kind == Token::Kind::Name &&
               current().source.compare(word, Qt::CaseInsensitive) == 0;
    }

    bool accept(Token::Kind kind) {
        if (current().kind != kind)
            return false;
        ++m_next;
        return true;
    }

    [[noreturn]] void fail(const QString &expected) const {
        const Token &t = current();
        const QString found = t.kind == Token::Kind::End ? QStringLiteral("o fim do texto")
                                                         : QStringLiteral("'%1'").arg(t.source);
        // The three-value arg() fills all places in one pass, so a found token that itself
        // contains %1 is not taken for a place.
        throw SyntaxError{QStringLiteral("esperava-se %1 %2, encontrado %3")
                              .arg(expected, atPosition(t.position), found)};
    }

    void expect(Token::Kind kind, const QString &what) {
        if (!accept(kind))
            fail(what);
    }

    // One level deeper for the lifetime of the guard.
    class Level {
      public:
        explicit Level(Parser &parser) : m_depth(parser.m_depth) {
            // A constructor that throws gets no destructor call, so the count stays one too high;
            // the throw also ends the parse, so nothing reads it again.
            if (++m_depth > kMaxDepth) {
                throw SyntaxError{QStringLiteral("aninhamento além de %1 níveis %2")
                                      .arg(kMaxDepth)
                                      .arg(atPosition(parser.current().position))};
            }
        }
        ~Level() { --m_depth; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;

      private:
        int &m_depth;
    };

    Node orExpression() {
        // The whole text is level 1, and each parenthesis or function argument enters here for one
        // more. Chains of binary operators loop instead of recursing and cost no level.
        const Level level(*this);
        Node left = andExpression();
        while (atKeyword(u"or")) {
            ++m_next;
            // vec takes references, so left is moved from only after andExpression() has returned,
            // whatever order the arguments are evaluated in. The loop groups to the left: a or b
            // or c becomes (a or b) or c.
            left = makeNode(Op::Or, vec(std::move(left), andExpression()));
        }
        return left;
    }

    Node andExpression() {
        Node left = notExpression();
        while (atKeyword(u"and")) {
            ++m_next;
            left = makeNode(Op::And, vec(std::move(left), notExpression()));
        }
        return left;
    }

    Node notExpression() {
        if (atKeyword(u"not")) {
            const Level level(*this);
            ++m_next;
            // The operand is a whole comparison: not a = b means not (a = b).
            return makeNode(Op::Not, vec(notExpression()));
        }
        return comparison();
    }

    Node comparison() {
        Node left = additive();
        while (true) {
            Op op;
            switch (current().kind) {
                case Token::Kind::Equal:
                    op = Op::Equal;
                    break;
                case Token::Kind::NotEqual:
                    op = Op::NotEqual;
                    break;
                case Token::Kind::Less:
                    op = Op::Less;
                    break;
                case Token::Kind::Greater:
                    op = Op::Greater;
                    break;
                case Token::Kind::LessEqual:
                    op = Op::LessEqual;
                    break;
                case Token::Kind::GreaterEqual:
                    op = Op::GreaterEqual;
                    break;
                default:
                    return left;
            }
            ++m_next;
            // Comparisons chain to the left: a < b < c compares the result of a < b with c.
            left = makeNode(op, vec(std::move(left), additive()));
        }
    }

    // A run of '+' becomes one Concat node with all its operands (evaluated left to right,
    // which keeps the meaning of (a + b) + c); '-' closes the run.
    Node additive() {
        Node left = unary();
        while (true) {
            if (accept(Token::Kind::Plus)) {
                Node right = unary();
                // a + b - c + d gives Concat(Subtract(Concat(a, b), c), d). A parenthesised sum on
                // the left is extended too, with the same result; one on the right stays a nested
                // operand, since 1 + (2 + 'x') is "12x" while 1 + 2 + 'x' is "3x".
                if (left.op == Op::Concat)
                    left.args.push_back(std::move(right));
                else
                    left = makeNode(Op::Concat, vec(std::move(left), std::move(right)));
            } else if (accept(Token::Kind::Minus)) {
                left = makeNode(Op::Subtract, vec(std::move(left), unary()));
            } else {
                return left;
            }
        }
    }

    Node unary() {
        if (accept(Token::Kind::Minus)) {
            const Level level(*this);
            // Binds tighter than the binary operators: -a + b is (-a) + b. A negative number is a
            // Negate over a Number node.
            return makeNode(Op::Negate, vec(unary()));
        }
        return primary();
    }

    Node primary() {
        const Token &t = current();
        switch (t.kind) {
            case Token::Kind::Number:
                ++m_next;
                return makeNumber(t.number);
            case Token::Kind::Text:
                ++m_next;
                return literal(t.content);
            case Token::Kind::LeftParen: {
                ++m_next;
                Node inner = orExpression();
                expect(Token::Kind::RightParen, QStringLiteral("')'"));
                return inner;
            }
            case Token::Kind::Name:
                // Reserved words are refused as operands, so a column called "or" cannot be named
                // in an expression.
                if (atKeyword(u"and") || atKeyword(u"or") || atKeyword(u"not"))
                    break;
                ++m_next;
                // The parenthesis decides: page followed by one is a function call, page alone is
                // looked up as a column or argument.
                if (current().kind == Token::Kind::LeftParen)
                    return call(t);
                return name(t);
            default:
                break;
        }
        fail(QStringLiteral("um operando"));
    }

    Node call(const Token &nameToken) {
        const Function *f = findFunction(nameToken.source);
        if (!f) {
            throw SyntaxError{QStringLiteral("função desconhecida '%1' %2")
                                  .arg(nameToken.source, atPosition(nameToken.position))};
        }
        expect(Token::Kind::LeftParen, QStringLiteral("'('"));
        std::vector<Node> args;
        if (!accept(Token::Kind::RightParen)) {
            do {
                // An argument must follow each comma, so trim(a,) fails at the closing
                // parenthesis.
                args.push_back(orExpression());
            } while (accept(Token::Kind::Comma));
            expect(Token::Kind::RightParen, QStringLiteral("',' ou ')'"));
        }
        const int count = static_cast<int>(args.size());
        // Checked after the arguments are parsed, so an error inside one is reported before a
        // wrong count.
        if (count < f->minArgs || count > f->maxArgs) {
            throw SyntaxError{QStringLiteral("esperava-se %1 para %2 %3, encontrado %4")
                                  .arg(argumentCount(f->minArgs, f->maxArgs), f->name.toString(),
                                       atPosition(nameToken.position))
                                  .arg(count)};
        }
        if (f->op == Op::Page || f->op == Op::PageCount)
            m_usesPage = true;
        if (f->op == Op::Today)
            m_usesToday = true;
        return makeNode(f->op, std::move(args));
    }

    // Equal literals share one entry.
    Node literal(QStringView text) {
        Node n;
        n.op = Op::Text;
        // 'x' and "x" share an entry too, as the content excludes the quotes.
        n.index = int(m_literals.indexOf(text));
        if (n.index < 0) {
            n.index = int(m_literals.size());
            m_literals.append(text.toString());
        }
        return n;
    }

    Node name(const Token &t) {
        const QString text = t.source.toString();
        Node n;
        // A scope function may be unset; that lookup is then skipped. An index of -1 falls through
        // to the argument lookup, which overwrites it.
        if (m_scope.column && (n.index = m_scope.column(text)) >= 0) {
            n.op = Op::Column;
            // Recorded at each occurrence; run() sorts the list and drops the repeats.
            m_columns.push_back(n.index);
            return n;
        }
        if (m_scope.argument && (n.index = m_scope.argument(text)) >= 0) {
            n.op = Op::Argument;
            return n;
        }
        throw SyntaxError{
            QStringLiteral("nome desconhecido '%1' %2").arg(text, atPosition(t.position))};
    }

    template <typename... Nodes>
    static std::vector<Node> vec(Nodes &&...nodes) {
        // Filled by push_back because a braced list would copy each node with its whole subtree.
        std::vector<Node> v;
        v.reserve(sizeof...(nodes));
        (v.push_back(std::forward<Nodes>(nodes)), ...);
        return v;
    }

    // The tokens and the scope are only referenced, so both must outlive the parser.
    const QList<Token> &m_tokens;
    const ExpressionScope &m_scope;
    qsizetype m_next = 0;
    int m_depth = 0;
    QList<QString> m_literals;
    bool m_usesPage = false;
    std::vector<int> m_columns;
    bool m_usesToday = false;
};

}  // namespace

// The tokens stay alive until run() has returned. The tree holds its own copies of the literals,
// so the result keeps no view of the text. Only SyntaxError is caught; an exception from a scope
// function passes through to the caller.
Result<ParseResult> parseExpression(const QString &text, const ExpressionScope &scope) {
    const Result<QList<Token>> tokens = tokenize(text);
    if (!tokens)
        return tokens.error();
    try {
        return Parser(*tokens, scope).run();
    } catch (const SyntaxError &e) {
        return Error{{}, e.message};
    }
}

}  // namespace fv::expr
