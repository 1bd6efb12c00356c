// Preloaded into the game by the crash sweep: counts the calls that make a write durable or
// visible (rename, unlink, remove, fsync, fdatasync) and kills the process with SIGKILL right
// after the K-th of them returns, as a power cut at that moment would. The first pwrite after
// any other counted call counts too: a kill there leaves a half-written run of pages (a commit's
// frames in the write-ahead log, a checkpoint's pages in the database) that the next start must
// cope with. The writes that follow it in the same run leave the same kind of state, so they
// are not counted.
//   KEELSTONE_CRASH_AT=K          kill after call K (0 or unset: never)
//   KEELSTONE_CRASH_COUNT_FILE=F  write the number of calls to F at a normal exit
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static long s_calls = 0;
static long s_crashAt = -1;
static int s_inWriteRun = 0;

static void After(void) {
    if (s_crashAt < 0) {
        const char* at = getenv("KEELSTONE_CRASH_AT");
        s_crashAt = at ? atol(at) : 0;
    }
    ++s_calls;
    s_inWriteRun = 0;
    if (s_crashAt > 0 && s_calls == s_crashAt) kill(getpid(), SIGKILL);
}

static void AfterWrite(void) {
    if (s_inWriteRun) return;
    After();
    s_inWriteRun = 1;
}

typedef int (*PathFn)(const char*);
typedef int (*RenameFn)(const char*, const char*);
typedef int (*FdFn)(int);
typedef ssize_t (*PwriteFn)(int, const void*, size_t, off_t);

static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

int rename(const char* from, const char* to) {
    static RenameFn next;
    if (!next) next = (RenameFn)Next("rename");
    int rc = next(from, to);
    After();
    return rc;
}

int unlink(const char* path) {
    static PathFn next;
    if (!next) next = (PathFn)Next("unlink");
    int rc = next(path);
    After();
    return rc;
}

int remove(const char* path) {
    static PathFn next;
    if (!next) next = (PathFn)Next("remove");
    int rc = next(path);
    After();
    return rc;
}

int fsync(int fd) {
    static FdFn next;
    if (!next) next = (FdFn)Next("fsync");
    int rc = next(fd);
    After();
    return rc;
}

int fdatasync(int fd) {
    static FdFn next;
    if (!next) next = (FdFn)Next("fdatasync");
    int rc = next(fd);
    After();
    return rc;
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static PwriteFn next;
    if (!next) next = (PwriteFn)Next("pwrite");
    ssize_t rc = next(fd, buf, n, at);
    AfterWrite();
    return rc;
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
    static PwriteFn next;
    if (!next) next = (PwriteFn)Next("pwrite64");
    ssize_t rc = next(fd, buf, n, at);
    AfterWrite();
    return rc;
}

__attribute__((destructor)) static void WriteCount(void) {
    const char* file = getenv("KEELSTONE_CRASH_COUNT_FILE");
    if (!file) return;
    FILE* f = fopen(file, "w");
    if (!f) return;
    fprintf(f, "%ld\n", s_calls);
    fclose(f);
}
