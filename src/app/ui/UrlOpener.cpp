/*
 * Opens addresses through a replaceable opener function, falling back to QDesktopServices when
 * none is set. OpenOrTell shows the message and the address when nothing opened it.
 */
#include "app/ui/UrlOpener.h"

#include "app/ui/Prompter.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl&)> g_opener;
}

namespace UrlOpener {

bool Open(const QUrl& url)
{
    return g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
}

bool OpenOrTell(QWidget* parent, const QUrl& url, const QString& address, const QString& message)
{
    const bool opened = Open(url);
    if (!opened)
        Prompter::instance().inform(parent, message + u'\n' + address);
    return opened;
}

void setOpener(std::function<bool(const QUrl&)> opener)
{
    g_opener = std::move(opener);
}

} // namespace UrlOpener
