#pragma once

#include "base/clock.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One watermark definition of a study: a short text printed over every page a
// user of the listed roles prints or exports.
class Watermark
{
public:
    enum Position { Top = 0, Diagonal = 1, Bottom = 2 };

    // Reads one "|"-separated line of the watermark file; false when the line
    // defines no watermark (empty, comment, or no name).
    bool readLine(const QString &line);

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString definedText() const { return m_definedText; }
    // The printed text once substituted, else the defined text.
    QString text() const { return m_printedText.isEmpty() ? m_definedText : m_printedText; }
    int fontSize() const { return m_size > 0 ? m_size : 10; }
    QColor color() const;
    int transparency() const { return m_transparency; }
    int position() const { return m_position; }
    bool hasFrame() const { return m_frame; }
    QStringList roles() const { return m_roles; }

    // Builds the printed text: "\n" (backslash, n) to a line feed, "%ZTUSER",
    // "%ZTDATE" and "%ZTTIME" to the user and the local date and time.
    void applySubstitutions(const QString &user, const QDateTime &now = Clock::now());

private:
    QString m_name;
    QString m_description;
    QString m_definedText;
    int m_size = 10;
    quint32 m_red = 255;
    quint32 m_green = 0;
    quint32 m_blue = 0;
    int m_transparency = 50;
    int m_position = Top;
    bool m_frame = false;
    QStringList m_roles;
    QString m_printedText;
};
