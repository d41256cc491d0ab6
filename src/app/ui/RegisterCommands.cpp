#include "app/ui/CommandRegistry.h"

// One line per group of commands whose windows are built.
void RegisterUserCommands();
void RegisterOptionCommands();
void RegisterTreeTypeCommands();
void RegisterGoodsCommands();

void RegisterAllCommands()
{
    RegisterUserCommands();
    RegisterOptionCommands();
    RegisterTreeTypeCommands();
    RegisterGoodsCommands();
}
