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
#include <optional>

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

// A text box that takes no typing; nullopt for widgets that are not text boxes.
std::optional<bool> readOnlyBox(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(w))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->isReadOnly();
    return std::nullopt;
}

const char* const kPolicy = "editableFocusPolicy";
const char* const kWatched = "readOnlyWatched";

// A read-only box leaves the Tab chain (a click still focuses it); an editable one takes its own
// focus policy back.
void followReadOnly(QWidget* box)
{
    const std::optional<bool> readOnly = readOnlyBox(box);
    if (!readOnly)
        return;
    if (*readOnly) {
        if (box->focusPolicy() & Qt::TabFocus) {
            box->setProperty(kPolicy, int(box->focusPolicy()));
            box->setFocusPolicy(Qt::ClickFocus);
        }
    } else if (box->focusPolicy() == Qt::ClickFocus) {
        const QVariant saved = box->property(kPolicy);
        if (saved.isValid())
            box->setFocusPolicy(Qt::FocusPolicy(saved.toInt()));
    }
}

// Follows the read-only state of the boxes it watches.
class ReadOnlyWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ReadOnlyChange && watched->isWidgetType())
            followReadOnly(static_cast<QWidget*>(watched));
        return false;
    }
};

void arrange(QWidget* container, bool recursive)
{
    QList<QWidget*> all;
    collect(container, recursive, all);
    // Read-only boxes are shown, not filled in: Tab passes them over, now and whenever a box
    // turns read-only or editable later.
    ReadOnlyWatcher* watcher = nullptr;
    for (QWidget* w : std::as_const(all)) {
        if (!readOnlyBox(w))
            continue;
        if (!w->property(kWatched).toBool()) {
            if (!watcher)
                watcher = new ReadOnlyWatcher(container);
            w->installEventFilter(watcher);
            w->setProperty(kWatched, true);
        }
        followReadOnly(w);
    }
    // Only widgets that take focus themselves are chained; one with a focus proxy is reached
    // through its proxy, which is listed in its place. Read-only boxes keep their place in the
    // chain (Tab passes them over), so a box made editable later is met where it stands.
    QList<QWidget*> chain;
    for (QWidget* w : all)
        if (!w->focusProxy() && w->focusPolicy() != Qt::NoFocus)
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

void SetReadOnlyBox(QWidget* box, bool readOnly)
{
    if (!box)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setReadOnly(readOnly);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        spin->setReadOnly(readOnly);
    else if (auto* text = qobject_cast<QTextEdit*>(box))
        text->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setReadOnly(readOnly);
    else {
        box->setEnabled(!readOnly);
        return;
    }
    followReadOnly(box);
}

void ArrangeTabOrder(QWidget* container, bool recursive)
{
    if (container->window()->isVisible())
        arrange(container, recursive);
    else
        new ArrangeOnShow(container, recursive);
}
