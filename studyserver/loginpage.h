#pragma once

#include <QString>

// The login page the clients fetch ("getbroadcast" of "login_html"), with the single
// sign-on settings a server gives them.
struct LoginPage
{
    QString html;
    QString tenantId;
    QString clientId;
    QString redirectUri;
    bool ssoLoginOnly = false;
};
