#include "platform/workbookxlsx.h"
#include "platform/workbook.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <zip.h>

namespace {

enum class NumKind { Number, Date, DateTime, Time };

// Built-in number formats that show a date or a time (the Chinese locale
// fills 27-36 and 50-58 with its own date formats).
NumKind builtinKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return NumKind::Date;
    if (id == 22) return NumKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return NumKind::Time;
    return NumKind::Number;
}

NumKind customKind(QString code)
{
    // Only the first section counts; quoted text, escaped characters and
    // colours or conditions in brackets are not date parts.
    static const QRegularExpression noise(QStringLiteral(R"("[^"]*"|\\.|_.|\*.|\[(?![hms]+\])[^\]]*\])"));
    code = code.section(QLatin1Char(';'), 0, 0).remove(noise).toLower();
    const bool date = code.contains(QLatin1Char('y')) || code.contains(QLatin1Char('d'));
    const bool time = code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s'));
    if (date && time) return NumKind::DateTime;
    if (date) return NumKind::Date;
    if (time) return NumKind::Time;
    if (code.contains(QLatin1Char('m')) && !code.contains(QLatin1Char('0')) && !code.contains(QLatin1Char('#')))
        return NumKind::Date;
    return NumKind::Number;
}

QString serialText(double serial, NumKind kind, bool date1904)
{
    if (kind == NumKind::Number) return plainNumberText(serial);
    const qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    const int secOfDay = int(seconds % 86400);
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Serials below 61 sit before the 1900 leap day that the format invented.
    if (!date1904 && days < 61) base = QDate(1899, 12, 31);
    const QString d = base.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = QTime(0, 0).addSecs(secOfDay).toString(QStringLiteral("hh:mm:ss"));
    switch (kind) {
    case NumKind::Time: return t;
    case NumKind::DateTime: return secOfDay ? d + QLatin1Char(' ') + t : d;
    default: return d;
    }
}

int columnIndex(QStringView ref)
{
    int col = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter()) break;
        col = col * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return col - 1;
}

// Text of an <si> or <is> element: its <t> and rich-text runs, without the
// phonetic guides (<rPh>).
QString readRichText(QXmlStreamReader &xml)
{
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh") ++phonetic;
            else if (xml.name() == u"t" && !phonetic) text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh") --phonetic;
            else if (xml.name() == end) break;
        }
    }
    return text;
}

}

struct XlsxFile::Private {
    zip_t *zip = nullptr;
    bool ok = false;
    bool date1904 = false;
    QStringList names;
    QStringList parts;          // worksheet part per sheet
    QStringList shared;         // shared strings
    QList<NumKind> styleKinds;  // per cellXfs index

    QByteArray entry(const QString &name) const
    {
        if (!zip) return {};
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip, n.constData(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return {};
        zip_file_t *f = zip_fopen(zip, n.constData(), ZIP_FL_NOCASE);
        if (!f) return {};
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) return {};
        return data;
    }

    bool loadWorkbook()
    {
        const QByteArray wb = entry(QStringLiteral("xl/workbook.xml"));
        const QByteArray rels = entry(QStringLiteral("xl/_rels/workbook.xml.rels"));
        if (wb.isEmpty() || rels.isEmpty()) return false;
        QHash<QString, QString> targets;
        QXmlStreamReader r(rels);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"Relationship") {
                QString target = r.attributes().value(QLatin1String("Target")).toString();
                target = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                             : QDir::cleanPath(QStringLiteral("xl/") + target);
                targets.insert(r.attributes().value(QLatin1String("Id")).toString(), target);
            }
        }
        if (r.hasError()) return false;
        QXmlStreamReader w(wb);
        while (!w.atEnd()) {
            w.readNext();
            if (!w.isStartElement()) continue;
            if (w.name() == u"workbookPr") {
                const auto v = w.attributes().value(QLatin1String("date1904"));
                date1904 = v == u"1" || v == u"true";
            } else if (w.name() == u"sheet") {
                QString rid;
                for (const auto &a : w.attributes())
                    if (a.name() == u"id") rid = a.value().toString();
                names << w.attributes().value(QLatin1String("name")).toString();
                parts << targets.value(rid);
            }
        }
        return !w.hasError() && !names.isEmpty();
    }

    void loadSharedStrings()
    {
        QXmlStreamReader x(entry(QStringLiteral("xl/sharedStrings.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") shared << readRichText(x);
        }
    }

    void loadStyles()
    {
        QHash<int, NumKind> custom;
        bool inCellXfs = false;
        QXmlStreamReader x(entry(QStringLiteral("xl/styles.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == u"numFmt")
                    custom.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                  customKind(x.attributes().value(QLatin1String("formatCode")).toString()));
                else if (x.name() == u"cellXfs")
                    inCellXfs = true;
                else if (inCellXfs && x.name() == u"xf") {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    styleKinds << (custom.contains(id) ? custom.value(id) : builtinKind(id));
                }
            } else if (x.isEndElement() && x.name() == u"cellXfs") {
                inCellXfs = false;
            }
        }
    }

    QString cellText(const QString &type, int style, const QString &value, const QString &inlineText) const
    {
        if (type == u"s") {
            bool ok = false;
            const int i = value.toInt(&ok);
            return ok ? shared.value(i) : QString();
        }
        if (type == u"inlineStr") return inlineText;
        if (type == u"str" || type == u"e") return value;
        if (type == u"b") return value.trimmed() == u"1" ? QStringLiteral("True") : QStringLiteral("False");
        if (type == u"d") {
            const QDateTime dt = QDateTime::fromString(value, Qt::ISODate);
            if (!dt.isValid()) return value;
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                            : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        if (value.isEmpty()) return {};
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok) return value;
        return serialText(v, styleKinds.value(style, NumKind::Number), date1904);
    }
};

XlsxFile::XlsxFile(const QString &path) : d(std::make_unique<Private>())
{
    int err = 0;
    d->zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!d->zip || !d->loadWorkbook()) return;
    d->loadSharedStrings();
    d->loadStyles();
    d->ok = true;
}

XlsxFile::~XlsxFile()
{
    if (d->zip) zip_discard(d->zip);
}

QStringList XlsxFile::sheetNames() const
{
    return d->ok ? d->names : QStringList();
}

bool XlsxFile::readSheet(int index, CellMap *cells) const
{
    if (!d->ok || index < 0 || index >= d->parts.size()) return false;
    const QByteArray data = d->entry(d->parts.at(index));
    if (data.isEmpty()) return false;
    QXmlStreamReader x(data);
    int row = -1, col = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == u"row") {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            row = ok ? r - 1 : row + 1;
            col = -1;
        } else if (x.name() == u"c") {
            const auto attrs = x.attributes();
            const auto ref = attrs.value(QLatin1String("r"));
            col = ref.isEmpty() ? col + 1 : columnIndex(ref);
            const QString type = attrs.value(QLatin1String("t")).toString();
            const int style = attrs.value(QLatin1String("s")).toInt();
            QString value, inlineText;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == u"c") break;
                if (!x.isStartElement()) continue;
                if (x.name() == u"v") value = x.readElementText();
                else if (x.name() == u"is") inlineText = readRichText(x);
                else x.skipCurrentElement();  // <f>: the cached <v> is what counts
            }
            const QString text = d->cellText(type, style, value, inlineText);
            if (!text.isEmpty() && row >= 0 && col >= 0) (*cells)[row][col] = text;
        }
    }
    return !x.hasError();
}
