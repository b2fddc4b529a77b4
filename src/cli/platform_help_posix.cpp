#include "cli/platform_help.h"

const Phrase PLATFORM_HELP{
    "\n"
    "An output is written to a temporary file beside it, readable by its owner\n"
    "only, and renamed into place when it is whole; a new file gets 0666 less the\n"
    "umask, a replaced one keeps its permissions. All of it: man morvane-cli\n",
    "\n"
    "输出先写到它旁边的临时文件（只有所有者能读），完整之后才改名；新文件的权限\n"
    "是 0666 去掉 umask，替换的文件保留原来的权限。完整说明：man morvane-cli\n"};
