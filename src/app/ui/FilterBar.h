#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The filter panel of list and report windows: fields in lines, each a caption and its controls,
// aligned in columns, with an optional column of boxes and buttons at the right. The usual fields
// (date range with its menu, partner with its picker, goods with the goods picker, depot,
// operator, department, a choice group, 查询) are one call each; objectNames are the caller's.
class FilterBar : public QWidget {
    Q_OBJECT

public:
    FilterBar(const Database& db, const QString& callerName, QWidget* parent = nullptr);

    // Fields go on the current line; newLine starts the next one.
    void newLine();
    // "查询日期" from today less `days` to today, with the date-range menu on `menuName`.
    void addDateRange(const char* fromName = "DateTimePicker1", const char* toName = "DateTimePicker2",
        const char* menuName = "BtnDate", const QString& menuText = QStringLiteral("…"), int days = 30);
    // "往来单位": a box and the partner picker's button.
    QLineEdit* addPartner(const char* editName = "EditCust", const char* buttonName = "BtnCust",
        const QString& buttonText = QStringLiteral("…"));
    // "货品编号", "货品名称", "规格型号"; the button opens the goods picker and writes the first code
    // chosen into the code box.
    void addGoods(const char* codeName = "EditGoodsCode", const char* nameName = "EditGoodsName",
        const char* specName = "EditStandard", const char* buttonName = "BtnGoods");
    // A read-only category box with the category tree picker of `kind` ("goods", "cust") and a
    // hidden box holding the chosen category's code (empty: no category).
    QLineEdit* addCategory(const char* nameName = "EditType", const char* codeName = "EditTypeCode",
        const char* buttonName = "BtnType", const QString& kind = QStringLiteral("goods"),
        const QString& caption = QStringLiteral("货品类别"));
    // Editable boxes of a lookup list, the first entry empty (no filter).
    QComboBox* addDepot(const char* name = "ComboDepot", const QString& caption = QStringLiteral("仓    库"));
    QComboBox* addOperator(const char* name = "ComboUser", const QString& caption = QStringLiteral("经 办 人"));
    QComboBox* addDepartment(const char* name = "ComboDepart", const QString& caption = QStringLiteral("部    门"));
    // A box of the values of a column (tBillType names and the like), the first entry empty.
    QComboBox* addLookup(const char* name, const QString& caption, const QString& table, const QString& column,
        const QString& type = QString());
    // A fixed choice in a drop-down box, the first item current.
    QComboBox* addChoice(const char* name, const QString& caption, const QStringList& items);
    QLineEdit* addText(const char* name, const QString& caption);
    // An editable partner box offering `names` (the first entry empty: no filter) and the button
    // of a picker: the partner list, or the lookup list of `listKind` ("department") when given.
    QComboBox* addPartnerCombo(const char* comboName, const char* buttonName, const QString& caption,
        const QStringList& names, const QString& listKind = QString());
    // The goods boxes of the reports: code with the goods picker, name and model (no
    // model box when its name is null). The picker writes the code, name and
    // model of the goods picked.
    struct GoodsBoxes {
        const char* code = "EditGoodsCode";
        const char* name = "EditGoodsName";
        const char* spec = "EditGoodsUnit";
        const char* button = "SelectGoods";
        QString codeCaption = QStringLiteral("货品编码");
        QString nameCaption = QStringLiteral("货品名称");
        QString specCaption = QStringLiteral("货品规格");
    };
    void addGoodsBoxes(const GoodsBoxes& boxes);
    // A control of the window's own on the current line, over `span` columns, kept at the left.
    void addWidget(QWidget* control, const QString& caption = QString(), int span = 1);
    // A titled group of radio buttons (objectName, caption), the first checked; in the right column.
    QButtonGroup* addChoiceGroup(
        const char* groupName, const QString& title, const QList<QPair<const char*, QString>>& buttons);
    // "查询": emits searchRequested. On the current line, or in the right column with `side`.
    QPushButton* addSearch(
        const char* name = "BtnSearch", const QString& text = QStringLiteral("查询"), bool side = false);
    // A further button, on the current line or in the right column.
    QPushButton* addButton(const char* name, const QString& text, bool side = false);
    // Space after the fields of the current line, so they stay at the left.
    void addStretch();

    QDate from() const;
    QDate to() const;
    // The trimmed text of a box (line edit or combo box) of that objectName; empty when none.
    QString text(const char* name) const;

signals:
    void searchRequested();

private:
    QLabel* caption(const QString& text);
    void pickGoods(const QString& code, QLineEdit* codeBox, QLineEdit* nameBox, QLineEdit* specBox);
    void place(const QString& caption, QWidget* control);
    void place(const QString& caption, QLayout* controls);
    QComboBox* lookupBox(
        const char* name, const QString& caption, const QString& table, const QString& column, const QString& type);

    Database m_db;
    QString m_caller;
    QGridLayout* m_lines = nullptr;
    QVBoxLayout* m_side = nullptr;
    int m_line = 0;
    int m_column = 0;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};
