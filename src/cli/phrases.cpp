/*
 * Defines the console tool's fixed lines, each as a pair of English and Chinese texts that say()
 * chooses between and fills in. Both halves of a pair must use the same {N} for the same value,
 * though they may place them in a different order. Some phrases are whole messages and others are
 * pieces that carry their own punctuation and spaces, to be joined without more. A Phrase only
 * views its text: literals last for the whole run, while text from the operations' messages is
 * fetched at start-up, so initializers in other source files must not rely on those phrases. The
 * header's extern declarations make these const objects visible to the rest of the program.
 */
#include "cli/phrases.h"

#include <string>

#include "operations/messages.h"

namespace {

// The window's messages of success, with the place for the name.
const std::string WINDOW_ENCRYPTED = encryptedMessage("{1}");
// A Phrase owns no text, so these strings hold it for the whole run.
const std::string WINDOW_DECRYPTED = decryptedMessage("{1}");
const std::string WINDOW_VERIFIED = verifiedMessage("{1}");

}  // namespace

// Carries its own line ends, as SEE_HELP does, unlike the messages below. The later lines are
// indented to the width of the first word: seven columns for "usage: ", six for the three
// full-width characters in Chinese.
const Phrase USAGE_LINES{
    "usage: morvane-cli encrypt FILE... [-o OUT] [options]\n"
    "       morvane-cli decrypt FILE... [-o OUT] [options]\n"
    "       morvane-cli verify FILE... [options]\n"
    "       morvane-cli help | version\n",
    "用法：morvane-cli encrypt 文件... [-o 输出] [选项]\n"
    "      morvane-cli decrypt 文件... [-o 输出] [选项]\n"
    "      morvane-cli verify 文件... [选项]\n"
    "      morvane-cli help | version\n"};
const Phrase SEE_HELP{"see morvane-cli --help\n", "详见 morvane-cli --help\n"};
const Phrase NO_COMMAND{"no command given", "没有给出命令"};
const Phrase UNKNOWN_COMMAND{"unknown command “{1}”", "没有“{1}”这个命令"};
const Phrase UNKNOWN_OPTION{"unknown option “{1}”", "没有“{1}”这个选项"};
// The joined list is a single value, {2} of AMBIGUOUS_OPTION: “--password” begins more than one
// option: --password-file, --password-stdin.
const Phrase LIST_SEPARATOR{", ", "、"};
const Phrase AMBIGUOUS_OPTION{"“{1}” begins more than one option: {2}",
                              "“{1}”是不止一个选项的开头：{2}"};
// Brings its own separator, so it follows the message directly: unknown option “--forse”; did you
// mean --force?
const Phrase DID_YOU_MEAN{"; did you mean {1}?", "；是不是要用 {1}？"};
const Phrase NO_FILE{"{1} needs a FILE", "{1} 需要至少一个文件"};
const Phrase NEEDS_VALUE{"{1} needs a value", "{1} 需要一个值"};
const Phrase TAKES_NO_VALUE{"{1} takes no value", "{1} 不带值"};
const Phrase GIVEN_TWICE{"{1} given twice", "{1} 给了两次"};
const Phrase ONE_PASSWORD_OPTION{"the password can come from one option only",
                                 "密码只能来自一个选项"};
const Phrase THREADS_NUMBER{"--threads needs a whole number from 1 up",
                            "--threads 需要一个不小于 1 的整数"};
const Phrase VERIFY_WRITES_NOTHING{"verify writes nothing: {1} has no place in it",
                                   "verify 什么也不写，不能用 {1}"};
const Phrase RESTORE_NAMES_DECRYPTS{"--restore-names is for decrypt only",
                                    "--restore-names 只用于 decrypt"};
const Phrase NAMED_TWO_WAYS{"--restore-names and --suffix name the outputs two ways: give one",
                            "--restore-names 和 --suffix 是两种给输出起名的方式：只能用一个"};
const Phrase SUFFIX_NEEDS_NAMES{
    "--suffix names each output after its FILE, and standard input (-) has no name: give -o OUT "
    "without --suffix",
    "--suffix 按文件的名字给输出起名，而标准输入（-）没有名字：请不用 --suffix，用 -o 输出 "
    "给出名字"};

const Phrase STANDARD_INPUT_ALONE{"standard input (-) can only be the one FILE of a run",
                                  "标准输入（-）只能是一次运行中唯一的文件"};
// Writing the first segment last means going back to the start, which a pipe does not allow.
const Phrase ENCRYPT_NOT_TO_STANDARD_OUTPUT{
    "encrypt cannot write to standard output: a container's first segment is written last, in "
    "its place at the start, so the output must be a file",
    "encrypt 不能写到标准输出：加密文件的第一段最后才写，写在文件的开头，所以输出必须是文件"};
