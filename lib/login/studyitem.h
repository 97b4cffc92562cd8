#pragma once

#include <QMetaType>
#include <QString>

// One study of the study chooser.
struct StudyItem
{
    int number = 0;
    QString name;
    QString status; // as the login window wrote it: "available", "available (restricted):…", "not available:…"
};

Q_DECLARE_METATYPE(StudyItem *)
