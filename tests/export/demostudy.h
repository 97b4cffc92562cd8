#pragma once

#include <QString>

#include <memory>

class Study;

// The demo study as a logged-in user sees it, built from its study folder without a
// server: the setup, the maps, the sites and the permissions the server's access file
// gives that user.
namespace DemoStudy {

std::unique_ptr<Study> load(const QString &user = QStringLiteral("tester"), QString *error = nullptr);
// The same from a study folder laid out as the demo's (a changed copy of it).
std::unique_ptr<Study> loadFrom(const QString &studyFolder, const QString &user, QString *error = nullptr);
QString folder();

} // namespace DemoStudy
