#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRGoods.h"

#include <QDate>

// "库存明细表": the audited stock movements of one goods with the balance after each bill, and below
// them its stock in each depot. "单据过滤" narrows the movements to one bill kind; "显示单据" (or a
// double click) opens the bill of the current movement in its editor.
class TfrmRGoodsDetail : public GridWindow {
    Q_OBJECT

public:
    // `from` invalid: the period runs from the first day of this year to today.
    TfrmRGoodsDetail(const Database& db, const QString& goodsCode, const QString& depot, const QDate& from,
        const QDate& to, QWidget* parent = nullptr);

    GoodsReportFilter filter() const;
    QString goodsCode() const { return m_code; }
    DataGrid* depots() const { return m_depots; }
    // The kinds of "单据过滤"; the last, "全部单据", lifts the filter.
    static QStringList billKinds();
    // Chooses a kind of "单据过滤" by its caption and reads the movements again.
    void chooseBillKind(const QString& caption);

public slots:
    void ShowBillExecute();

protected:
    QSqlQuery query() override { return m_dm.openDetail(m_code, filter()); }
    void rowAction() override { ShowBillExecute(); }
    void afterReload() override;

private:
    TdmRGoods m_dm;
    QString m_code;
    QString m_billType;
    QAction* m_kindAction = nullptr;
    DataGrid* m_depots = nullptr;
};
