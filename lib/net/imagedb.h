#pragma once

#include "net/ztsqlite.h"

#include <QImage>

// Page images by key in a temporary SQLite file, kept while a subject package
// is collected and read back when it is written.
class ImageDB : public ZTsqlite
{
    Q_OBJECT

public:
    explicit ImageDB(const QString &path, QObject *parent = nullptr);

    // Opens the file and creates the image table; the file is expected new.
    bool create(QString &error);
    void storeImage(const QString &key, const QImage &image);
    QImage image(const QString &key);
    void clear();
};
