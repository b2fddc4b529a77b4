#include "window/about_text.h"

#include <array>
#include <string_view>

// The addresses come from the build (CMake cache variables), so that a fork
// names its own.
std::string aboutText() {
    constexpr std::array<std::string_view, 18> lines = {
        "简介：",
        "",
        "本软件可对任何文件进行加密和解密，具有操作方便，加密迅速等特点。",
        "测试加密191M的电影只要20秒。软件支持拖放文件，可快速选择要加密的文件。",
        "文件加密后，必须用本软件解密才可正常使用。",
        "本软件适合少量及小量文件的加密，批量及大量文件建议使用隐藏类加密工具。",
        "",
        "用法：",
        "",
        "可直接拖拽文件到窗口上，",
        "也可以拖拽文件到软件的图标上启动软件，",
        "软件会自动获取文件的路径。",
        "",
        "联系方式：",
        "",
        "Mail:" MORVANE_CONTACT_MAIL,
        "Home:" MORVANE_CONTACT_HOME,
        "From:" MORVANE_CONTACT_SOURCE,
    };
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}