const Phrase ENCRYPT_STANDARD_INPUT_NEEDS_OUTPUT{
    "encrypt - needs -o OUT, the file to write: data from standard input has no name to put an "
    "output beside",
    "encrypt - 需要用 -o 输出 指定要写的文件：来自标准输入的数据没有名字，无法在它旁边放输出"};
const Phrase STANDARD_INPUT_HOLDS_THE_DATA{
    "standard input holds the data, so it cannot hold the password: leave out --password-stdin "
    "to type it on the terminal, or take it from --password-file PATH",
    "标准输入是要加密的数据，不能同时给出密码：去掉 --password-stdin 就在终端上输入密码，"
    "或者用 --password-file 文件 给出密码"};
// Data from a pipe is gone once read, so the second reading would find nothing.
const Phrase DECRYPT_NOT_FROM_STANDARD_INPUT{
    "decrypt cannot read standard input: the whole container is checked before any of its data "
    "is given out, and then read again, so it must be a file",
    "decrypt 不能读标准输入：加密文件要先整个检查一遍才交出数据，然后再读一遍，所以它必须是文件"};
const Phrase VERIFY_NOT_FROM_STANDARD_INPUT{
    "verify cannot read standard input: a container is checked from a file, as decrypt reads it",
    "verify 不能读标准输入：加密文件和 decrypt 时一样要从文件里检查"};

const Phrase OUTPUT_EXISTS{"“{1}” exists; use --force to replace it",
                           "“{1}”已经存在；要替换它，请加 --force"};
const Phrase OUTPUT_NEVER_REPLACED{"“{1}” is not a regular file; it is never replaced",
                                   "“{1}”不是普通文件，不会被替换"};
const Phrase STANDARD_OUTPUT_ALONE{"standard output (-o -) can take the data of one FILE only",
                                   "标准输出（-o -）只能接收一个文件的数据"};
// Here both inputs lead to one output name; OUTPUTS_ARE_ONE_FILE is for two names that reach the
// same file, as through a link, and so shows both.
const Phrase OUTPUTS_COLLIDE{"“{1}” and “{2}” would both be written to “{3}”",
                             "“{1}”和“{2}”会写到同一个输出“{3}”"};
const Phrase OUTPUTS_ARE_ONE_FILE{
    "“{1}” and “{2}” would both be written to one file, “{3}” and “{4}”",
    "“{1}”和“{2}”会写到同一个文件：“{3}”就是“{4}”"};
const Phrase OUTPUT_IS_AN_INPUT{"“{1}” is “{2}”, an input of this run; no output replaces an input",
                                "“{1}”就是“{2}”，是这次运行的输入；输出不会替换输入"};
// Standard input has no name to show, so only the output is named. The case arises when the shell
// redirects the output file itself into the run.
const Phrase OUTPUT_IS_STANDARD_INPUT{
    "“{1}” is standard input, an input of this run; no output replaces an input",
    "“{1}”就是标准输入，是这次运行的输入；输出不会替换输入"};
const Phrase STANDARD_OUTPUT_IS_AN_INPUT{
    "standard output is “{1}”, an input of this run; the data is never written into an input",
    "标准输出就是“{1}”，是这次运行的输入；数据不会写进输入"};
const Phrase STANDARD_OUTPUT_IS_THE_PASSWORD_FILE{
    "standard output is the password file “{1}”; the data is never written into it",
    "标准输出就是密码文件“{1}”；数据不会写进它"};
const Phrase NAME_TOO_LONG{"the name of “{1}” is longer than its folder's file system takes",
                           "“{1}”的名字超过了它所在文件夹的文件系统允许的长度"};
// NUL and CON are such names.
const Phrase OUTPUT_NAMES_A_DEVICE{
    "“{1}” is a device name: Windows keeps it for a device in every folder, and no file has it",
    "“{1}”是设备名：Windows 在每个文件夹里都把它留给设备，没有文件能用这个名字"};
// The pattern is spelled out in both languages and must match the names that the temporary files
// really get.
const Phrase OUTPUT_TAKES_TEMPORARY_NAME{
    "“{1}” has the form of the temporary files' names (.morvane-PID-N.tmp), which a later run "
    "removes as left over",
    "“{1}”是临时文件名字的形式（.morvane-PID-N.tmp），以后的运行会把它当作遗留的临时文件删掉"};
const Phrase FOLDER_MISSING{"the folder “{1}” does not exist", "文件夹“{1}”不存在"};
// The Chinese names the output first, so {2} comes before {1}; the values are still passed as
// folder, then output.
const Phrase FOLDER_OF_OUTPUT_MISSING{"the folder “{1}” of “{2}” does not exist",
                                      "“{2}”所在的文件夹“{1}”不存在"};
