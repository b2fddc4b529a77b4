#pragma once

#include <string>

// The main window's title whenever no operation says what it is doing.
inline const std::string PROGRAM_TITLE = "Morvane";

// The titles an operation shows while it works, which say what it does.
inline const std::string ENCRYPTING_TITLE = "正在加密";
inline const std::string CHECKING_TITLE = "正在校验数据";
inline const std::string DECRYPTING_TITLE = "正在解密";
