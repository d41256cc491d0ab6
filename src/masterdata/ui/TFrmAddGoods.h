#pragma once

#include "app/TDMSoftinfo.h"
#include "masterdata/TdmGoods.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFrmSetGoods;

// The goods editor. In add mode it stays open after each save, ready for the next goods; in edit
// mode it shows the current row of the goods list, moves over the list with its navigator and
// closes after saving.
class TFrmAddGoods : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };

    // `list` is the goods list when it is open: the editor then takes its tree selection for new
    // goods, edits its current row and refreshes it after each save.
    TFrmAddGoods(const Database& db, Mode mode, TFrmSetGoods* list, QWidget* parent = nullptr);

    // Edit mode without a list: the goods with this id (no navigator).
    void editGoods(qint64 id);
    // Only these goods types are offered (a bill of materials offers "成品" and "半成品"); the
    // first is selected for new goods.
    void restrictGoodsCategories(const QStringList& categories);
    // Called after each successful save with the goods' code.
    void setSavedCallback(std::function<void(const QString& goodsCode)> saved) { m_saved = std::move(saved); }

    Mode mode() const { return m_mode; }
    qint64 goodsId() const { return m_id; }

public slots:
    void SaveExecute();
    // Opens the category window in pick mode for this editor.
    void PickCategory();
    void NavFirstClick();
    void NavPriorClick();
    void NavNextClick();
    void NavLastClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetForNew();
    void showCurrent();
    void showGoods(qint64 id);
    GoodsInput input() const;
    QLineEdit* numberBox(const QString& name);
    QLineEdit* box(const QString& name, int maxLength);

    Database m_db;
    TdmGoods m_goods;
    Mode m_mode;
    QPointer<TFrmSetGoods> m_list;
    SoftOptions m_options;
    qint64 m_id = 0;
    QString m_loadedCode;
    std::function<void(const QString&)> m_saved;

    QLineEdit* EditGoodsCode = nullptr;
    QLineEdit* EditGoodsName = nullptr;
    QLineEdit* EditGoodsUnit = nullptr;
    QLineEdit* EditBarcode = nullptr;
    QComboBox* ComboUnits = nullptr;
    QComboBox* ComboBigUnits = nullptr;
    QLineEdit* EditConversion = nullptr;
    QLabel* LabelUnit = nullptr;
    QLineEdit* EditPY = nullptr;
    QLineEdit* EditGoodsType = nullptr;
    QLineEdit* EditTypeCode = nullptr; // the category's code, not shown
    QComboBox* ComboGoodsCategory = nullptr;
    QLineEdit* EditDepotUp = nullptr;
    QLineEdit* EditDepotDown = nullptr;
    QLineEdit* EditInPrice = nullptr;
    QLineEdit* EditOutPrice = nullptr;
    QLineEdit* EditInPriceLimit = nullptr;
    QLineEdit* EditOutPriceLimit = nullptr;
    QLineEdit* EditPrice1 = nullptr;
    QLineEdit* EditPrice2 = nullptr;
    QLineEdit* EditMemo = nullptr;
    QLineEdit* EditMaker = nullptr;
    QLineEdit* EditEditor = nullptr;
    QWidget* DBNavigator1 = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Cancel = nullptr;
};
