#pragma once

#include "app/Sql.h"
#include "app/TdmConnection.h"

#include <QDialog>

class IniFile;
class QFileSystemModel;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QTreeView;

// Backup (mode 1) and restore (mode 0) of the whole database: a folder view and the backup files
// of the chosen folder.
class TFrmBackup : public QDialog {
    Q_OBJECT
public:
    TFrmBackup(const Database& db, const ConnectionSettings& settings, IniFile* config, int backupMode,
        QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);
    // Chooses a file of the file view (by name); false when it is not listed.
    bool selectFile(const QString& fileName);
    QString selectedFile() const;
    void run(); // Button1
    void openFolder();

private:
    void backup();
    void restore();
    bool progress(int percent);

    Database m_db;
    ConnectionSettings m_settings;
    int m_mode;
    QString m_folder;
    QFileSystemModel* m_dirs = nullptr;
    QFileSystemModel* m_files = nullptr;
    QTreeView* m_dirView = nullptr;
    QListView* m_fileView = nullptr;
    QLabel* m_folderLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* Button1 = nullptr;
};
