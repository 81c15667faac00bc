#pragma once
// Inside the workbook reader: the `.xlsx` side (a zip of XML parts) and the
// `.xls` cells FreeXL leaves empty.
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// Sparse cells as read, keyed by row then column, both 0-based.
using CellMap = QMap<int, QMap<int, QString>>;

class XlsxFile {
public:
    explicit XlsxFile(const QString &path);
    ~XlsxFile();
    // Sheet names in workbook order; empty when the file is no readable workbook.
    QStringList sheetNames() const;
    // Every non-empty cell of the sheet at `index` as text.
    bool readSheet(int index, CellMap *cells) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Adds the formula results and boolean cells of the named `.xls` sheet that
// are not in `cells` yet.
bool readBiffExtras(const QString &path, const QString &sheet, CellMap *cells);
