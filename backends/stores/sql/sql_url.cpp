/*
 * Turns the text that names a store into a StoreUrl, and hides passwords in any text shown in
 * messages. parseStoreUrl reads the scheme before the first colon, ignoring case. For memory and
 * sqlite URLs it fills path. A PostgreSQL URL goes to libpq's PQconninfoParse, whose set keywords
 * become parameters, and then its sslmode values are checked. Errors about a given URL go through
 * bad, which quotes it through maskedUrl.
 */
#include "sql_url_p.h"

#include "sql_error_p.h"

#include <libpq-fe.h>

namespace ZelSql {

namespace {

const char* const Expected = "expected memory:, memory:FILE.json, sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE";

[[noreturn]] void bad(const QString& text, const QString& what)
{
    // bad never returns, and callers rely on that: parseStoreUrl ends in a call to bad with no
    // return after it.
    throw StoreError(StoreError::BadUrl, QStringLiteral("bad store URL \"%1\": %2").arg(maskedUrl(text), what));
}

// The parameters of a libpq URL, or a BadUrl error with libpq's reason.
QList<QPair<QString, QString>> libpqParameters(const QString& text, const QString& uri)
{
    char* error = nullptr;
    const QByteArray utf8 = uri.toUtf8();
    // On failure libpq may hand back a message in error, which must be freed with PQfreemem. On
    // success the option array ends at an entry with a null keyword.
    PQconninfoOption* options = PQconninfoParse(utf8.constData(), &error);
    if (!options) {
        QString reason = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("libpq cannot read it");
        if (error)
            PQfreemem(error);
        // libpq's messages about a URL may quote it whole, password and all.
        bad(text, maskedUrl(reason));
    }
    QList<QPair<QString, QString>> parameters;
    // Only keywords the URL set carry a value, so parameters follows libpq's keyword order, not
    // the URL's.
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (option->val)
            parameters.append(qMakePair(QString::fromUtf8(option->keyword), QString::fromUtf8(option->val)));
    }
    // The values are already copied into QStrings, so the array can be freed here.
    PQconninfoFree(options);
    return parameters;
}

// libpq takes any sslmode text apart from the URL and refuses a wrong one
// only when it connects, as if the server could not be reached: the modes
// are checked here (as libpq spells them: lower case).
void checkSslmode(const QString& text, const StoreUrl& url)
{
    static const char* const Modes[] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
    for (const auto& parameter : url.parameters) {
        if (parameter.first != QLatin1String("sslmode"))
            continue;
        bool known = false;
        // The comparison is exact, so "Require" is refused.
        for (const char* mode : Modes)
            known = known || parameter.second == QLatin1String(mode);
        if (!known) {
            bad(text,
                QStringLiteral("unknown sslmode \"%1\"; expected disable, allow, prefer, require, verify-ca or "
                               "verify-full")
                    .arg(parameter.second));
        }
    }
}

} // namespace

QString StoreUrl::parameter(const QString& keyword) const
{
    for (const auto& parameter : parameters) {
        if (parameter.first == keyword)
            return parameter.second;
    }
    return QString();
}

QString maskedUrl(const QString& text)
{
    QString masked = text;
    // user:secret@ in the authority of a URL.
    const int scheme = masked.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        const int start = scheme + 3;
        // The authority ends at the first '/' or '?' after "://", whichever comes first, or else
        // at the end of the text.
        int end = masked.indexOf(QLatin1Char('/'), start);
        const int query = masked.indexOf(QLatin1Char('?'), start);
        if (end < 0 || (query >= 0 && query < end))
            end = query;
        if (end < 0)
            end = masked.size();
        const int at = masked.lastIndexOf(QLatin1Char('@'), end - 1);
        if (at >= start) {
            const int colon = masked.indexOf(QLatin1Char(':'), start);
            if (colon >= 0 && colon < at)
                masked.replace(colon + 1, at - colon - 1, QStringLiteral("***"));
        }
    }
    // password=secret among the query parameters (or a key=value string).
    int from = 0;
    for (;;) {
        const int found = masked.indexOf(QLatin1String("password="), from);
        if (found < 0)
            break;
        const int value = found + 9;
        // Only a "password=" that begins a parameter counts, so "mypassword=x" is left as it is.
        const bool startsParameter = found == 0 || masked.at(found - 1) == QLatin1Char('?')
            || masked.at(found - 1) == QLatin1Char('&') || masked.at(found - 1).isSpace();
        if (startsParameter) {
            int end = value;
            while (end < masked.size() && masked.at(end) != QLatin1Char('&') && !masked.at(end).isSpace())
                ++end;
            masked.replace(value, end - value, QStringLiteral("***"));
            // Searching again past the "***" just written keeps the replacement from being matched
            // again.
            from = value + 3;
        } else {
            from = value;
        }
    }
    return masked;
}

StoreUrl parseStoreUrl(const QString& text)
{
    if (text.trimmed().isEmpty())
        throw StoreError(StoreError::BadUrl, QStringLiteral("empty store URL: %1").arg(QLatin1String(Expected)));
    // A colon at 0 means an empty scheme, as in ":x", which is refused like a missing colon.
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        bad(text, QStringLiteral("no store type before a colon; %1").arg(QLatin1String(Expected)));
    const QString scheme = text.left(colon).toLower();
    const QString rest = text.mid(colon + 1);

    StoreUrl url;
    url.display = maskedUrl(text);
    if (scheme == QLatin1String("memory")) {
        url.type = StoreUrl::Memory;
        url.path = rest;
        return url;
    }
    if (scheme == QLatin1String("sqlite")) {
        url.type = StoreUrl::Sqlite;
        if (rest.startsWith(QLatin1String("//"))) {
            // sqlite:///ABSOLUTE/PATH: a URL with an empty host.
            if (!rest.startsWith(QLatin1String("///")))
                bad(text,
                    QStringLiteral("a SQLite store is a local file: write sqlite:PATH or sqlite:///ABSOLUTE/PATH"));
            url.path = rest.mid(2);
        } else {
            url.path = rest;
        }
        if (url.path.isEmpty())
            bad(text, QStringLiteral("the SQLite store needs a file path (sqlite:PATH)"));
        return url;
    }
    if (scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres")) {
        url.type = StoreUrl::Postgresql;
        if (!rest.startsWith(QLatin1String("//")))
            bad(text, QStringLiteral("a PostgreSQL URL starts with postgresql://"));
        // The scheme is rewritten as "postgresql:", so "postgres:" or upper-case spellings reach
        // libpq in one form.
        url.parameters = libpqParameters(text, QStringLiteral("postgresql:") + rest);
        checkSslmode(text, url);
        return url;
    }
    // The message quotes the scheme as it was typed, not lower-cased.
    bad(text, QStringLiteral("unknown store type \"%1\"; %2").arg(text.left(colon), QLatin1String(Expected)));
}

} // namespace ZelSql
