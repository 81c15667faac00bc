#include "ui/formregistry.h"

#include "ui/messages.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

namespace {
struct Registry {
    QHash<QString, Forms::Factory> factories;
    QHash<QString, Forms::Entry> entries;
    QHash<QString, QPointer<QDialog>> forms;
    QHash<QString, QString> captions;
    QPointer<QWidget> defaultParent;
};
Registry &registry()
{
    static Registry r;
    return r;
}
}

namespace Forms {

bool registerForm(const QString &className, Factory factory)
{
    registry().factories.insert(className, std::move(factory));
    return true;
}

bool registerEntry(const QString &className, Entry entry)
{
    registry().entries.insert(className, std::move(entry));
    return true;
}

bool hasEntry(const QString &className)
{
    return registry().entries.contains(className);
}

bool isRegistered(const QString &className)
{
    return registry().factories.contains(className);
}

QStringList registeredNames()
{
    QStringList names = registry().factories.keys();
    names.sort();
    return names;
}

QList<Listed> catalogue()
{
    QList<Listed> out;
    for (const QString &name : registeredNames())
        out.append({name, [name, factory = registry().factories.value(name)](QWidget *parent) {
                        QDialog *d = factory(parent);
                        if (d && d->objectName().isEmpty())
                            d->setObjectName(name);
                        return d;
                    }});
    return out;
}

QDialog *form(const QString &className, QWidget *parent)
{
    Registry &r = registry();
    QPointer<QDialog> &slot = r.forms[className];
    if (!slot) {
        auto it = r.factories.constFind(className);
        if (it == r.factories.constEnd()) {
            r.forms.remove(className);
            return nullptr;
        }
        slot = (*it)(parent ? parent : r.defaultParent.data());
        if (slot && slot->objectName().isEmpty())
            slot->setObjectName(className);
    }
    return slot;
}

int showModal(const QString &className, QWidget *parent, const QString &caption)
{
    const auto entry = registry().entries.constFind(className);
    if (entry != registry().entries.constEnd()) {
        (*entry)(parent ? parent : registry().defaultParent.data());
        return QDialog::Rejected;
    }
    QDialog *d = form(className, parent);
    if (!d) {
        const QString named = !caption.isEmpty() ? caption : registry().captions.value(className, className);
        Msg::info(parent, unavailableText(named));
        return -1;
    }
    return d->exec();
}

void declareCaption(const QString &className, const QString &caption)
{
    if (!className.isEmpty() && !caption.isEmpty())
        registry().captions.insert(className, registry().captions.value(className, caption));
}

QString unavailableText(const QString &caption)
{
    return QStringLiteral("该功能尚未提供：") + caption;
}

void destroyAll()
{
    Registry &r = registry();
    for (auto &p : r.forms)
        delete p.data();
    r.forms.clear();
}

void setDefaultParent(QWidget *parent)
{
    registry().defaultParent = parent;
}

}
