#include "app/ui/CommandRegistry.h"

// Commands of the application shell (users, options, company, …).
void RegisterAppCommands()
{
}
