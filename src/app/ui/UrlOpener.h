#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// Opens web and mail addresses with the desktop's program for them. A desktop without one (no
// browser, no mail program, no launcher) is not silent: the user is shown the address to copy.
namespace UrlOpener {

// Opens the address with the desktop's program for it (or the opener a test installed); false
// when nothing opened it.
bool Open(const QUrl& url);

// Opens the address; when nothing opens it, shows `message` followed by the address on a line of
// its own (titled "提示") and returns false.
bool OpenOrTell(QWidget* parent, const QUrl& url, const QString& address, const QString& message);

// Replaces the desktop's opener (QDesktopServices::openUrl), for tests; an empty function restores it.
void setOpener(std::function<bool(const QUrl&)> opener);

} // namespace UrlOpener
