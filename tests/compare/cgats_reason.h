// A CGATS text parsed into a table, for tables of files that read and files that are refused.
#pragma once

#include <string>
#include <string_view>

#include "cgats_scale.h"

// "(read)" when the text reads, else the reason of its refusal.
inline std::string ReasonOrRead(std::string_view text, PatchTable& table)
{
    try {
        ParseCgatsText(text, table);
    } catch (const CgatsError& error) {
        return error.what();
    }
    return "(read)";
}
