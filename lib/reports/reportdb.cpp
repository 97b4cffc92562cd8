#include "reports/reportdb.h"

ReportDB::ReportDB(QObject *parent)
    : ZTsqlite(QString(), parent)
    , columnLists{
              {"pid", "vst", "plt"},
              // The fields of a key-info line, in line order.
              {"pid", "vst", "plt", "sta", "lvl", "ras", "fmt", "arr", "ar1", "arn", "pgs", "snd", "vdt", "crt", "mdf"},
              // The fields of an image-log line.
              {"ras", "pgs", "arr", "snd"},
              {"pid", "vst", "vlb", "vneed", "vsta", "plt", "plb", "pneed", "psta", "plvl", "sid"}}
    , tableNames{QStringLiteral("ss"), QStringLiteral("ki"), QStringLiteral("tk"), QStringLiteral("ps")}
{
}

ReportDB::~ReportDB()
{
    close();
}

#include "moc_reportdb.cpp"
