#pragma once
#include "ui/windowentry.h"
#include "system/ui/backup.h"

// "备份当前数据库" (first-use guide): the folder and the closing backup,
// with a backup; the settings come into force at the next start.
class TF_Backup2 : public BackupFormBase {
    Q_OBJECT
public:
    explicit TF_Backup2(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Backup2>(parent); }

    void FormActivate() override;

protected:
    void btnOKClick() override;
};
