#include "app/ui/CommandRegistry.h"

// SetOption, SetCompany.
void RegisterOptionCommands()
{
}