const Phrase NOT_A_FOLDER{"“{1}” is not a folder", "“{1}”不是文件夹"};
// This and the next two continue a message that has no end mark: “out” is not a folder: with
// several files, -o names the folder they go into.
const Phrase SEVERAL_FILES_NEED_A_FOLDER{": with several files, -o names the folder they go into",
                                         "：给了几个文件时，-o 指的是放输出的文件夹"};
const Phrase RESTORED_NAMES_NEED_A_FOLDER{
    ": with --restore-names, -o names the folder the outputs go into",
    "：用 --restore-names 时，-o 指的是放输出的文件夹"};
const Phrase SUFFIXED_NAMES_NEED_A_FOLDER{
    ": with --suffix, -o names the folder the outputs go into",
    "：用 --suffix 时，-o 指的是放输出的文件夹"};
// An output starts as a temporary file beside its final place, so the folder must be writable even
// where the output replaces an existing file.
const Phrase FOLDER_NOT_WRITABLE{"cannot write in the folder “{1}”", "不能在文件夹“{1}”里写文件"};
const Phrase NO_SUFFIX_TO_TAKE_OFF{"“{1}” does not end in .enc, the suffix that --suffix takes off",
                                   "“{1}”不以“.enc”结尾，没有 --suffix 要去掉的后缀"};
const Phrase NO_NAME_TO_RESTORE{
    "“{1}” has no name to give back: it neither begins with 已加密_ nor ends in .enc",
    "“{1}”没有可以恢复的名字：它既不以“已加密_”开头，也不以“.enc”结尾"};

const Phrase FOLDER_TO_SEAL{
    "“{1}” is a folder, and encrypt seals files; to seal it as one file: {2}",
    "“{1}”是文件夹，encrypt 只加密文件；要把它加密成一个文件：{2}"};
const Phrase FOLDER_IS_NO_CONTAINER{"“{1}” is a folder, not an encrypted file",
                                    "“{1}”是文件夹，不是加密文件"};
const Phrase NOT_A_REGULAR_FILE_TO_SEAL{
    "“{1}” is not a regular file; to seal what it gives, give it on standard input (encrypt - -o "
    "OUT)",
    "“{1}”不是普通文件；要加密它给出的数据，请从标准输入送进来（encrypt - -o 输出）"};
const Phrase NOT_A_REGULAR_FILE{"“{1}” is not a regular file, which an encrypted file is",
                                "“{1}”不是普通文件，而加密文件必须是普通文件"};

// The prompts have no line end, so typing goes on in the same line. The English needs a space
// after the colon; the full-width Chinese colon brings its own gap.
const Phrase PASSWORD_PROMPT{"Password: ", "密码："};
const Phrase CONFIRM_PROMPT{"Confirm: ", "确认："};
const Phrase PASSWORD_FILE_UNREADABLE{"cannot read the password file “{1}”", "读不出密码文件“{1}”"};
// The limit is plain text here and in STANDARD_INPUT_LINE_TOO_LONG, so a change of the limit must
// be made in both, in each language.
const Phrase PASSWORD_FILE_LINE_TOO_LONG{
    "the first line of the password file “{1}” is longer than 64 KiB",
    "密码文件“{1}”的第一行超过 64 KiB"};
const Phrase PASSWORD_FILE_NOT_UTF8{
    "the first line of the password file “{1}” is not UTF-8 text: the password must be UTF-8 "
    "text, as the window types it",
    "密码文件“{1}”的第一行不是 UTF-8 文本：密码必须是 UTF-8 文本，和窗口里输入的一样"};
const Phrase PASSWORD_FILE_IS_THE_DATA{
    "the password file “{1}” is standard input, which holds the data: take the password from "
    "another file",
    "密码文件“{1}”就是标准输入，而标准输入是要加密的数据：请从另一个文件给出密码"};
const Phrase STANDARD_INPUT_UNREADABLE{"cannot read the password from standard input",
                                       "无法从标准输入读出密码"};
const Phrase STANDARD_INPUT_LINE_TOO_LONG{"the password on standard input is longer than 64 KiB",
                                          "标准输入上的密码超过 64 KiB"};
const Phrase STANDARD_INPUT_NOT_UTF8{
    "the password on standard input is not UTF-8 text: the password must be UTF-8 text, as the "
    "window types it",
    "标准输入上的密码不是 UTF-8 文本：密码必须是 UTF-8 文本，和窗口里输入的一样"};
const Phrase TYPED_NOT_IN_ENCODING{"what was typed is not text in the terminal's encoding, {1}",
                                   "输入的内容不是终端所用编码（{1}）的文本"};
const Phrase NO_TERMINAL{
    "no terminal to ask for the password on; use --password-file PATH or --password-stdin",
    "没有可以询问密码的终端；请用 --password-file 文件 或 --password-stdin"};
