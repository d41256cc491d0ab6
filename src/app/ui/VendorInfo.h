#pragma once

#include "app/IniFile.h"

#include <QString>

// Who looks after the program: the contact line of the status bar, the support mail address and
// the web site of the help menu. Section [Vendor] of Config.ini may name others.
struct VendorInfo {
    QString name = QStringLiteral("qozt 开发组");
    QString contactLine = QStringLiteral("技术支持：help@qozt.example");
    QString mail = QStringLiteral("help@qozt.example");
    QString web = QStringLiteral("https://qozt.example/");

    static VendorInfo FromConfig(const IniFile* config)
    {
        VendorInfo v;
        if (!config)
            return v;
        const QString section = QStringLiteral("Vendor");
        v.name = config->readString(section, QStringLiteral("Name"), v.name);
        v.contactLine = config->readString(section, QStringLiteral("Contact"), v.contactLine);
        v.mail = config->readString(section, QStringLiteral("Mail"), v.mail);
        v.web = config->readString(section, QStringLiteral("Web"), v.web);
        return v;
    }
};
