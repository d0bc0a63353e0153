/* A plain C program that loads Tolvane at run time and binds its exports by
   name, as the main program does, then calls them:
   - in two folders under FOLDER, one with a plain name and one whose name
     has letters beyond ASCII (on Windows spelled in the ANSI code page):
     FnWriteBgl1 on a broken source (result 0) and on a clean one (result
     -1), checking the log each call leaves and the code it writes;
   - FnCheckMdl on a missing model (result 0) and, with --check, on MODEL
     (result -1 for a sound model, and a fresh Travik.log in the user's
     own folder of the temporary folder);
   - FnWriteBgl1 on every SOURCE given with --assemble (result -1).
   usage: load_tolvane LIBRARY FOLDER [--check MODEL] [--assemble SOURCE]... */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "library/exports/tolvane_api.h"

#ifdef _WIN32
#include <windows.h>
#define SEP "\\"
#else
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>
#define SEP "/"
#endif

typedef int16_t(TOLVANE_CALL* ExportFn)(const char*);

static int failures = 0;

static void Fail(const char* what, const char* detail) {
    fprintf(stderr, "FAIL: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    ++failures;
}

static int WriteText(const char* path, const char* text) {
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    fputs(text, f);
    return fclose(f) == 0;
}

/* The whole file into buf (zero-terminated); its length, or -1. */
static long ReadAll(const char* path, char* buf, size_t size) {
    FILE* f = fopen(path, "rb");
    if (!f) return -1;
    size_t n = fread(buf, 1, size - 1, f);
    fclose(f);
    buf[n] = 0;
    return (long)n;
}

static int LogEndsWith(const char* folder, const char* last) {
    char path[4096], buf[8192];
    snprintf(path, sizeof path, "%s" SEP "AsmErr.log", folder);
    long n = ReadAll(path, buf, sizeof buf);
    size_t want = strlen(last);
    return n >= (long)want + 2 && strncmp(buf + n - want - 2, last, want) == 0 && strcmp(buf + n - 2, "\r\n") == 0;
}

static int MakeFolder(const char* path) {
#ifdef _WIN32
    return CreateDirectoryA(path, NULL) || GetLastError() == ERROR_ALREADY_EXISTS;
#else
    return mkdir(path, 0777) == 0 || errno == EEXIST;
#endif
}

/* The name of the folder with letters beyond ASCII, in the 8-bit spelling
   the library receives; empty when the system cannot spell it. */
static void WideLettersName(char* out, size_t size) {
#ifdef _WIN32
    static const wchar_t wide[] = L"\x20AC Fl\x00FCgel";
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, out, (int)size, NULL, GetACP() == CP_UTF8 ? NULL : &lossy);
    if (n <= 0 || lossy) out[0] = 0;
#else
    snprintf(out, size, "%s", "\xE2\x82\xAC Fl\xC3\xBCgel");
#endif
}

#ifdef _WIN32
/* Whether the file is there under the wide name that the 8-bit path spells
   in the ANSI code page: the library must have read the path that way. */
static int WideFileExists(const char* path8) {
    wchar_t path[4096];
    if (MultiByteToWideChar(CP_ACP, 0, path8, -1, path, 4096) <= 0) return 0;
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}
#endif

static void AssembleInFolder(ExportFn writeBgl, const char* folder) {
    char broken[4096], clean[4096], bgl[4096], code[64];
    if (!MakeFolder(folder)) {
        Fail("cannot make the folder", folder);
        return;
    }
    snprintf(broken, sizeof broken, "%s" SEP "broken.scx", folder);
    snprintf(clean, sizeof clean, "%s" SEP "clean.scx", folder);
    snprintf(bgl, sizeof bgl, "%s" SEP "clean.bgl", folder);
    if (!WriteText(broken, "Area( R )\r\n  Bogus( 1 )\r\nEndA\r\n") ||
        !WriteText(clean, "Area( R )\r\n:L1\r\n  Jump( :L1 )\r\nEndA\r\n")) {
        Fail("cannot write the sources in", folder);
        return;
    }
    int16_t r = writeBgl(broken);
    if (r != 0 || !LogEndsWith(folder, "Assembly Failed on 1st Pass  1 error(s)")) Fail("broken source: a wrong result or log", folder);
    r = writeBgl(clean);
    if (r != -1 || !LogEndsWith(folder, "Assembled OK")) Fail("clean source: a wrong result or log", folder);
    /* The length 4, the Jump to itself (0x000D, displacement 0), the end word. */
    static const char want[] = {4, 0, 0, 0, 0x0D, 0, 0, 0, 0, 0};
    if (ReadAll(bgl, code, sizeof code) != (long)sizeof want || memcmp(code, want, sizeof want) != 0)
        Fail("clean source: a wrong .bgl", bgl);
#ifdef _WIN32
    if (!WideFileExists(bgl)) Fail("the .bgl is not under the folder's own name", folder);
#endif
}

