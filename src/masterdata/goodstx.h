#pragma once
#include "core/datamodule.h"

#include <QString>
#include <functional>

// Runs the work of one save in one transaction; false with the database's
// message in *error when any statement fails (nothing is then kept).
inline bool runSave(const std::function<void()> &work, QString *error)
{
    try {
        Transaction tx;
        work();
        tx.commit();
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}
