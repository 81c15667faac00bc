#pragma once
#include <QString>

// Program-wide values: who is logged in and which account set is open.
// Further values (company, parameters, hand-off values) join this header.
extern QString gOperatorName;     // log-in name of the operator, stamped as a_name
extern QString gOperatorRole;     // role code (r_sn); "100001" is the administrator
extern QString gDatabaseFile;     // file of the open account set under data/ ("jxc.mdb")
extern QString gAccountSetName;   // name of the open account set ("系统默认帐套")
extern QString gAccountSetChosen; // "0" for the default account set
extern bool gShiftEnded;          // true after the shift row was closed
