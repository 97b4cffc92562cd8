#pragma once

#include "net/keytextsetting.h"

// The proxy text composed by the login window. It may carry proxy credentials:
// it is never logged or shown.
class ProxySetting : public KeyTextSetting
{
    Q_OBJECT

public:
    ProxySetting();

    QString proxy() const { return m_text; }
    void setProxy(const QString &proxy) { m_text = proxy; }
};
