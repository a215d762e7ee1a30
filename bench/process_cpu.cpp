// process_cpu PID: the processor time PID has used so far, all its threads together, in
// nanoseconds. Unlike a sum over /proc/PID/task/*/schedstat, this also counts threads that have
// already ended, such as a loading thread that finished before the window showed.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/types.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("usage: process_cpu PID\n", stderr);
        return 2;
    }
    char* end = nullptr;
    long pid = strtol(argv[1], &end, 10);
    clockid_t clock;
    struct timespec used;
    if (*argv[1] == '\0' || *end != '\0' || pid <= 0 || clock_getcpuclockid(static_cast<pid_t>(pid), &clock) != 0 ||
        clock_gettime(clock, &used) != 0) {
        fprintf(stderr, "process_cpu: no process %s\n", argv[1]);
        return 1;
    }
    printf("%lld\n", static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec);
    return 0;
}
