#pragma once

#include "app/ui/GridWindow.h"
#include "money/TdmOtherCash.h"

class QButtonGroup;
class QComboBox;

// "其他收入支出": the other income and expense of a period, with the editor for adding, editing
// and deleting.
class TFrmOtherCash : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmOtherCash(const Database& db, QWidget* parent = nullptr);

    OtherCashFilter filter() const;

public slots:
    void AddIncomeExecute() { openEditor(QStringLiteral("SR"), QString()); }
    void AddExpendExecute() { openEditor(QStringLiteral("ZC"), QString()); }
    void EditOtherCashExecute();
    void DelOtherCashExecute();
    // Fills the item box with the items of the chosen type, keeping what is typed.
    void fillItems();

protected:
    QSqlQuery query() override { return m_dm.openList(filter()); }
    int count() override { return m_dm.count(filter()); }
    void rowAction() override { EditOtherCashExecute(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openEditor(const QString& prefix, const QString& cashcode);
    QString type() const;

    TdmOtherCash m_dm;
    QComboBox* ComboName = nullptr;
    QButtonGroup* m_type = nullptr;
};
