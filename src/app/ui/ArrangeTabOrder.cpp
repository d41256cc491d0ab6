#include "app/ui/ArrangeTabOrder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace {

// A control whose inner widgets are its own business (a spin box's edit, a grid's viewport):
// it is ordered as a whole and never looked into.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QTabBar*>(w);
}

// The direct child widgets by position. findChildren keeps creation order, which the stable
// sort keeps for equal positions.
QList<QWidget*> sortedChildren(QWidget* parent)
{
    // Geometry comes from the layouts, which a window not shown yet (or a hidden page) has not
    // applied: lay the parent out now so its children stand where the user will see them.
    if (QLayout* l = parent->layout())
        l->activate();
    if (parent->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent e(parent->size(), QSize());
        QCoreApplication::sendEvent(parent, &e);
    }
    QList<QWidget*> kids;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            kids << w;
    std::stable_sort(kids.begin(), kids.end(), [](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->geometry().topLeft();
        const QPoint pb = b->geometry().topLeft();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return kids;
}

// The widgets inside `w` in their present focus order.
QList<QWidget*> descendantsInChain(QWidget* w)
{
    QList<QWidget*> out;
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (w->isAncestorOf(n))
            out << n;
    return out;
}

void collect(QWidget* parent, bool recursive, QList<QWidget*>& out)
{
    for (QWidget* c : sortedChildren(parent)) {
        out << c;
        if (recursive && !isControl(c))
            collect(c, true, out);
        else
            out << descendantsInChain(c);
    }
}

void arrange(QWidget* container, bool recursive)
{
    QList<QWidget*> all;
    collect(container, recursive, all);
    // Only widgets that take focus themselves are chained; one with a focus proxy is reached
    // through its proxy, which is listed in its place.
    QList<QWidget*> chain;
    for (QWidget* w : all)
        if (!w->focusProxy() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Some containers (tab widgets) place their children only once shown, so a window that is not
// shown yet is arranged when it first is.
class ArrangeOnShow : public QObject {
public:
    ArrangeOnShow(QWidget* container, bool recursive)
        : QObject(container)
        , m_container(container)
        , m_recursive(recursive)
    {
        container->window()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == m_container->window()) {
            watched->removeEventFilter(this);
            arrange(m_container, m_recursive);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_container;
    bool m_recursive;
};

} // namespace

void ArrangeTabOrder(QWidget* container, bool recursive)
{
    if (container->window()->isVisible())
        arrange(container, recursive);
    else
        new ArrangeOnShow(container, recursive);
}
