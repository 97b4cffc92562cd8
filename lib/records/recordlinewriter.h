#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Builds one "|"-separated record line for the server. Free text can never add
// a field: a text holding "|" is refused with an error that names the field,
// and line breaks are written as the two characters "\n", the form the value
// setters already store.
class RecordLineWriter
{
    Q_DECLARE_TR_FUNCTIONS(RecordLineWriter)

public:
    void addNumber(qint64 value);
    void addUnsigned(quint64 value);
    // fieldName is the name users know the field by ("Query Detail").
    void addText(const QString &text, const QString &fieldName);
    // The same with the name untranslated, so that it is translated only for a refusal.
    void addText(const QString &text, const char *context, const char *fieldName);

    bool ok() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    // The parts joined by "|" without a trailing separator; empty after a refusal.
    QString line() const;

    // The text with each line break written as backslash and "n".
    static QString escapeLineBreaks(const QString &text);

private:
    void separate();

    // The parts joined as they are added; lines are written for every query of a save.
    QString m_line;
    bool m_started = false;
    QString m_error;
};
