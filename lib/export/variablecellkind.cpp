#include "export/variablecellkind.h"

#include <QStringList>

int variableCellKind(const QString &name, bool datesAsNumbers)
{
    static const QStringList numbers = {
        QStringLiteral("ZTSTUDY_NUMBER"),    QStringLiteral("ZTSTUDY_YEAR"),      QStringLiteral("ZTIMAGE_PAGES"),
        QStringLiteral("ZTSITE_ID"),         QStringLiteral("ZTSITE_TEST"),       QStringLiteral("ZTSITE_ENROLL"),
        QStringLiteral("ZTSITE_PROTOCOL1"),  QStringLiteral("ZTSITE_PROTOCOL2"),  QStringLiteral("ZTSITE_PROTOCOL3"),
        QStringLiteral("ZTSITE_PROTOCOL4"),  QStringLiteral("ZTSITE_PROTOCOL5"),  QStringLiteral("ZTVISIT_DUE"),
        QStringLiteral("ZTVISIT_OVERDUE"),   QStringLiteral("ZTVISIT_MISSEDPLATE"), QStringLiteral("ZTVAR_MODNUM")};
    static const QStringList dates = {
        QStringLiteral("ZTIMAGE_ARRIVAL"),      QStringLiteral("ZTIMAGE_FIRSTARRIVAL"), QStringLiteral("ZTIMAGE_LASTARRIVAL"),
        QStringLiteral("ZTSITE_BEGINDATE"),     QStringLiteral("ZTSITE_ENDDATE"),       QStringLiteral("ZTSITE_PROTOCOLDATE1"),
        QStringLiteral("ZTSITE_PROTOCOLDATE2"), QStringLiteral("ZTSITE_PROTOCOLDATE3"), QStringLiteral("ZTSITE_PROTOCOLDATE4"),
        QStringLiteral("ZTSITE_PROTOCOLDATE5"), QStringLiteral("ZTVISIT_DATE")};
    if (numbers.contains(name))
        return 1;
    return datesAsNumbers && dates.contains(name) ? 1 : 0;
}
