/*
 * Supplies the end of --help on Windows. It defines the same PLATFORM_HELP as the POSIX source, so
 * a build must take just one of the two, or the name is defined twice.
 */
#include "cli/platform_help.h"

const Phrase PLATFORM_HELP{
    "\n"
    "An output is written to a hidden temporary file beside it, which only your\n"
    "account may open and which Windows removes however the run ends, killed too;\n"
    "it is renamed into place when whole. A replaced file keeps the attributes and\n"
    "security of the file that stood there when the run began; a new file gets\n"
    "what its folder gives. All of it: 使用说明.txt beside morvane-cli.exe.\n",
    "\n"
    "输出先写到它旁边的隐藏临时文件（只有你的账户能打开；程序无论怎样结束，即使被\n"
    "强行结束，Windows 都会删除它），完整之后才改名；替换的文件保留运行开始时在那里\n"
    "的那个文件的属性和权限，新文件得到所在文件夹给的权限。\n"
    "完整说明：morvane-cli.exe 旁边的“使用说明.txt”。\n"};
