/*
 * Reads an ODBC connection string into a list of checked keywords and writes it out again, either
 * as text() or in the form that one driver family can read. parse() maps each keyword to its
 * listed spelling, checks its value and refuses duplicates and logins, so the stored list never
 * holds a user or password. openArguments() takes the login separately and encodes it together
 * with the list. Each family has its own quoting rules, and a value that a driver could not read
 * back is an error.
 */
#include "platform/db/odbc_connection_string.h"

#include <QStringList>

#include <array>

namespace fv {

namespace {

// parse() refuses a keyword that is not listed here. The rest of the code compares stored keys
// with case, for example with "ReadOnly", so a changed spelling has to be changed there too.
constexpr std::array kAllowedKeys = {
    "DRIVER",
    "SERVER",
    "SERVERNAME",
    "PORT",
    "DATABASE",
    "TDS_Version",
    "ClientCharset",
    "ReadOnly",
    "Encrypt",
    "TrustServerCertificate",
    "ApplicationIntent",
    "SSLmode",
};

// "port" and "Port" both give "PORT"; an unknown keyword gives an empty string.
QString canonicalKey(const QString &key) {
    for (const char *allowed : kAllowedKeys) {
        if (key.compare(QLatin1String(allowed), Qt::CaseInsensitive) == 0)
            return QLatin1String(allowed);
    }
    return QString();
}

// A value every driver reads as it stands.
bool isPlain(const QString &value) {
    for (const QChar c : value) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('_'))
            return false;
    }
    // An empty value is not plain, so where braces are used it is written as {}.
    return !value.isEmpty();
}

// The ODBC rule: between braces, a '}' doubled.
QString braced(const QString &value) {
    // "a}b" becomes "{a}}b}", which parse() reads back as "a}b".
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// A value as the family's driver reads it back; an error when it cannot.
Result<QString> encoded(OdbcDriverFamily family, const QString &key, const QString &value) {
    auto fail = [&](const QString &why) {
        return Error{
            {}, QStringLiteral("o driver ODBC não pode receber o %1 informado: %2").arg(key, why)};
    };
    // A ';' would end the value and a leading '{' would open a quoted one. A brace further in does
    // no harm.
    const bool delimiterFree =
        !value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('{'));
    switch (family) {
        case OdbcDriverFamily::Other:
            return isPlain(value) ? value : braced(value);
        case OdbcDriverFamily::FreeTds:
            if (delimiterFree)
                return value;
            // The value is closed by the first "};", so it must not hold one itself. "a;b" becomes
            // "{a;b};", and "a;}" becomes "{a;}};", where the first "};" is still the end.
            if (value.contains(QLatin1String("};")))
                return fail(
                    QStringLiteral("o FreeTDS termina um valor entre chaves no primeiro \"};\""));
            // FreeTDS keeps a closing brace that no ';' follows.
            return QLatin1Char('{') + value + QLatin1String("};");
        case OdbcDriverFamily::PsqlOdbc:
            // For this driver only the password may be braced. "p;w" as PWD becomes "{p;w}", while
            // a DATABASE with a ';' is refused below.
            if (key == QLatin1String("PWD"))
                return isPlain(value) ? value : braced(value);
            if (!delimiterFree)
                return fail(QStringLiteral("o psqlODBC lê as chaves como parte do valor"));
            return value;
    }
    return value;
}

// A libpq connection parameter value, quoted. A 'd' after a '.' is escaped too, so that the
// text never holds ".dsn".
QString conninfoQuoted(const QString &value) {
    QString out = QStringLiteral("'");
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // libpq drops a backslash and keeps the character after it, so "a.dsn" is sent as 'a.\dsn'
        // and still arrives as "a.dsn".
        const bool dsn = (c == QLatin1Char('d') || c == QLatin1Char('D')) && i > 0 &&
                         value[i - 1] == QLatin1Char('.');
        if (c == QLatin1Char('\\') || c == QLatin1Char('\'') || dsn)
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('\'');
}

