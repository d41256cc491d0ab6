#include "app/ui/CommandRegistry.h"

// One line per subsystem that has windows to open.
void RegisterAppCommands();

void RegisterAllCommands()
{
    RegisterAppCommands();
}
