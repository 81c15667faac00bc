#include "ui/skins.h"

#include "platform/apppaths.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace {
QString &currentName()
{
    static QString name;
    return name;
}

const QString Fallback = QStringLiteral("Blue");

// A colour scheme: Blue's sheet with its hues turned to `hue`, its
// saturation scaled and, for dark skins, its lightness turned round.
struct Palette {
    const char *name;
    int hue;
    double saturation;
    bool dark;
};

// Blue's own accent hue: the turn of every other scheme is measured from it.
constexpr int BlueHue = 214;

constexpr Palette Palettes[] = {
    {"Black", 214, 0.15, true},          {"Caramel", 30, 0.9, false},        {"Coffee", 24, 0.55, false},
    {"DarkRoom", 220, 0.25, true},       {"DarkSide", 200, 0.35, true},      {"Foggy", 205, 0.25, false},
    {"GlassOceans", 188, 1.0, false},    {"iMaginary", 262, 0.5, false},     {"Lilian", 300, 0.6, false},
    {"LiquidSky", 198, 1.1, false},      {"LondonLiquidSky", 206, 0.6, false}, {"McSkin", 214, 0.0, false},
    {"MoneyTwins", 140, 0.6, false},     {"Office2007Black", 214, 0.1, true}, {"Office2007Blue", 208, 1.15, false},
    {"Office2007Green", 100, 0.7, false}, {"Office2007Pink", 332, 0.8, false}, {"Office2007Silver", 222, 0.15, false},
    {"Office2010Black", 214, 0.0, true}, {"Office2010Blue", 218, 0.8, false}, {"Office2010Silver", 210, 0.08, false},
    {"Pumpkin", 26, 1.2, false},         {"Seven", 203, 0.9, false},         {"Sharp", 30, 0.12, true},
    {"Silver", 214, 0.03, false},        {"SpringTime", 88, 0.8, false},     {"Stardust", 45, 0.4, false},
    {"Summer2008", 52, 1.0, false},
};

const Palette *paletteOf(const QString &name)
{
    for (const Palette &p : Palettes)
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

QColor recolour(const QColor &c, const Palette &p)
{
    float h, s, l, a;
    c.getHslF(&h, &s, &l, &a);
    // Reds signal (negative figures, footers) and keep their meaning in every skin.
    const bool signal = s > 0.8f && (h < 0.05f || h > 0.95f);
    if (!signal && h >= 0)
        h = std::fmod(h + (p.hue - BlueHue) / 360.0f + 1.0f, 1.0f);
    if (!signal)
        s = std::clamp(float(s * p.saturation), 0.0f, 1.0f);
    if (p.dark)
        l = 0.08f + (1.0f - l) * 0.84f;
    return QColor::fromHslF(h < 0 ? 0 : h, s, l, a);
}

QString recoloured(const QString &sheet, const Palette &p)
{
    static const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{6}\\b|rgba\\((\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)\\)"));
    QString out;
    qsizetype last = 0;
    for (auto it = colour.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(sheet).mid(last, m.capturedStart() - last);
        if (m.captured().startsWith(QLatin1Char('#'))) {
            out += recolour(QColor(m.captured()), p).name();
        } else {
            const QColor c = recolour(QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()), p);
            out += QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(m.captured(4));
        }
        last = m.capturedEnd();
    }
    out += QStringView(sheet).mid(last);
    // The arrows are pictures: a dark skin takes their light drawing.
    if (p.dark)
        out.replace(QLatin1String("-dark.png)"), QLatin1String("-light.png)"));
    return out;
}

QString readFile(const QString &path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString fileOf(const QString &name)
{
    return QStringLiteral("skinfiles/") + name + QStringLiteral(".qss");
}
}

namespace Skins {

QString sheet(const QString &name, QString *applied)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')))
        return QString();
    QString text = readFile(AppPaths::locate(fileOf(trimmed)));
    QString used = trimmed;
    if (text.isEmpty()) {
        const QString blue = readFile(AppPaths::locate(fileOf(Fallback)));
        const Palette *p = paletteOf(trimmed);
        text = p ? recoloured(blue, *p) : blue;
        used = p ? trimmed : Fallback;
    }
    if (applied)
        *applied = text.isEmpty() ? QString() : used;
    return text;
}

bool apply(const QString &name)
{
    QString used;
    const QString text = sheet(name, &used);
    if (text.isEmpty())
        return false;
    static bool fusion = false;
    if (!fusion) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        fusion = true;
    }
    qApp->setStyleSheet(text);
    currentName() = used;
    return true;
}

QStringList available()
{
    QStringList names;
    for (const Palette &p : Palettes)
        names << QLatin1String(p.name);
    for (const QString &f : AppPaths::shippedFiles())
        if (f.startsWith(QLatin1String("skinfiles/")) && f.endsWith(QLatin1String(".qss")))
            names << f.mid(10).chopped(4);
    const QFileInfoList own = QDir(AppPaths::skinDir()).entryInfoList({QStringLiteral("*.qss")}, QDir::Files);
    for (const QFileInfo &fi : own)
        names << fi.completeBaseName();
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString current()
{
    return currentName();
}

}
