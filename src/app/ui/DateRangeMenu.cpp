/*
 * A popup menu of date-range choices that writes the chosen range into a pair of date editors.
 * Entries come from DateRange::Captions. A chosen index is turned into a range by
 * DateRange::ForEntry, relative to today() (m_today when valid, otherwise the current date). A
 * clicked button uses the shared menu if one is set, otherwise one found or created as a direct
 * child of the button's window. Each popup first re-targets the menu at that button's editors.
 */
#include "app/ui/DateRangeMenu.h"

#include "app/DateRange.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDateTimeEdit>

namespace {
// A QPointer, so shared() returns null once the shared menu is destroyed.
QPointer<DateRangeMenu> g_shared;
}

DateRangeMenu::DateRangeMenu(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("pmDate"));
    const QStringList captions = DateRange::Captions();
    for (int i = 0; i < captions.size(); ++i) {
        QAction* a = addAction(captions.at(i));
        a->setObjectName(QStringLiteral("DateEntry%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { choose(i); });
    }
}

QDate DateRangeMenu::today() const
{
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void DateRangeMenu::setOwner(QDateTimeEdit* from, QDateTimeEdit* to)
{
    m_from = from;
    m_to = to;
}

void DateRangeMenu::popupFor(QDateTimeEdit* from, QDateTimeEdit* to, const QPoint& globalPos)
{
    setOwner(from, to);
    popup(globalPos);
}

void DateRangeMenu::choose(int index)
{
    const DateRange r = DateRange::ForEntry(index, today());
    // An invalid range changes neither editor; otherwise each editor that is set receives its end
    // of the range.
    if (!r.isValid())
        return;
    if (m_from)
        m_from->setDate(r.from);
    if (m_to)
        m_to->setDate(r.to);
}

DateRangeMenu* DateRangeMenu::shared()
{
    return g_shared.data();
}

void DateRangeMenu::setShared(DateRangeMenu* menu)
{
    g_shared = menu;
}

void DateRangeMenu::attach(QAbstractButton* button, QDateTimeEdit* from, QDateTimeEdit* to)
{
    // Guarded pointers let an editor be destroyed before the click; a null editor is then passed
    // on.
    QPointer<QDateTimeEdit> f(from);
    QPointer<QDateTimeEdit> t(to);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, f, t] {
        DateRangeMenu* menu = shared();
        if (!menu) {
            QWidget* owner = button->window();
            // The lookup uses the object name the constructor sets, so repeated clicks in one
            // window reuse the same menu.
            menu = owner->findChild<DateRangeMenu*>(QStringLiteral("pmDate"), Qt::FindDirectChildrenOnly);
            if (!menu)
                menu = new DateRangeMenu(owner);
        }
        menu->popupFor(f.data(), t.data(), QCursor::pos());
    });
}
