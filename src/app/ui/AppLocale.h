#pragma once

// The program speaks Chinese whatever the machine's locale: dates, numbers and Qt's own
// texts (message box buttons, calendar, file dialogs).
void InstallChineseLocale();