bool isTrue(const QString &v) {
    return v == QLatin1String("1") || v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Keywords whose values form a closed set: FreeTDS takes an unknown value at connect and then
// fails on the first statement, so those values are checked here.
Result<void> checkValue(const QString &key, const QString &value) {
    auto fail = [](const QString &what) { return Error{{}, what}; };
    if (value.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return fail(QStringLiteral("o valor de %1 contém \".dsn\", que o driver ODBC do Qt toma "
                                   "por um DSN de arquivo")
                        .arg(key));
    // This looks only at a ReadOnly that was given; an empty value does not count as true and is
    // refused.
    if (key == QLatin1String("ReadOnly") && !isTrue(value))
        return fail(QStringLiteral("ReadOnly deve ser 1: as conexões são somente leitura"));
    if (key == QLatin1String("PORT")) {
        bool ok = false;
        const int port = value.toInt(&ok);
        // toInt() also takes a sign or leading space, so the first character must be a digit:
        // "+1433" is refused. An empty value fails on ok, before front() is reached.
        if (!ok || port < 1 || port > 65535 || !value.front().isDigit())
            return fail(
                QStringLiteral("PORT deve ser um número de 1 a 65535, não '%1'").arg(value));
    } else if (key == QLatin1String("TDS_Version")) {
        // "auto" passes here, but openArguments() refuses it for FreeTDS.
        static const QStringList versions = {
            QStringLiteral("4.2"), QStringLiteral("5.0"), QStringLiteral("7.0"),
            QStringLiteral("7.1"), QStringLiteral("7.2"), QStringLiteral("7.3"),
            QStringLiteral("7.4"), QStringLiteral("8.0"), QStringLiteral("auto")};
        if (!versions.contains(value, Qt::CaseInsensitive))
            return fail(QStringLiteral("TDS_Version deve ser um de %1, não '%2'")
                            .arg(versions.join(QStringLiteral(", ")), value));
    }
    return {};
}

}  // namespace

Result<OdbcConnectionString> OdbcConnectionString::parse(const QString &text) {
    auto fail = [](const QString &what) {
        return Error{QStringLiteral("cadeia de conexão ODBC"), what};
    };

    OdbcConnectionString result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Each pass reads one keyword and its value and leaves i on the ';' or at the end. Stray
    // semicolons and spaces between pairs are skipped.
    while (i < n) {
        if (text[i] == QLatin1Char(';') || text[i].isSpace()) {
            ++i;
            continue;
        }
        // The search does not stop at a ';'. "PORT;SERVER=x" therefore gives the keyword
        // "PORT;SERVER", which is refused further down as unknown.
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            return fail(QStringLiteral("palavra-chave sem '=' na posição %1").arg(i));
        const QString rawKey = text.mid(i, eq - i).trimmed();
        QString value;
        qsizetype j = eq + 1;
        // A brace opens a quoted value only directly after the '='. In "SERVER= {x}" the space
        // leads to the unquoted branch, which refuses the brace.
        if (j < n && text[j] == QLatin1Char('{')) {
            ++j;
            bool closed = false;
            while (j < n) {
                if (text[j] == QLatin1Char('}')) {
                    // This test has to come before the closing one: a doubled brace is one
                    // character of the value, so "{a}}b}" gives "a}b". Spaces between braces are
                    // kept, while an unquoted value is trimmed.
                    if (j + 1 < n && text[j + 1] == QLatin1Char('}')) {
                        value.append(QLatin1Char('}'));
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value.append(text[j++]);
            }
            if (!closed)
                return fail(QStringLiteral("'{' sem fechamento no valor de %1").arg(rawKey));
            while (j < n && text[j].isSpace())
                ++j;
            if (j < n && text[j] != QLatin1Char(';'))
                return fail(QStringLiteral("texto depois do valor entre chaves de %1").arg(rawKey));
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            const qsizetype stop = semi < 0 ? n : semi;
            value = text.mid(j, stop - j).trimmed();
            if (value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('}')))
                return fail(QStringLiteral("chave avulsa no valor de %1").arg(rawKey));
            j = stop;
        }
        i = j;

        // Control characters are refused inside braces too, since the value goes on into other
        // strings.
        for (const QChar c : value) {
            if (c.category() == QChar::Other_Control)
                return fail(QStringLiteral("caractere de controle no valor de %1").arg(rawKey));
        }
        // Neither keyword is in kAllowedKeys, so both would be refused anyway; testing them first
        // gives an error that says where the login belongs.
        if (rawKey.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0 ||
            rawKey.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0)
            return fail(QStringLiteral("%1 não pertence à cadeia de conexão; o login o fornece")
                            .arg(rawKey.toUpper()));
        const QString key = canonicalKey(rawKey);
        if (key.isEmpty())
            return fail(QStringLiteral("a palavra-chave '%1' não é aceita").arg(rawKey));
        // Keys are compared in their listed spelling, so "server=a;SERVER=b" counts as a
        // duplicate. SERVER and SERVERNAME are different keywords.
        for (const Attribute &a : result.m_attributes) {
            if (a.key == key)
                return fail(QStringLiteral("palavra-chave %1 informada duas vezes").arg(key));
        }
        if (const Result<void> checked = checkValue(key, value); !checked)
            return fail(checked.error().what);
        result.m_attributes.append({key, value});
    }

    // A missing DRIVER and an empty one both give an empty string here, so both are refused.
    if (result.driver().isEmpty())
        return fail(QStringLiteral("falta DRIVER"));
    return result;
}

// The key has to be in its listed spelling, because this comparison minds case. An absent keyword
// gives a null string.
QString OdbcConnectionString::value(const QString &key) const {
    for (const Attribute &a : m_attributes) {
        if (a.key == key)
            return a.value;
    }
    return QString();
}

QString OdbcConnectionString::driver() const {
    return value(QStringLiteral("DRIVER"));
}

// The result keeps the order of the input and can be parsed again to the same list. DRIVER is
// braced even when plain: "driver=FreeTDS; server=db1" becomes "DRIVER={FreeTDS};SERVER=db1;".
QString OdbcConnectionString::text() const {
    QString s;
    for (const Attribute &a : m_attributes)
        s += a.key + QLatin1Char('=') +
             (a.key == QLatin1String("DRIVER") || !isPlain(a.value) ? braced(a.value) : a.value) +
             QLatin1Char(';');
    return s;
}

Result<OdbcOpenArguments> OdbcConnectionString::openArguments(OdbcDriverFamily family,
                                                              const QString &user,
                                                              const QString &password) const {
    const bool psqlOdbc = family == OdbcDriverFamily::PsqlOdbc;
    if (family == OdbcDriverFamily::FreeTds) {
        const QString version = value(QStringLiteral("TDS_Version"));
        if (version.isEmpty() || version.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
            return Error{{},
                         QStringLiteral("o FreeTDS precisa de TDS_Version (7.4 para o SQL "
                                        "Server 2012 e posteriores): enquanto tenta versões, "
                                        "espera para sempre por um servidor que não responde")};
        }
    }
    OdbcOpenArguments out;
    for (const Attribute &a : m_attributes) {
        if (a.key == QLatin1String("DRIVER")) {
            // The driver manager reads DRIVER itself.
            out.databaseName += QLatin1String("DRIVER=") + braced(a.value) + QLatin1Char(';');
            continue;
        }
        // The psqlODBC part below writes its own ReadOnly=1, so passing this one on would repeat
        // the keyword.
        if (psqlOdbc && a.key == QLatin1String("ReadOnly"))
            continue;
        const Result<QString> value = encoded(family, a.key, a.value);
        if (!value)
            return value.error();
        out.databaseName += a.key + QLatin1Char('=') + *value + QLatin1Char(';');
    }
    if (psqlOdbc) {
        // The driver refuses anything but SELECT, the server refuses writes in every transaction
        // of the session, and the driver's logs stay off. The login name goes to libpq as it is:
        // psqlODBC would keep the braces of a UID.
        QString libpq = QStringLiteral("options='-c default_transaction_read_only=on'");
        if (!user.isEmpty())
            libpq += QLatin1String(" user=") + conninfoQuoted(user);
        // The user name is quoted twice, for libpq by conninfoQuoted() and for ODBC by braced().
        // User "ana" gives pqopt={options='-c default_transaction_read_only=on' user='ana'}; and
        // out.user stays empty.
        out.databaseName +=
            QLatin1String("ReadOnly=1;CommLog=0;Debug=0;pqopt=") + braced(libpq) + QLatin1Char(';');
    } else if (!user.isEmpty()) {
        const Result<QString> uid = encoded(family, QStringLiteral("UID"), user);
        if (!uid)
            return uid.error();
        out.user = *uid;
    }
    // The password travels apart from databaseName for each family, psqlODBC included. An empty
    // one leaves out.password unset.
    if (!password.isEmpty()) {
        const Result<QString> pwd = encoded(family, QStringLiteral("PWD"), password);
        if (!pwd)
            return pwd.error();
        out.password = *pwd;
    }
    return out;
}

}  // namespace fv
