#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TdmBillType;

// The settings of one bill kind: title, number prefix, goods kinds the picker offers and whether
// it shows negative stock.
class TFrmSetBillType : public QDialog {
    Q_OBJECT
public:
    TFrmSetBillType(TdmBillType* kinds, const QString& kindName, QWidget* parent = nullptr);

public slots:
    void SaveClick();

private:
    TdmBillType* m_kinds;
    QString m_kindName;
    QLineEdit* EditCaption;
    QLineEdit* EditLogo;
    QCheckBox* CBYuancailiao;
    QCheckBox* CBBanchengpin;
    QCheckBox* CBChengpin;
    QCheckBox* CBZero;
};
