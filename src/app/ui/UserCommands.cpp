#include "app/ui/CommandRegistry.h"

// SetUser, ChangePassword.
void RegisterUserCommands()
{
}
