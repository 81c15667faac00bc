#pragma once
#include "ui/named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

class QilanGrid;

// Small widgets the statistics windows share.
namespace StatWidgets {

inline QSpinBox *spin(QWidget *parent, const char *name, int low, int high)
{
    auto *s = named(new QSpinBox(parent), name);
    s->setRange(low, high);
    s->setMaximumWidth(64);
    return s;
}

// Narrow buttons: several bars of them share a 1024-pixel screen.
QPushButton *button(QWidget *parent, const char *name, const char *caption);

// A list of many columns whose captions decide their widths: the header's
// sections keep less padding beside their captions, so every column fits
// a 1024-pixel screen without scrolling sideways.
void compactHeader(QilanGrid *grid);

// A cell too narrow for its text (a name cut to "盖茨 机油滤…") gives the
// whole text as its tooltip; a cell shown whole keeps its own.
void tipCutCells(QilanGrid *grid);

// The month range "nian1 年 yue1 月 至 nian2 年 yue2 月" of the monthly views.
struct MonthRange {
    QSpinBox *year1, *month1, *year2, *month2;

    void addTo(QHBoxLayout *row, QWidget *labelParent) const
    {
        row->addWidget(new QLabel(QStringLiteral("统计月份："), labelParent));
        row->addWidget(year1);
        row->addWidget(new QLabel(QStringLiteral("年"), labelParent));
        row->addWidget(month1);
        row->addWidget(new QLabel(QStringLiteral("月 至"), labelParent));
        row->addWidget(year2);
        row->addWidget(new QLabel(QStringLiteral("年"), labelParent));
        row->addWidget(month2);
        row->addWidget(new QLabel(QStringLiteral("月"), labelParent));
    }
    // January to December of the year.
    void setYear(int year) const
    {
        year1->setValue(year);
        year2->setValue(year);
        month1->setValue(1);
        month2->setValue(12);
    }
};

inline MonthRange monthRange(QWidget *parent)
{
    return {spin(parent, "nian1", 1900, 2100), spin(parent, "yue1", 1, 12), spin(parent, "nian2", 1900, 2100),
            spin(parent, "yue2", 1, 12)};
}

}
