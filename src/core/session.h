#pragma once
#include <QString>

// Who is signed in to which account set. Set at log-in; not part of the
// account set's settings.
struct OperatorSession {
    QString operatorName;     // log-in name of the operator, stamped as a_name
    QString operatorRole;     // role code (r_sn); "100001" is the administrator
    QString databaseFile = QStringLiteral("jxc.mdb");          // file of the open account set under data/
    QString accountSetName = QStringLiteral("系统默认帐套");    // name of the open account set
    bool defaultAccountSet = true;                              // the default account set is open
    bool shiftEnded = true;   // true after the shift row was closed
};

const OperatorSession &session();
// For the log-in, the shift and tests.
OperatorSession &editSession();
