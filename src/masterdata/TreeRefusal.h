#pragma once

#include "app/DbError.h"

// A category edit the tree's rules do not allow (the root, a full level, a code in use). The
// window shows it as a hint, not as a failure.
class TreeRefusal : public DbRefusal {
public:
    using DbRefusal::DbRefusal;
};
