#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <clocale>

// Runs registered a second time with ZT_TEST_LOCALE set (a decimal-comma
// locale) call this first, so that number reading is shown not to depend on it.
inline void applyTestLocale()
{
    const QByteArray name = qgetenv("ZT_TEST_LOCALE");
    if (name.isEmpty())
        return;
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    std::setlocale(LC_NUMERIC, (name + ".UTF-8").constData());
    if (QLocale().decimalPoint() != QLatin1String(","))
        qFatal("test locale %s has no decimal comma", name.constData());
}
