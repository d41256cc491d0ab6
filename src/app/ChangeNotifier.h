#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Announces, after a commit, that rows of a table changed (added, edited or deleted). Data modules
// announce; open list windows listen and read their rows again instead of being looked up.
class ChangeNotifier : public QObject {
    Q_OBJECT

public:
    static ChangeNotifier& instance();
    // Rows of `table` with that key changed; an empty key: rows of the table, which ones unknown.
    static void announce(const QString& table, const QVariant& key = QVariant());

signals:
    void changed(const QString& table, const QVariant& key);

private:
    ChangeNotifier() = default;
};
