#pragma once

#include "app/Sql.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The column chooser: which columns of a layout are shown. The order of the chosen columns is not
// stored here; it comes from the layout's display order.
class TFrmFieldShow : public QDialog {
    Q_OBJECT

public:
    TFrmFieldShow(const Database& db, const QString& layoutName, QWidget* parent = nullptr);

private:
    void load();
    void moveSelected(QListWidget* from, QListWidget* to);
    void moveAll(QListWidget* from, QListWidget* to);
    void updateButtons();
    void save();

    Database m_db;
    QString m_layout;
    QListWidget* m_left;
    QListWidget* m_right;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_addAll;
    QPushButton* m_removeAll;
};
