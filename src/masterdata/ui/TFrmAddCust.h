#pragma once

#include "masterdata/TdmCustom.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TFrmSetCust;

// The partner editor: in add mode it stays open for the next partner after each save; in edit
// mode it shows one partner of the list, with a navigator over the listed partners.
class TFrmAddCust : public QDialog {
    Q_OBJECT

public:
    // `ids` empty: add mode. Otherwise edit mode on ids[index]; the navigator walks `ids`.
    // `list` (may be null) is the open partner list: a new partner takes its selected category.
    TFrmAddCust(const Database& db, TFrmSetCust* list, const QList<qint64>& ids, int index, QWidget* parent = nullptr);

    bool isAddMode() const { return m_ids.isEmpty(); }
    qint64 loadedId() const { return m_loadedId; }

public slots:
    void SaveExecute();
    void NavFirst();
    void NavPrior();
    void NavNext();
    void NavLast();
    // Opens the partner categories to pick one for the category box.
    void PickCategory();

signals:
    // A partner was written (the list re-reads and shows it).
    void saved(qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void reset();
    void showRecord(int index);
    CustomRecord boxes() const;

    Database m_db;
    TdmCustom m_dm;
    QPointer<TFrmSetCust> m_list;
    QList<qint64> m_ids;
    int m_index = -1;
    qint64 m_loadedId = 0;

    QTabWidget* PageControl1 = nullptr;
    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditPY = nullptr;
    QLineEdit* EditCustType = nullptr;
    QToolButton* BtnCustType = nullptr;
    QLineEdit* EditTypeCode = nullptr;
    QComboBox* ComboZone = nullptr;
    QLineEdit* EditZip = nullptr;
    QLineEdit* EditFR = nullptr;
    QLineEdit* EditTel = nullptr;
    QLineEdit* EditMobile = nullptr;
    QLineEdit* EditFax = nullptr;
    QLineEdit* EditContact = nullptr;
    QLineEdit* EditWebsite = nullptr;
    QLineEdit* EditEmail = nullptr;
    QLineEdit* EditAddress = nullptr;
    QLineEdit* EditCarriageAddress = nullptr;
    QLineEdit* EditAccountName = nullptr;
    QLineEdit* EditCompanyCode = nullptr;
    QLineEdit* EditBankName = nullptr;
    QLineEdit* EditAccount = nullptr;
    QLineEdit* EditTaxCode = nullptr;
    QLineEdit* EditStartMoneyS = nullptr;
    QLineEdit* EditStartMoneyF = nullptr;
    QLineEdit* EditMaker = nullptr;
    QLineEdit* EditEditor = nullptr;
    QPlainTextEdit* EditMemo = nullptr;
    QWidget* DBNavigator1 = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Cancel = nullptr;
};