// Unlike NO_TERMINAL, does not offer --password-stdin, since standard input is already taken by
// the data.
const Phrase NO_TERMINAL_BESIDE_THE_DATA{
    "no terminal to ask for the password on, and standard input holds the data: take the "
    "password from --password-file PATH",
    "没有可以询问密码的终端，而标准输入是要加密的数据：请用 --password-file 文件 给出密码"};
const Phrase ENTRIES_DIFFER_ASKED_AGAIN{"The two entries differ; type the password again.",
                                        "两次输入的密码不一致，请重新输入。"};

// The Chinese halves view the strings at the top of this file. Initialization runs from top to
// bottom within a source file, so those strings must stay above these lines.
const Phrase ENCRYPTED{"created the encrypted file “{1}”", WINDOW_ENCRYPTED};
const Phrase DECRYPTED{"created the decrypted file “{1}”", WINDOW_DECRYPTED};
const Phrase VERIFIED{"the encrypted file “{1}” is sound", WINDOW_VERIFIED};
// From here on the Chinese is a view of what failureMessage gives; no copy is kept, so that text
// must last as long as the program.
const Phrase EMPTY_PASSWORD{"the password is empty", failureMessage(Failure::EmptyPassword)};
const Phrase PASSWORDS_DIFFER{"the two passwords differ", failureMessage(Failure::PasswordsDiffer)};
const Phrase INPUT_MISSING{"no such file", failureMessage(Failure::InputMissing)};
const Phrase INPUT_UNREADABLE{"cannot read the file", failureMessage(Failure::InputUnreadable)};
const Phrase ENCRYPTED_FILE_NOT_CREATED{"cannot write the encrypted file",
                                        failureMessage(Failure::EncryptedFileNotCreated)};
const Phrase CONTAINER_UNREADABLE{"cannot open the encrypted file",
                                  failureMessage(Failure::ContainerUnreadable)};
const Phrase NOT_A_CONTAINER{"not a file that Morvane encrypted",
                             failureMessage(Failure::NotContainer)};
const Phrase WRONG_PASSWORD{"wrong password", failureMessage(Failure::WrongPassword)};
const Phrase TAMPERED{"altered or damaged since it was encrypted",
                      failureMessage(Failure::Tampered)};
const Phrase DECRYPTED_FILE_NOT_CREATED{"cannot write the decrypted file",
                                        failureMessage(Failure::DecryptedFileNotCreated)};

// Opens a line that an outcome completes, and BECAUSE may close it: “a.txt”: cannot read the file
// (Permission denied).
const Phrase ABOUT_FILE{"“{1}”: ", "“{1}”: "};
const Phrase ABOUT_OUTPUT_OF{"“{1}” → “{2}”: ", "“{1}” → “{2}”: "};
const Phrase BECAUSE{" ({1})", "（{1}）"};
const Phrase NOT_ENOUGH_MEMORY{"not enough memory", "内存不足"};
const Phrase STANDARD_OUTPUT_INCOMPLETE{
    "standard output got only {1} bytes of the data; they are incomplete",
    "标准输出只收到数据的 {1} 字节，内容不完整"};
// Goes with a wrong password: once that password has opened another file, a damaged header becomes
// a likely cause too.
const Phrase HEADER_MAY_BE_DAMAGED{
    "the same password opened another file of this run: this file's header may be damaged "
    "instead",
    "同一个密码打开了这次运行中的其他文件：也可能是这个文件的文件头已损坏"};
const Phrase VERIFY_SUMMARY{"verified {1} files: {2} sound, {3} failed",
                            "校验了 {1} 个文件：{2} 个完好，{3} 个失败"};

// The pass words start the progress line and count against its width. fittedProgressText adds the
// spaces between the parts, so none belong here.
const Phrase PASS_ENCRYPTING{"encrypting", "加密"};
const Phrase PASS_DECRYPTING{"decrypting", "解密"};
const Phrase PASS_CHECKING{"checking", "校验"};
const Phrase PASS_WRITING{"writing", "写出"};
const Phrase DONE_OF_TOTAL{"{1} of {2}", "{1} / {2}"};
// {1} is itself a finished phrase, one of the three below. It stands in the pace, the first figure
// dropped on a narrow terminal.
const Phrase TIME_LEFT{"{1} left", "还剩 {1}"};
// duration() rounds up before it chooses a form, so 59.2 seconds become 60 and read "1 min 00 s",
// not "60 s".
const Phrase SECONDS{"{1} s", "{1} 秒"};
// Used from 60 to 3599 seconds, the seconds padded to two digits: 125.3 rounds up to 126 and reads
// "2 min 06 s".
const Phrase MINUTES_SECONDS{"{1} min {2} s", "{1} 分 {2} 秒"};
// Used from 3600 seconds up. Spare seconds are dropped, so 7199 reads "1 h 59 min".
const Phrase HOURS_MINUTES{"{1} h {2} min", "{1} 小时 {2} 分"};
