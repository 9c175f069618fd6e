#pragma once

// The program's heap on transparent huge pages.
//
// Opening a big drawing touches a few hundred megabytes of fresh memory, and
// with 4 KB pages each page costs a fault; on a virtual machine those faults
// cost more than the drawing's own work. The C library backs its heap with
// huge pages when its tunable glibc.malloc.hugetlb is 1, which it reads only
// when a process starts. The program therefore starts itself once more with
// the tunable added, before it does anything else; the new process finds a
// mark in its environment, puts the caller's tunables back (so that programs
// it starts in turn see the environment it was given) and carries on. A user
// who sets glibc.malloc.hugetlb himself keeps his value; a start that fails
// leaves the program running as it was.

#include <optional>
#include <string>

// The tunables with the heap's huge pages added; nothing when `current`
// already says how the heap takes huge pages.
std::optional<std::string> TunablesWithHugePageHeap(const char* current);

// Call first thing in main. Returns only in the process that goes on.
void RestartWithHugePageHeap(char** argv);
