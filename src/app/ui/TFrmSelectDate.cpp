/*
 * Builds a modal date picker whose three constructors each turn their target into one callback,
 * m_target, and then share build() to lay out the calendar and buttons. The "选择" action is the
 * only path to a result: the default button and a day activation both trigger it, and
 * SelectExecute passes the calendar's selected date to the callback before accepting. "取消" and
 * Escape reject the dialog without calling it.
 */
#include "app/ui/TFrmSelectDate.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TFrmSelectDate::TFrmSelectDate(Target target, QWidget* parent)
    : QDialog(parent)
    , m_target(std::move(target))
{
    build();
}

TFrmSelectDate::TFrmSelectDate(QLineEdit* target, QWidget* parent)
    : QDialog(parent)
{
    // The QPointer becomes null if the edit box is destroyed before a date is chosen, so the
    // callback then does nothing instead of writing into a deleted widget.
    QPointer<QLineEdit> edit(target);
    m_target = [edit](const QDate& d) {
        if (edit)
            edit->setText(shortDateText(d));
    };
    build();
}

TFrmSelectDate::TFrmSelectDate(QDateEdit* target, QWidget* parent)
    : QDialog(parent)
{
    QPointer<QDateEdit> edit(target);
    m_target = [edit](const QDate& d) {
        if (edit)
            edit->setDate(d);
    };
    build();
}

QString TFrmSelectDate::shortDateText(const QDate& date)
{
    // A default-constructed QLocale follows the application's default locale at the moment of the
    // call, so the text changes if that default is changed later.
    return QLocale().toString(date, QLocale::ShortFormat);
}

void TFrmSelectDate::build()
{
    setObjectName(QStringLiteral("FrmSelectDate"));
    setWindowTitle(QStringLiteral("日期选择"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar"));
    m_calendar->setSelectedDate(QDate::currentDate());
    m_calendar->setGridVisible(true);

    auto* select = new QAction(QStringLiteral("选择"), this);
    select->setObjectName(QStringLiteral("Select"));
    connect(select, &QAction::triggered, this, &TFrmSelectDate::SelectExecute);
    addAction(select);

    auto* btnSelect = new QPushButton(select->text(), this);
    btnSelect->setObjectName(QStringLiteral("BtnSelect"));
    btnSelect->setDefault(true);
    connect(btnSelect, &QPushButton::clicked, select, &QAction::trigger);
    auto* btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a day chooses it.
    connect(m_calendar, &QCalendarWidget::activated, select, &QAction::trigger);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_calendar);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmSelectDate::SelectExecute()
{
    // An empty Target is skipped, so a dialog built without a callback still closes with accept
    // and the caller reads the date from calendar().
    if (m_target)
        m_target(m_calendar->selectedDate());
    accept();
}
