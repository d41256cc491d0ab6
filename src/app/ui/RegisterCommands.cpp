/*
 * Runs the registration function of each command group in one fixed order; the group functions are
 * defined elsewhere and only declared here, so adding a group means one declaration and one call.
 */
#include "app/ui/CommandRegistry.h"

// One line per group of commands whose windows are built.
void RegisterUserCommands();
void RegisterOptionCommands();
void RegisterCustAccountCommands();
void RegisterTreeTypeCommands();
void RegisterGoodsCommands();
void RegisterMoneyCommands();
void RegisterBillCommands();
void RegisterBillBrowseCommands();
void RegisterPrintCommands();
void RegisterMaintenanceCommands();
void RegisterStockCommands();
void RegisterBomCommands();
void RegisterReportCommands();
void RegisterBalanceCommands();

// Each group function is called once, in the same order as the declarations above.
void RegisterAllCommands()
{
    RegisterUserCommands();
    RegisterOptionCommands();
    RegisterCustAccountCommands();
    RegisterTreeTypeCommands();
    RegisterGoodsCommands();
    RegisterMoneyCommands();
    RegisterBillCommands();
    RegisterBillBrowseCommands();
    RegisterPrintCommands();
    RegisterMaintenanceCommands();
    RegisterStockCommands();
    RegisterBomCommands();
    RegisterReportCommands();
    RegisterBalanceCommands();
}
