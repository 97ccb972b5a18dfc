/*
 * Serves texts by id from one process-wide table, which is created on first use.
 */
#include "SkinLanguageTable.h"

SkinLanguageTable& SkinLanguageTable::Instance()
{
    static SkinLanguageTable table;
    return table;
}

const wchar_t* SkinLanguageTable::Get(int id) const
{
    auto found = texts_.find(id);
    return found == texts_.end() ? nullptr : found->second.c_str();
}
