#pragma once
// Damage no opening step reads, for the whole-file check to find: the goods
// table filled over many pages, folded into the file, then either its last
// page overwritten with garbage ("page") or two index entries of
// ix_jxc_goods_g_sn swapped ("cells"), every page still well formed.
#include "core/datamodule.h"
#include "core/onetransaction.h"
#include "indexpages.h"

#include <QFile>

inline bool spoilGoodsOfSet(TF_DataModule &module, const QString &how)
{
    {
        Transaction tx(module);
        for (int i = 0; i < 3000; ++i)
            module.execSql("insert into jxc_goods (g_sn,g_name) values (?,?)",
                           {QString("G%1").arg(i, 6, 10, QChar('0')), QString(80, QChar('n'))});
        tx.commit();
    }
    if (!module.checkpoint(true))
        return false;
    if (how == QLatin1String("cells"))
        return IndexPages::swapCells(module.databasePath(), "ix_jxc_goods_g_sn");
    QFile f(module.databasePath());
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray head = f.read(100);
    const int pageSize = (quint8(head.at(16)) << 8) | quint8(head.at(17));
    return f.seek(f.size() - pageSize) && f.write(QByteArray(pageSize, char(0x7f))) == pageSize;
}
