/* A plain C program that loads Tolvane at run time, as the main program
   binds it, and calls FnWriteBgl1 twice: a broken source (result 0), then a
   clean one (result -1), checking the log each call leaves.
   usage: load_tolvane LIBRARY FOLDER */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int16_t (*WriteBglFn)(const char*);
typedef int16_t (*CheckMdlFn)(const char*);

static int WriteText(const char* path, const char* text) {
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    fputs(text, f);
    return fclose(f) == 0;
}

static int LogEndsWith(const char* folder, const char* last) {
    char path[4096], buf[8192];
    snprintf(path, sizeof path, "%s/AsmErr.log", folder);
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    size_t want = strlen(last);
    return n >= want + 2 && strncmp(buf + n - want - 2, last, want) == 0 && strcmp(buf + n - 2, "\r\n") == 0;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: load_tolvane LIBRARY FOLDER\n");
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    WriteBglFn writeBgl = (WriteBglFn)dlsym(lib, "FnWriteBgl1");
    CheckMdlFn checkMdl = (CheckMdlFn)dlsym(lib, "FnCheckMdl");
    if (!writeBgl || !checkMdl) {
        fprintf(stderr, "FnWriteBgl1 or FnCheckMdl not exported\n");
        return 1;
    }
    char broken[4096], clean[4096];
    snprintf(broken, sizeof broken, "%s/broken.scx", argv[2]);
    snprintf(clean, sizeof clean, "%s/clean.scx", argv[2]);
    if (!WriteText(broken, "Area( R )\r\n  Bogus( 1 )\r\nEndA\r\n") ||
        !WriteText(clean, "Area( R )\r\n:L1\r\n  Jump( :L1 )\r\nEndA\r\n")) {
        fprintf(stderr, "cannot write the sources in %s\n", argv[2]);
        return 1;
    }
    int failures = 0;
    int16_t r = writeBgl(broken);
    if (r != 0 || !LogEndsWith(argv[2], "Assembly Failed on 1st Pass  1 error(s)")) {
        fprintf(stderr, "broken source: result %d, or a wrong log\n", r);
        ++failures;
    }
    r = writeBgl(clean);
    if (r != -1 || !LogEndsWith(argv[2], "Assembled OK")) {
        fprintf(stderr, "clean source: result %d, or a wrong log\n", r);
        ++failures;
    }
    if (checkMdl("/no/such/model.mdl") != 0) {
        fprintf(stderr, "FnCheckMdl on a missing file must give 0\n");
        ++failures;
    }
    dlclose(lib);
    printf("%s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
