/*
 * Holds a single callable for the whole program: each install() replaces it, and pick() forwards
 * to it or reports that none is set.
 */
#include "ui/remarkpicker.h"

#include "ui/windowentry.h"
#include "ui/messages.h"

namespace RemarkPicker {

namespace {
Entry &current()
{
    static Entry e;
    return e;
}
}

void install(Entry entry)
{
    current() = std::move(entry);
}

std::optional<QString> pick(QWidget *parent, const Request &request)
{
    if (!current()) {
        Msg::info(parent, Windows::unavailableText(QStringLiteral("单据备注")));
        return std::nullopt;
    }
    return current()(parent, request);
}

}
