#pragma once

#include <QString>

// Passwords of users are kept as salted hashes. An empty password is kept as the empty text,
// so that it still matches only an empty box.
namespace Passwords {
QString HashPassword(const QString& plain);
// Exact comparison of what was typed with what is stored (case and spaces count).
bool VerifyPassword(const QString& stored, const QString& typed);
} // namespace Passwords