static void TemporaryLogPath(char* out, size_t size) {
#ifdef _WIN32
    char tmp[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof tmp, tmp);
    snprintf(out, size, "%.*sTravik.log", (int)n, tmp);
#else
    /* In the user's own folder of the temporary folder. */
    const char* tmp = getenv("TMPDIR");
    snprintf(out, size, "%s/quorvel-%lu/Travik.log", tmp && *tmp ? tmp : "/tmp", (unsigned long)geteuid());
#endif
}

static const char kUsage[] = "usage: load_tolvane LIBRARY FOLDER [--check MODEL] [--assemble SOURCE]...\n";

int main(int argc, char** argv) {
    for (int i = 1; i < argc && i < 3; ++i) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (argv[i][0] == '-') {
            fprintf(stderr, "load_tolvane: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    if (argc < 3) {
        fputs(kUsage, stderr);
        return 2;
    }
#ifdef _WIN32
    HMODULE lib = LoadLibraryA(argv[1]);
    if (!lib) {
        fprintf(stderr, "cannot load %s: error %lu\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
    ExportFn writeBgl = (ExportFn)(void (*)(void))GetProcAddress(lib, "FnWriteBgl1");
    ExportFn checkMdl = (ExportFn)(void (*)(void))GetProcAddress(lib, "FnCheckMdl");
#else
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    ExportFn writeBgl = (ExportFn)dlsym(lib, "FnWriteBgl1");
    ExportFn checkMdl = (ExportFn)dlsym(lib, "FnCheckMdl");
#endif
    if (!writeBgl || !checkMdl) {
        fprintf(stderr, "FnWriteBgl1 or FnCheckMdl not exported by their plain names\n");
        return 1;
    }

    char folder[4096], name[256];
    snprintf(folder, sizeof folder, "%s" SEP "plain", argv[2]);
    AssembleInFolder(writeBgl, folder);
    WideLettersName(name, sizeof name);
    if (name[0]) {
        snprintf(folder, sizeof folder, "%s" SEP "%s", argv[2], name);
        AssembleInFolder(writeBgl, folder);
    } else {
        fprintf(stderr, "note: the system's code page cannot spell the folder name beyond ASCII\n");
    }

    snprintf(folder, sizeof folder, "%s" SEP "no" SEP "such" SEP "model.mdl", argv[2]);
    if (checkMdl(folder) != 0) Fail("FnCheckMdl on a missing model must give 0", folder);

    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "--check") == 0 && i + 1 < argc) {
            char log[4096], buf[256];
            TemporaryLogPath(log, sizeof log);
            remove(log);
            if (checkMdl(argv[++i]) != -1) Fail("FnCheckMdl on a sound model must give -1", argv[i]);
            if (ReadAll(log, buf, sizeof buf) < 0 || strncmp(buf, "File is in ", 11) != 0)
                Fail("FnCheckMdl wrote no log in the temporary folder", log);
        } else if (strcmp(argv[i], "--assemble") == 0 && i + 1 < argc) {
            if (writeBgl(argv[++i]) != -1) Fail("FnWriteBgl1 failed on", argv[i]);
        } else {
            fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
#ifdef _WIN32
    FreeLibrary(lib);
#else
    dlclose(lib);
#endif
    printf("%s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
