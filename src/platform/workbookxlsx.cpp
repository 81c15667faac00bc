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

// Outside the anonymous namespace: XlsxFile::Private, a class of the
// header, holds a list of them (-Wsubobject-linkage).
enum class XlsxNumKind { Number, Date, DateTime, Time };

namespace {

using NumKind = XlsxNumKind;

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
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z') break;
        col = col * 26 + (c - u'A' + 1);
        if (col > WorkbookLimits::MaxColumns) return WorkbookLimits::MaxColumns;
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


// One part of the zip, read as it is parsed: nothing is allocated from the
// size its directory declares, more bytes than the limit (or than declared)
// end the read, and libzip checks the part's CRC once the end is reached.
class PartDevice : public QIODevice {
public:
    PartDevice(zip_t *zip, const QString &name, qint64 limit, const std::function<void(qint64, qint64)> &progress = {})
        : m_progress(progress)
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (!zip || zip_stat(zip, n.constData(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return;
        if (st.size > quint64(limit)) {
            WorkbookReader::noteTooBig();
            return;
        }
        m_declared = qint64(st.size);
        m_file = zip_fopen(zip, n.constData(), ZIP_FL_NOCASE);
        if (m_file) open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~PartDevice() override
    {
        if (m_file) zip_fclose(m_file);
    }
    bool isSequential() const override { return true; }
    // True when the part was there and read whole, as declared, without error.
    bool complete() const { return m_file && !m_failed && m_ended && m_read == m_declared; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_file || m_failed || m_ended) return 0;
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(qMin(maxSize, m_declared - m_read + 1)));
        if (n < 0) {
            m_failed = true;  // damaged data or a CRC that does not match
            return 0;
        }
        if (n == 0) {
            m_ended = true;
            return 0;
        }
        m_read += n;
        if (m_read > m_declared) {
            m_failed = true;
            return 0;
        }
        if (m_progress) m_progress(m_read, m_declared);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *m_file = nullptr;
    std::function<void(qint64, qint64)> m_progress;
    qint64 m_declared = 0;
    qint64 m_read = 0;
    bool m_failed = false;
    bool m_ended = false;
};

// Reads the rest of the part after the parser has stopped, so that the CRC
// at its end is checked too.
bool drained(PartDevice &part)
{
    char buf[16384];
    while (part.read(buf, sizeof buf) > 0) {}
    return part.complete();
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
    mutable QHash<QString, QString> numberTexts[4];  // per NumKind: value -> text

    // Parses one part with `parse`; false when the part is missing (unless
    // optional), damaged, too large or not well-formed XML.
    template <typename Parse>
    bool parsePart(const QString &name, qint64 limit, Parse parse, bool optional = false,
                   const std::function<void(qint64, qint64)> &progress = {}) const
    {
        PartDevice part(zip, name, limit, progress);
        if (!part.isOpen()) return optional && !exists(name);
        QXmlStreamReader x(&part);
        if (!parse(x) || x.hasError()) return false;
        return drained(part);
    }

    bool exists(const QString &name) const
    {
        return zip && zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    bool loadWorkbook()
    {
        QHash<QString, QString> targets;
        const bool relsOk = parsePart(QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookLimits::OtherPartBytes,
                                      [&](QXmlStreamReader &r) {
            while (!r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == u"Relationship") {
                    QString target = r.attributes().value(QLatin1String("Target")).toString();
                    target = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                                 : QDir::cleanPath(QStringLiteral("xl/") + target);
                    targets.insert(r.attributes().value(QLatin1String("Id")).toString(), target);
                }
            }
            return true;
        });
        if (!relsOk) return false;
        const bool wbOk = parsePart(QStringLiteral("xl/workbook.xml"), WorkbookLimits::OtherPartBytes,
                                    [&](QXmlStreamReader &w) {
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
            return true;
        });
        return wbOk && !names.isEmpty();
    }

    // A workbook without text cells may have no shared-strings part; one that
    // is there must be whole.
    bool loadSharedStrings()
    {
        const QString name = QStringLiteral("xl/sharedStrings.xml");
        return parsePart(name, WorkbookLimits::SharedStringsBytes, [&](QXmlStreamReader &x) {
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"si") shared << readRichText(x);
            }
            return true;
        }, true);
    }

    bool loadStyles()
    {
        QHash<int, NumKind> custom;
        bool inCellXfs = false;
        return parsePart(QStringLiteral("xl/styles.xml"), WorkbookLimits::OtherPartBytes, [&](QXmlStreamReader &x) {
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
            return true;
        }, true);
    }

    // The text of a cell; false when it points at a shared string that is
    // not there (a damaged or cut-off shared-strings part).
    bool cellText(const QString &type, int style, const QString &value, const QString &inlineText,
                  QString *text) const
    {
        if (type == u"s") {
            bool ok = false;
            const int i = value.toInt(&ok);
            if (!ok || i < 0 || i >= shared.size()) return false;
            *text = shared.at(i);
            return true;
        }
        *text = plainCellText(type, style, value, inlineText);
        return true;
    }

    QString plainCellText(const QString &type, int style, const QString &value, const QString &inlineText) const
    {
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
        // A column of prices or quantities repeats a few values: those share
        // one text (memory and time), up to a bound on the texts kept.
        const NumKind kind = styleKinds.value(style, NumKind::Number);
        QHash<QString, QString> &seen = numberTexts[int(kind)];
        if (const auto it = seen.constFind(value); it != seen.cend()) return *it;
        bool ok = false;
        const double v = value.toDouble(&ok);
        const QString text = ok ? serialText(v, kind, date1904) : value;
        if (seen.size() < 4096) seen.insert(value, text);
        return text;
    }
};

XlsxFile::XlsxFile(const QString &path) : d(std::make_unique<Private>())
{
    int err = 0;
    d->zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    d->ok = d->zip && d->loadWorkbook() && d->loadSharedStrings() && d->loadStyles();
}

XlsxFile::~XlsxFile()
{
    if (d->zip) zip_discard(d->zip);
}

QStringList XlsxFile::sheetNames() const
{
    return d->ok ? d->names : QStringList();
}

bool XlsxFile::readSheet(int index, SheetRows *rows, const std::function<void(qint64, qint64)> &progress) const
{
    if (!d->ok || index < 0 || index >= d->parts.size()) return false;
    return d->parsePart(d->parts.at(index), WorkbookLimits::SheetPartBytes, [&](QXmlStreamReader &x) {
        int row = -1, col = -1;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == u"row") {
                const auto ref = x.attributes().value(QLatin1String("r"));
                bool ok = ref.isEmpty();
                row = ok ? row + 1 : ref.toInt(&ok) - 1;
                col = -1;
                if (!ok) return false;
                if (row < 0 || row >= WorkbookLimits::MaxRows) return false;
            } else if (x.name() == u"c") {
                const auto attrs = x.attributes();
                const auto ref = attrs.value(QLatin1String("r"));
                col = ref.isEmpty() ? col + 1 : columnIndex(ref);
                if (col < 0 || col >= WorkbookLimits::MaxColumns || row < 0) return false;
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
                QString text;
                if (!d->cellText(type, style, value, inlineText, &text)) return false;
                if (text.isEmpty()) continue;
                if (!rows->add(row, col, text)) return false;
            }
        }
        return true;
    }, false, progress);
}
