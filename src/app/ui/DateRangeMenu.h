#pragma once

#include <QDate>
#include <QMenu>
#include <QPointer>

class QAbstractButton;
class QDateTimeEdit;

// The quick date-range menu "pmDate" ("今天" … "上月"). A window that offers it hands over its two
// date pickers; choosing an entry writes the range into them. Any window can be an owner: it
// either binds a button once (attach) or pops the menu up itself (popupFor).
class DateRangeMenu : public QMenu {
    Q_OBJECT
public:
    explicit DateRangeMenu(QWidget* parent = nullptr);

    // The pickers the next entry chosen goes to. Pickers deleted meanwhile are left alone.
    void setOwner(QDateTimeEdit* from, QDateTimeEdit* to);
    // setOwner, then shows the menu at `globalPos`.
    void popupFor(QDateTimeEdit* from, QDateTimeEdit* to, const QPoint& globalPos);
    // What choosing entry `index` (0..6) does.
    void choose(int index);
    // The day the ranges count from; an invalid date means the current date (tests set a day).
    void setToday(const QDate& day) { m_today = day; }
    QDate today() const;

    // The menu owners use: the main window's one, or none before it exists.
    static DateRangeMenu* shared();
    static void setShared(DateRangeMenu* menu);

    // Binds an owner's button: a click pops the shared menu up at the mouse for these pickers (a
    // menu of the button's window when there is no main window, so the owner works alone too).
    static void attach(QAbstractButton* button, QDateTimeEdit* from, QDateTimeEdit* to);

private:
    QPointer<QDateTimeEdit> m_from;
    QPointer<QDateTimeEdit> m_to;
    QDate m_today;
};
