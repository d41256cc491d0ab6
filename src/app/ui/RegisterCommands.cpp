#include "app/ui/CommandRegistry.h"

// One line per group of commands whose windows are built.
void RegisterUserCommands();
void RegisterOptionCommands();
void RegisterCustAccountCommands();
void RegisterTreeTypeCommands();
void RegisterGoodsCommands();
void RegisterBillCommands();
void RegisterBillBrowseCommands();

void RegisterAllCommands()
{
    RegisterUserCommands();
    RegisterOptionCommands();
    RegisterCustAccountCommands();
    RegisterTreeTypeCommands();
    RegisterGoodsCommands();
    RegisterBillCommands();
    RegisterBillBrowseCommands();
}
