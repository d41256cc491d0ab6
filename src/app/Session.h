#pragma once

#include "app/Sql.h"

#include <QString>

class IniFile;
class TdmConnection;

// What the running program knows for its whole life: the connection, the configuration file,
// the user who logged in and the show-money flag. Set at start-up (and by tests).
struct Session {
    Database db;
    IniFile* config = nullptr; // Config.ini of the program folder
    TdmConnection* connection = nullptr;
    QString programFolder;
    QString userName; // the current user name
    bool showMoney = false; // the user holds the right ShowMoney

    static Session& current();
};
