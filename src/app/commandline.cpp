#include "commandline.h"

#include "version.h"

#include <cstdio>
#include <cstring>

int CommandLine::refuse(const char *name, const char *argument, const char *usage)
{
    std::fprintf(stderr, "%s: argumento desconhecido: %s\n%s", name, argument, usage);
    return 2;
}

int CommandLine::answer(int argc, char **argv, const char *name, const char *usage,
                        Arguments arguments)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        const QString version = pegaversao();
        std::printf("%s %s\n", name, version.isEmpty() ? "(sem versao)" : qPrintable(version));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (arguments == Arguments::None && argc > 1)
        return refuse(name, argv[1], usage);
    return -1;
}
