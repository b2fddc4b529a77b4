#include "cli/platform_help.h"

const Phrase PLATFORM_HELP{
    "\n"
    "An output is written to a hidden temporary file beside it, which no other\n"
    "program can open, and renamed into place when it is whole; a replaced file's\n"
    "attributes and security stay. All of it: 使用说明.txt beside morvane-cli.exe.\n",
    "\n"
    "输出先写到它旁边的隐藏临时文件（其他程序打不开），完整之后才改名；替换的文件\n"
    "保留原来的属性和权限。完整说明：morvane-cli.exe 旁边的“使用说明.txt”。\n"};
