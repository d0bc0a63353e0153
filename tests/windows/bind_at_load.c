/* A program bound to Tolvane.dll when it is loaded, through the import
   library, as the main program binds it: Windows resolves FnWriteBgl1 and
   FnCheckMdl by their plain names before main runs. Both are called on a
   missing file and must give 0; a clean source gives -1.
   usage: bind_at_load FOLDER */
#include <stdio.h>
#include <string.h>

#include "library/exports/tolvane_api.h"

int main(int argc, char** argv) {
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        puts("usage: bind_at_load FOLDER");
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        if (argc == 2) fprintf(stderr, "bind_at_load: unknown option %s\n", argv[1]);
        fputs("usage: bind_at_load FOLDER\n", stderr);
        return 2;
    }
    char path[4096];
    int failures = 0;
    snprintf(path, sizeof path, "%s\\no such source.scx", argv[1]);
    if (FnWriteBgl1(path) != 0) ++failures;
    snprintf(path, sizeof path, "%s\\no such model.mdl", argv[1]);
    if (FnCheckMdl(path) != 0) ++failures;
    snprintf(path, sizeof path, "%s\\clean.scx", argv[1]);
    FILE* f = fopen(path, "wb");
    if (!f || fputs("Area( R )\r\n:L1\r\n  Jump( :L1 )\r\nEndA\r\n", f) < 0 || fclose(f) != 0) {
        fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    if (FnWriteBgl1(path) != -1) ++failures;
    printf("%s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
