#pragma once

// Google Test prints a file's refusal, and a settings file's trouble, by
// the names the log gives them ("fifo", "link loop") rather than by their
// bytes, so that a failing comparison says which reason it met.

#include "platform/FileRefusal.h"
#include "platform/ui/IniFileTrouble.h"

#include <ostream>

inline void PrintTo(TFileRefusal refusal, std::ostream* out)
{
    *out << FileRefusalName(refusal);
}

inline void PrintTo(const TIniFileTrouble& trouble, std::ostream* out)
{
    *out << "{ " << trouble.path << ", " << FileRefusalName(trouble.refusal) << ", "
         << (trouble.at == TIniTroubleAt::Reading ? "reading" : "saving") << " }";
}
