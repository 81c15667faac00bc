#pragma once
#include <initializer_list>
#include <vector>

// The table descriptions in their compact source form, one list per group.
// The registry (schema.cpp) parses them once into Schema::Table.
namespace Schema::Data {

enum Keep { Business, Kept };

// columns:    "name:type ..." after `id`, in table order. Types: vN text of
//             width N, VN the same not null, i int, m money, b bit, B bit
//             declared not null, t long text, d date-time.
// indexes:    "cols; cols; ..." where cols is "a,b"; a leading "!" makes the
//             index unique.
// rowColumns: the columns the default rows fill, space separated; each row
//             gives their values as text in that order ("" is empty text).
struct TableDef {
    const char *name;
    Keep keep;
    const char *columns;
    const char *indexes = "";
    const char *rowColumns = "";
    std::vector<std::vector<const char *>> rows = {};
};

// A list kept in named groups: the groups one after another, in the order given.
inline std::vector<TableDef> joined(std::initializer_list<std::vector<TableDef>> groups)
{
    std::vector<TableDef> all;
    for (const std::vector<TableDef> &group : groups)
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

const std::vector<TableDef> &masterDataTables();
const std::vector<TableDef> &documentTables();
const std::vector<TableDef> &stockTables();
const std::vector<TableDef> &accountTables();
const std::vector<TableDef> &memberTables();
const std::vector<TableDef> &settingTables();

}
