#pragma once

#include <QByteArray>
#include <QString>

// Turns edit-check source files into the token stream that clients compile.
// Each source file is added in turn; the first error stops the tokeniser and
// is kept with its file and line.
class EcSourceCompiler
{
public:
    enum Version {
        Version1 = 1, // one-byte codes: keywords with codes above 255 are refused
        Version2 = 2  // "$token=2" header and two-byte codes
    };

    explicit EcSourceCompiler(Version version = Version2);

    bool addSource(const QString &name, const QByteArray &source);
    QByteArray tokens() const { return m_tokens; }

    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // Stream code of a keyword or built-in spelling, -1 when the text is none.
    static int keywordCode(const QByteArray &spelling);

private:
    void putCode(int code);
    void putNumber(quint64 value, int bytes);
    void putText(const QByteArray &text);
    bool fail(const QString &message);
    bool tokenise(const QByteArray &source);
    bool lexNumber(const QByteArray &source, int &pos);
    bool lexString(const QByteArray &source, int &pos);
    bool lexAt(const QByteArray &source, int &pos);

    Version m_version;
    QByteArray m_tokens;
    QString m_error;
    QString m_file;
    int m_line = 1;
};
