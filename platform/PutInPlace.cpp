#include "platform/PutInPlace.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace {

// How often a missing target that has appeared by the time it is taken is
// tried again.
constexpr int most_attempts = 100;

using TRemoval = TDiskCalls::TRemoval;

// Where an exchange back left the file it was to put back.
enum class TBack {
    // At the target again, as it stood.
    Back,
    // It, or a file another program put at the target meanwhile, under
    // the temporary name.
    LeftBeside,
    // Taken away by another program, the new file standing at the target.
    OwnInPlace,
    // Taken away by another program, the new file not at the target.
    Lost,
};
struct TBackResult {
    TBack where = TBack::Back;
    bool temporary_may_be_own = false;
};

// The file `taken`, under the temporary name since the exchange, put back
// at the target, where the new file (`own`) should stand.
TBackResult PutBack(TDiskCalls& calls, const char* temporary, const char* target, const TFileNode& taken,
                    const TFileNode& own)
{
    struct stat now {};
    if (calls.Rename(temporary, target, RENAME_EXCHANGE) == 0) {
        // What came back is the new file unless another program changed
        // the target in between: its file is not ours to move again.
        if (calls.Status(temporary, now) != 0)
            return { TBack::Back, errno != ENOENT };
        if (NodeOf(now) == own)
            return { TBack::Back, true };
        return { TBack::LeftBeside, false };
    }
    const int error = errno;
    const bool looked = calls.Status(temporary, now) == 0;
    if (!looked || NodeOf(now) != taken) {
        // Where the name cannot be looked at, what it holds is not known.
        const bool may_be_own = looked ? NodeOf(now) == own : errno != ENOENT;
        struct stat at_target {};
        if (calls.Status(target, at_target) == 0 && NodeOf(at_target) == own)
            return { TBack::OwnInPlace, may_be_own };
        return { TBack::Lost, may_be_own };
    }
    // The target's name went meanwhile: the file taken has it back while
    // it is free.
    if (error == ENOENT && calls.Rename(temporary, target, RENAME_NOREPLACE) == 0)
        return { TBack::Back, false };
    return { TBack::LeftBeside, false };
}

// What to tell of a file put back that had stood at the target.
void TellPutBack(const TBackResult& back, const struct stat& taken, int removal_error, TPut& put)
{
    put.temporary_may_be_own = back.temporary_may_be_own;
    switch (back.where) {
    case TBack::Back:
        if (removal_error != 0) {
            put.outcome = TPut::TOutcome::Failed;
            put.error = removal_error;
        } else if (S_ISREG(taken.st_mode) && back.temporary_may_be_own) {
            put.outcome = TPut::TOutcome::LookAgain;
        } else if (S_ISREG(taken.st_mode)) {
            // The new file lost its name to another program meanwhile, and
            // a file once named cannot be given a name again.
            put.outcome = TPut::TOutcome::Refused;
            put.refusal = TFileRefusal::KeptChanging;
        } else {
            put.outcome = TPut::TOutcome::Refused;
            put.refusal = FileRefusalOfMode(taken.st_mode);
        }
        return;
    case TBack::LeftBeside:
        put.outcome = TPut::TOutcome::Refused;
        put.refusal = TFileRefusal::LeftBeside;
        return;
    case TBack::OwnInPlace:
        put.outcome = TPut::TOutcome::Put;
        return;
    case TBack::Lost:
        put.outcome = TPut::TOutcome::Refused;
        put.refusal = TFileRefusal::KeptChanging;
        return;
    }
}

// After the exchange: the old file looked at loses its name, anything
// else goes back.
TPut TakeWhatCameBack(TDiskCalls& calls, const char* temporary, const char* target,
                      const std::optional<TFileNode>& looked, const TFileNode& own)
{
    TPut put = TPut::Done();
    struct stat came {};
    put.replaced = calls.Hold(temporary);
    bool there = false;
    if (put.replaced >= 0)
        there = fstat(put.replaced, &came) == 0;
    else if (errno != ENOENT)
        there = calls.Status(temporary, came) == 0;
    // Taken away as it came back, or not to be looked at: the new file
    // stands in place, and nothing is removed.
    if (!there)
        return put;
    const TFileNode came_node = NodeOf(came);
    int removal_error = 0;
    if (S_ISREG(came.st_mode) && looked && came_node == *looked) {
        // Gone or another file by now: another program took it away.
        if (calls.RemoveIfHolds(temporary, came_node) != TRemoval::Failed)
            return put;
        removal_error = errno;
    }
    TellPutBack(PutBack(calls, temporary, target, came_node, own), came, removal_error, put);
    return put;
}

} // namespace

TPut PutInPlace(TDiskCalls& calls, const char* temporary, const char* target, const std::optional<TFileNode>& looked,
                const TFileNode& own)
{
    for (int attempt = 0; attempt < most_attempts; ++attempt) {
        if (calls.Rename(temporary, target, RENAME_EXCHANGE) == 0)
            return TakeWhatCameBack(calls, temporary, target, looked, own);
        // The system looks for both names before it asks the file system
        // whether it exchanges them: a missing target is ENOENT either way.
        if (errno == ENOENT) {
            if (calls.Rename(temporary, target, RENAME_NOREPLACE) == 0)
                return TPut::Done();
            if (errno == EEXIST)
                continue;
        }
        if (errno != EINVAL && errno != ENOSYS)
            return TPut::FailedWith(errno);
        if (calls.Rename(temporary, target, 0) == 0)
            return TPut::Done();
        return TPut::FailedWith(errno);
    }
    return TPut::RefusedFor(TFileRefusal::KeptChanging);
}
