/*
 * Keeps window factories in one map keyed by class name, which gives the sorted order and lets a
 * later listing replace the earlier factory. Entries handed out hold copies, so they do not follow
 * later changes.
 */
#include "ui/formregistry.h"

#include <QMap>

namespace {
QMap<QString, Forms::Factory> &listed()
{
    static QMap<QString, Forms::Factory> windows;
    return windows;
}
}

namespace Forms {

void addToCatalogue(const QString &className, Factory build)
{
    listed().insert(className, std::move(build));
}

QList<Listed> catalogue()
{
    QList<Listed> out;
    for (auto it = listed().cbegin(); it != listed().cend(); ++it)
        out.append({it.key(), [name = it.key(), build = it.value()](QWidget *parent) {
                        QDialog *d = build(parent);
                        // A name the window gave itself is kept, and a null window is passed on.
                        if (d && d->objectName().isEmpty())
                            d->setObjectName(name);
                        return d;
                    }});
    return out;
}

QStringList listedNames()
{
    return listed().keys();
}

}
