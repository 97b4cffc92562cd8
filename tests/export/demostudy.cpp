#include "demostudy.h"

#include "model/study.h"
#include "records/edcuserperm.h"
#include "studyaccess.h"
#include "testdata.h"

#include <QTextStream>

namespace DemoStudy {

QString folder()
{
    return TestData::sourcePath(QStringLiteral("studyserver/studies/demo"));
}

std::unique_ptr<Study> load(const QString &user, QString *error)
{
    return loadFrom(folder(), user, error);
}

std::unique_ptr<Study> loadFrom(const QString &studyFolder, const QString &user, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<Study>();
    };
    auto read = [&studyFolder](const char *name) {
        return TestData::readFile(studyFolder + QLatin1Char('/') + QLatin1String(name));
    };
    auto study = std::make_unique<Study>();
    study->setStudy(254, QStringLiteral("Demo Study"));
    auto *permissions = new EdcUserPerm(study.get(), user);
    study->setPermissions(permissions);
    StudyAccess access;
    if (!access.parse(read("access.json")))
        return fail(access.errorString());
    QString message;
    int code = 200;
    if (!permissions->parsePermissionReply(access.permissionReply(user, 254), false, message, code))
        return fail(QStringLiteral("no access: %1").arg(message));
    QByteArray setup = read("setup");
    QTextStream stream(&setup, QIODevice::ReadOnly);
    if (!study->readSetupJson(stream, false))
        return fail(QStringLiteral("setup: ") + study->setupError());
    study->completeSetup();
    study->setPageMap(read("pagemap"));
    study->setVisitMap(read("visitmap"));
    study->setMissingMap(read("missingmap"));
    study->setQueryCategoryMap(read("qcproblemmap"));
    study->setSites(read("centers"));
    study->setSubjectAliasMap(read("subjectaliasmap"));
    return study;
}

} // namespace DemoStudy
