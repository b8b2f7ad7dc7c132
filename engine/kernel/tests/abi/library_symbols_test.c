/* Loads libril.so the way a host does, by name at run time, and finds every
 * name of the export list in it. Then checks that loading started the
 * library's own name space: the older exports work without any set-up. */
#define _POSIX_C_SOURCE 200809L

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int is_symbol_line(const char *line)
{
    if (!((line[0] >= 'A' && line[0] <= 'Z') || (line[0] >= 'a' && line[0] <= 'z') || line[0] == '_'))
        return 0;
    for (const char *p = line; *p; p++)
        if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '_'))
            return 0;
    return 1;
}

static int find_every_export(void *library, const char *list_path)
{
    FILE *list = fopen(list_path, "r");
    if (!list) {
        fprintf(stderr, "cannot open %s\n", list_path);
        return 1;
    }
    char line[256];
    int found = 0, missing = 0;
    while (fgets(line, sizeof line, list)) {
        line[strcspn(line, "\r\n")] = '\0';
        if (!is_symbol_line(line))
            continue;
        if (dlsym(library, line)) {
            found++;
        } else {
            fprintf(stderr, "dlsym(%s) failed\n", line);
            missing++;
        }
    }
    fclose(list);
    printf("%d exports found, %d missing\n", found, missing);
    return missing != 0 || found == 0;
}

typedef int (*create_frame_fn)(const char *path);
typedef int (*count_fn)(const char *path, int *count);

static int check_global_root(void *library)
{
    create_frame_fn create = (create_frame_fn)(size_t)dlsym(library, "create_new_frame");
    count_fn nfields = (count_fn)(size_t)dlsym(library, "get_nfields");
    if (!create || !nfields)
        return 1;
    int count = -1;
    int rc1 = create("abi_frame");
    int rc2 = nfields("abi_frame", &count);
    if (rc1 != 0 || rc2 != 0 || count != 0) {
        fprintf(stderr, "older exports on the global root: %d %d %d\n", rc1, rc2, count);
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s LIBRARY EXPORT_LIST\n", argv[0]);
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    /* The library stays loaded: its global root is reachable until exit. */
    return find_every_export(library, argv[2]) || check_global_root(library);
}
