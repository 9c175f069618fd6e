// no_unnamed_files: runs a program as on a file system that makes no file
// without a name: every open(2) or openat(2) asking for one (O_TMPFILE) is
// refused with EOPNOTSUPP, as such a file system refuses it, by a seccomp
// filter the program inherits; every other call is let through.
//
//   no_unnamed_files <program> [arguments...]   runs the program so
//   no_unnamed_files --probe <folder>            exits 0 when the refusal
//                                                holds here, 77 when not
//
// The filter reads the calls' flags in the low word of their argument,
// as a little-endian machine of these architectures keeps them.

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

#if defined(__x86_64__)
constexpr unsigned this_architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned this_architecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned this_architecture = 0;
#endif

constexpr int cannot_run_here = 77;
// What O_TMPFILE adds to O_DIRECTORY.
constexpr unsigned unnamed_flag = static_cast<unsigned>(O_TMPFILE & ~O_DIRECTORY);

constexpr sock_filter Load(std::size_t offset)
{
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<unsigned>(offset));
}

bool RefuseUnnamedFiles()
{
    if (this_architecture == 0)
        return false;
    constexpr unsigned char allow = 9;
    sock_filter steps[] = {
        /* 0 */ Load(offsetof(seccomp_data, arch)),
        /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, this_architecture, 0, allow - 2),
        /* 2 */ Load(offsetof(seccomp_data, nr)),
        /* 3 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 2),
        /* 4 */ Load(offsetof(seccomp_data, args[2])),
        /* 5 */ BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamed_flag, allow - 5, allow - 6),
#ifdef SYS_open
        /* 6 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 0, allow - 7),
#else
        /* 6 */ BPF_JUMP(BPF_JMP | BPF_JA, allow - 7, 0, 0),
#endif
        /* 7 */ Load(offsetof(seccomp_data, args[1])),
        /* 8 */ BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamed_flag, 1, 0),
        /* 9 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        /* 10 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
    };
    const sock_fprog program { static_cast<unsigned short>(sizeof steps / sizeof steps[0]), steps };
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (!RefuseUnnamedFiles()) {
        std::fprintf(stderr, "no_unnamed_files: no seccomp filter here: %s\n", std::strerror(errno));
        return cannot_run_here;
    }
    if (std::strcmp(argv[1], "--probe") == 0) {
        if (argc < 3)
            return 2;
        const bool refused = open(argv[2], O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) < 0 && errno == EOPNOTSUPP;
        const bool others_let_through = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC) >= 0;
        return refused && others_let_through ? 0 : cannot_run_here;
    }
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "no_unnamed_files: cannot run %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
