#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QCalendarWidget;
class QDateEdit;
class QLineEdit;

// The date picker "日期选择": a month calendar set to today. Choosing a date (the button or a
// double click) hands it to the caller's target and closes; Escape and "取消" close unchanged.
class TFrmSelectDate : public QDialog {
    Q_OBJECT
public:
    using Target = std::function<void(const QDate& date)>;

    explicit TFrmSelectDate(Target target, QWidget* parent = nullptr);
    // Writes the date into the edit box in the short date format.
    explicit TFrmSelectDate(QLineEdit* target, QWidget* parent = nullptr);
    explicit TFrmSelectDate(QDateEdit* target, QWidget* parent = nullptr);

    // The short date format of the system's locale.
    static QString shortDateText(const QDate& date);

    QCalendarWidget* calendar() const { return m_calendar; }

public slots:
    void SelectExecute();

private:
    void build();

    Target m_target;
    QCalendarWidget* m_calendar = nullptr;
};
