#pragma once
// Reads an account set over a second connection, as another program would:
// what a test sees here is what was committed, never the open transaction
// of the data module.
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class Probe {
public:
    explicit Probe(const QString &dbPath);
    ~Probe();
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    // The first column of the first row as text; "" when there is no row or it is NULL.
    QString scalar(const QString &sql, const QVariantList &params = {}) const;
    // The first row by column name; empty when there is none.
    QVariantMap row(const QString &sql, const QVariantList &params = {}) const;
    int count(const QString &table, const QString &where = {}, const QVariantList &params = {}) const;
    // Every row of the table as text, in rowid order: two dumps compare equal
    // exactly when the table did not change.
    QStringList dump(const QString &table) const;
    // Every table of the account set, by name.
    QMap<QString, QStringList> dumpAll() const;
    // The same without what a comparison means to leave aside: a whole
    // table ("jxc_log") or one column of it ("jxc_goods.g_pjjj").
    QMap<QString, QStringList> dumpAll(const QStringList &skipped) const;

private:
    QString m_name;
};
