#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The request-path forms of the server protocol: "/ZAzid?cmd=<command>" with
// "&name=value" pairs or bare "&flag" words.
namespace RequestPath {

inline constexpr const char Prefix[] = "/ZAzid?";

// Percent-encoding of the UTF-8 bytes: everything but ASCII letters, digits
// and "-", ".", "_", "~" becomes "%XX" with upper-case hex digits.
QString encode(const QString &text);

// "&name=value" with the value encoded.
QString param(const QString &name, const QString &value);
QString param(const QString &name, qint64 value);
QString param(const QString &name, quint64 value);
// The same for the literal names the command builders use.
QString text(const char *name, const QString &value);
QString number(const char *name, qint64 value);
// "&name=value" only when there is a value.
QString optionalText(const char *name, const QString &value);

// "/ZAzid?cmd=" and the command word.
QString command(const char *word);

// "&word" when on, nothing otherwise.
QString flag(const char *word, bool on);

// "&study=" and the number, or nothing for study 0 (no study named).
QString studyParam(quint32 study);

// "&id=<id>&visit=<visit>&plate=<plate>": the record key in the order paths name it.
QString idVisitPlate(quint64 id, quint32 visit, quint32 plate);

// The password form of the login: UTF-8, Base64 with the URL-safe alphabet,
// no trailing "=".
QString passwordForm(const QString &password);

// The path with the values of the secret parameters ("password", "authcode",
// "key") replaced, for kept paths, diagnostics and logs.
QString redactSecrets(const QString &path);

} // namespace RequestPath
