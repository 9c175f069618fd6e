#pragma once

// A new file, named beside its target, put in the target's place while
// other programs may change the target's name at any instant: between any
// two calls made here, a name may be removed, or given a FIFO, a link, a
// folder or another regular file.
//
// The new file is exchanged with what stands at the target
// (RENAME_EXCHANGE: the two names swap their files at once), and what
// came back under the temporary name is looked at:
// - the old file looked at just before (the same file on the same file
//   system) loses its name, so the new one replaces it;
// - nothing (another program took it away as it came back): the new file
//   stands in place, and nothing is removed;
// - anything else is exchanged back: a FIFO, a link, a folder is refused
//   as what the name became, and another regular file than the one looked
//   at is looked at again and replaced only then, while the new file
//   keeps its temporary name (one that another program took away cannot
//   be named again: the name is told as one that kept changing).
// The exchange back is looked at in turn. Where it brought back the new
// file, all is as it was. Where another program changed the target in
// between, the exchange back took that program's file instead: it is left
// under the temporary name, and the refusal says so. Where the exchange
// back fails because the target's name has gone meanwhile, what was taken
// is renamed back to the free name; where that too fails, or what was
// taken has left the temporary name, it is left where it is, and the
// refusal says where that is.
//
// Nothing here removes a name but while it holds the old file looked at
// (TDiskCalls::RemoveIfHolds); the new file's temporary name is the
// caller's to remove, as it knows which file is its own. Where the old
// file's name cannot be removed, the old file is put back and the new
// one's failure told with the error the removal met.
//
// A missing target is taken only while no file has its name
// (RENAME_NOREPLACE), tried again when one has appeared meanwhile, and a
// target that appears and goes at every attempt is told as a name that
// kept changing. Where the file system exchanges no names, a plain rename
// follows the caller's look.
//
// All of it runs within the caller's naming section
// (platform/TemporaryNames.h), and makes and frees nothing: the handler
// of an ending signal may have stopped another thread in the memory
// allocator while it waits for the section to end.

#include "platform/DiskFile.h"
#include "platform/FileRefusal.h"

#include <optional>

struct TPut {
    enum class TOutcome {
        Put,
        // The target kept from being replaced: what stood there stands
        // there again, or beside it (the refusal says which).
        Refused,
        // Another regular file than the one looked at stood at the target
        // and stands there again: to be looked at, and tried, again.
        LookAgain,
        // A call failed (the error): what stood at the target stands there
        // again.
        Failed,
    };
    TOutcome outcome = TOutcome::Failed;
    int error = 0;
    TFileRefusal refusal = TFileRefusal::None;
    // The old file, held open so that its blocks are freed once the
    // section has ended; -1 when none is.
    int replaced = -1;
    // The temporary name may still hold the new file: false only where it
    // is known to hold another or none.
    bool temporary_may_be_own = true;

    static TPut Done() { return { TOutcome::Put, 0, TFileRefusal::None, -1, false }; }
    static TPut FailedWith(int error) { return { TOutcome::Failed, error, TFileRefusal::None, -1, true }; }
    static TPut RefusedFor(TFileRefusal refusal) { return { TOutcome::Refused, 0, refusal, -1, true }; }
};

// The file named `temporary` (the file `own`) put at `target`, at which
// the caller found `looked` (nothing where the name was free).
TPut PutInPlace(TDiskCalls& calls, const char* temporary, const char* target, const std::optional<TFileNode>& looked,
                const TFileNode& own);
