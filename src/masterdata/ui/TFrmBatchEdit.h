#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "批量修改分类": puts the rows marked in a list (goods or partners) into one category. The list
// hands over what to do with the chosen category; this window asks for it and reports.
class TFrmBatchEdit : public QDialog {
    Q_OBJECT

public:
    // Writes the category (code, name) into the marked rows; throws DbError on failure.
    using Apply = std::function<void(const QString& typeCode, const QString& typeName)>;

    // `kind` is the category tree: "goods" or "cust".
    TFrmBatchEdit(const QString& kind, int markedCount, Apply apply, QWidget* parent = nullptr);

    static QString CaptionOf(const QString& kind);
    QString kind() const { return m_kind; }

public slots:
    void OkExecute();
    // Opens the category window in pick mode for this window.
    void PickCategory();

private:
    QString m_kind;
    Apply m_apply;

    QLabel* lblCount = nullptr;
    QLineEdit* Edit_Category = nullptr;
    QLabel* lblTypeCode = nullptr; // the picked category's code, not shown
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnQuit = nullptr;
};
