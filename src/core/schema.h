#pragma once
#include "core/keptsummary.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TF_DataModule;

// The tables of an account set, described once. The DDL, the creation with
// default rows, the recreate operations of the clean-up and the first-use
// guide, the input widths of the windows and the schema test all come from
// this registry.
namespace Schema {

enum class Type {
    Counter,  // id: INTEGER PRIMARY KEY AUTOINCREMENT
    Text,     // varchar(width): TEXT COLLATE NOCASE
    Int,      // INTEGER
    Money,    // REAL, written rounded to 4 places
    Bit,      // INTEGER NOT NULL DEFAULT 0, read as "True"/"False"
    Memo,     // long text: TEXT
    DateTime, // TEXT
};

struct Column {
    QString name;
    Type type = Type::Text;
    int width = 0;        // characters; text columns only
    bool notNull = false; // declared not null (bits are stored not null whatever this says)
};

struct Index {
    QString name;
    QStringList columns;
    bool unique = false;
    QStringList descending; // columns the index keeps largest first ("g_cgpl desc" in a definition)
    QString where;          // a partial index's rows ("hy_sn where <condition> as <label>" in a definition)
};

struct Table {
    QString name;
    bool keptOnCleanUp = false; // left untouched by recreateBusinessTables
    QList<Column> columns;      // `id` first, then in table order
    QList<Index> indexes;
    QStringList rowColumns;     // columns the default rows fill
    QList<QStringList> rows;    // default rows as text, converted by column type

    const Column *column(const QString &name) const;
    QStringList columnNames() const;
};

// --- the registry -----------------------------------------------------------
// Every table of an account set, in creation order (126 tables).
const QList<Table> &tables();
// The table of that name (case-insensitive), or nullptr.
const Table *table(const QString &name);
QStringList tableNames();
// The columns of a table in order; empty for an unknown table.
QStringList columnNames(const QString &table);
// Width of a text column in characters, the limit for typed input; 0 for a
// column that is not text or is unknown.
int columnWidth(const QString &table, const QString &column);
// The account-set list jxc_xtzt of data/codeinfo.dll.
const Table &accountSetListTable();
// Tables whose presence marks a database file as an account set: those the
// log-in and the main window need before anything else.
QStringList identifyingTables();
// Registers every bit column with FieldText (done when the registry is built;
// callable again at no cost).
void registerBitColumns();

// --- DDL -------------------------------------------------------------------
QString createTableSql(const Table &t);
QStringList createIndexSql(const Table &t);
// An account set made before an index joined the registry gets it (its
// columns are there: createMissingTables made them): every
// index of the registry that the open set lacks is made, and the ones a
// wider index took over are dropped, in one transaction. Before the first
// is made, `expect` (when given) hears the steps of SQLite's virtual machine
// they are guessed to take, from the rows of their tables. Throws DbError.
void createMissingIndexes(TF_DataModule &dm, const KeptSummary::Expect &expect = {});
// Tables that joined the registry after account sets were in use: a set that
// lacks one still passes validation, and opening it makes the table, in one
// transaction. Throws DbError.
bool addedLater(const QString &table);
// The tables of the registry that a set lacks are made (with their default
// rows and indexes) and the columns it lacks are added, in one transaction;
// `made` runs inside it before it commits, with the names of the tables made
// and of the columns added ("table.column"). Returns those names. Throws
// DbError.
QStringList createMissingTables(TF_DataModule &dm, const std::function<void(const QStringList &made)> &made = {});

// --- creation ----------------------------------------------------------------
// Drops the table when present, creates it, inserts its default rows and its
// indexes, in one transaction. Throws DbError.
void createTable(TF_DataModule &dm, const QString &name);
// The three recreate operations. Each closes every open query of the data
// module first (a reading statement blocks DROP) and runs in one transaction:
// on a failure nothing has changed. Throw DbError.
void recreateAllTables(TF_DataModule &dm);
void recreateBusinessTables(TF_DataModule &dm);
void recreateBusinessTablesKeepGoods(TF_DataModule &dm);

// Creates every table with its default rows on a new account set (the same
// work as recreateAllTables). Throws DbError.
void createAllTables(TF_DataModule &dm);
// Creates jxc_xtzt with its default row on the account-set list connection.
void createAccountSetList(TF_DataModule &dm);
// True when the open database holds the tables of an account set.
bool isAccountSet(TF_DataModule &dm);
}
