#include "platform/db/odbc_connection_string.h"

#include <QStringList>

#include <array>

namespace fv {

namespace {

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

QString canonicalKey(const QString &key) {
    for (const char *allowed : kAllowedKeys) {
        if (key.compare(QLatin1String(allowed), Qt::CaseInsensitive) == 0)
            return QLatin1String(allowed);
    }
    return QString();
}

bool needsBraces(const QString &value) {
    for (const QChar c : value) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('_'))
            return true;
    }
    return value.isEmpty();
}

QString braced(const QString &value) {
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString pair(const QString &key, const QString &value, bool forceBraces = false) {
    return key + QLatin1Char('=') + (forceBraces || needsBraces(value) ? braced(value) : value) +
           QLatin1Char(';');
}

// Keywords whose values form a closed set: FreeTDS takes an unknown value at connect and then
// fails on the first statement, so those values are checked here.
QString valueProblem(const QString &key, const QString &value) {
    if (key == QLatin1String("PORT")) {
        bool ok = false;
        const int port = value.toInt(&ok);
        if (!ok || port < 1 || port > 65535 || !value.front().isDigit())
            return QStringLiteral("PORT must be a number from 1 to 65535, not '%1'").arg(value);
    } else if (key == QLatin1String("TDS_Version")) {
        static const QStringList versions = {
            QStringLiteral("4.2"), QStringLiteral("5.0"), QStringLiteral("7.0"),
            QStringLiteral("7.1"), QStringLiteral("7.2"), QStringLiteral("7.3"),
            QStringLiteral("7.4"), QStringLiteral("8.0"), QStringLiteral("auto")};
        if (!versions.contains(value, Qt::CaseInsensitive))
            return QStringLiteral("TDS_Version must be one of %1, not '%2'")
                .arg(versions.join(QStringLiteral(", ")), value);
    }
    return QString();
}

bool isTrue(const QString &v) {
    return v == QLatin1String("1") || v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<OdbcConnectionString> OdbcConnectionString::parse(const QString &text,
                                                                QString *error) {
    auto fail = [&](const QString &what) {
        if (error)
            *error = QStringLiteral("ODBC connection string: %1").arg(what);
        return std::nullopt;
    };

    OdbcConnectionString result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] == QLatin1Char(';') || text[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            return fail(QStringLiteral("keyword without '=' at offset %1").arg(i));
        const QString rawKey = text.mid(i, eq - i).trimmed();
        QString value;
        qsizetype j = eq + 1;
        if (j < n && text[j] == QLatin1Char('{')) {
            ++j;
            bool closed = false;
            while (j < n) {
                if (text[j] == QLatin1Char('}')) {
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
                return fail(QStringLiteral("unclosed '{' in the value of %1").arg(rawKey));
            while (j < n && text[j].isSpace())
                ++j;
            if (j < n && text[j] != QLatin1Char(';'))
                return fail(QStringLiteral("text after the braced value of %1").arg(rawKey));
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            const qsizetype stop = semi < 0 ? n : semi;
            value = text.mid(j, stop - j).trimmed();
            if (value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('}')))
                return fail(QStringLiteral("stray brace in the value of %1").arg(rawKey));
            j = stop;
        }
        i = j;

        for (const QChar c : value) {
            if (c.category() == QChar::Other_Control)
                return fail(QStringLiteral("control character in the value of %1").arg(rawKey));
        }
        if (rawKey.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0 ||
            rawKey.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0)
            return fail(QStringLiteral("%1 does not belong in the connection string; the login "
                                       "supplies it")
                            .arg(rawKey.toUpper()));
        const QString key = canonicalKey(rawKey);
        if (key.isEmpty())
            return fail(QStringLiteral("keyword '%1' is not accepted").arg(rawKey));
        for (const Attribute &a : result.m_attributes) {
            if (a.key == key)
                return fail(QStringLiteral("keyword %1 given twice").arg(key));
        }
        if (const QString problem = valueProblem(key, value); !problem.isEmpty())
            return fail(problem);
        result.m_attributes.append({key, value});
    }

    QString driver;
    for (const Attribute &a : result.m_attributes) {
        if (a.key == QLatin1String("DRIVER"))
            driver = a.value;
    }
    if (driver.isEmpty())
        return fail(QStringLiteral("DRIVER is missing"));
    result.m_postgres = driver.contains(QLatin1String("postgres"), Qt::CaseInsensitive) ||
                        driver.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive);
    if (result.m_postgres) {
        for (const Attribute &a : result.m_attributes) {
            if (a.key == QLatin1String("ReadOnly") && !isTrue(a.value))
                return fail(QStringLiteral("ReadOnly must be 1: connections are read-only"));
        }
    }
    return result;
}

QString OdbcConnectionString::text(const QString &user, const QString &password) const {
    QString s;
    for (const Attribute &a : m_attributes) {
        if (m_postgres && a.key == QLatin1String("ReadOnly"))
            continue;
        s += pair(a.key, a.value, a.key == QLatin1String("DRIVER"));
    }
    if (m_postgres) {
        // psqlODBC refuses anything but SELECT on a read-only connection; its logs stay off so
        // that no connection detail reaches a file.
        s += QLatin1String("ReadOnly=1;CommLog=0;Debug=0;");
    }
    if (!user.isEmpty())
        s += pair(QStringLiteral("UID"), user);
    if (!password.isEmpty())
        s += pair(QStringLiteral("PWD"), password, true);
    return s;
}

}  // namespace fv
