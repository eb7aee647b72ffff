// The starter of measured runs: peak_memory REPORT PROGRAM [ARGUMENT]... runs PROGRAM on
// the same standard files, writes its peak resident size in kilobytes to REPORT and exits
// with its exit status. Kept to the C library so its own pages stay few: the kernel counts
// the starter's peak in the program's, as exec keeps the old image's peak.
#include <cstdio>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 3)
        return 125;
    pid_t child = 0;
    if (posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0)
        return 126;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return 127;
    FILE* report = std::fopen(argv[1], "w");
    if (!report || std::fprintf(report, "%ld\n", usage.ru_maxrss) < 0 || std::fclose(report) != 0)
        return 124;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
