#pragma once
#include <QString>

class TF_DataModule;

// Creation of the account set's tables and of the account-set list.
namespace Schema {
// Creates every table with its default rows, in one transaction. Throws DbError.
void createAllTables(TF_DataModule &dm);
// Creates jxc_xtzt with its default row on the account-set list connection.
void createAccountSetList(TF_DataModule &dm);
// True when the open database holds the tables of an account set.
bool isAccountSet(TF_DataModule &dm);
}
