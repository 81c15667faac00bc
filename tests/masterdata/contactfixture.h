#pragma once
// A fresh account set with two named employees, 张三 (100011) and 李四
// (100012), beside the nameless default employee of every new set.
#include "testsupport.h"
#include "core/datamodule.h"

#include <memory>

inline std::unique_ptr<TempAccountSet> accountSetWithEmployees()
{
    auto set = std::make_unique<TempAccountSet>();
    if (set->ok())
        set->dm().execSql(
            QStringLiteral("insert into jxc_user (u_sn,u_name) values ('100011','张三'),('100012','李四')"));
    return set;
}
