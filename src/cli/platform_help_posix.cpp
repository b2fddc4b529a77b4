/*
 * Supplies the end of --help on POSIX systems; the included extern declaration is what lets other
 * source files link to this const object.
 */
#include "cli/platform_help.h"

const Phrase PLATFORM_HELP{
    "\n"
    "An output is written to a temporary file beside it, readable by its owner\n"
    "only, and renamed into place when it is whole; it keeps the permissions of\n"
    "a file of yours that it replaces, else gets 0666 less the umask.\n"
    "All of it: man morvane-cli\n",
    "\n"
    "输出先写到它旁边的临时文件（只有所有者能读），完整之后才改名；替换的若是你\n"
    "自己的文件就保留它的权限，否则权限是 0666 去掉 umask。完整说明：man morvane-cli\n"};
