#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <string_view>

#include "console/typed_text.h"
#include "platform/secret_text.h"

namespace {

// The C locale's is ASCII: a terminal under it is most often UTF-8 all
// the same, and its bytes are taken as they are.
bool takenAsTheyAre(std::string_view characterSet) {
    return characterSet == "UTF-8" || characterSet == "ANSI_X3.4-1968";
}

class Converter {
  public:
    explicit Converter(const std::string& from) : handle_(iconv_open("UTF-8", from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (opened()) iconv_close(handle_);
    }
    bool opened() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

  private:
    iconv_t handle_;
};

}  // namespace

std::string terminalCharacterSet() {
    return nl_langinfo(CODESET);
}

bool typedTextToUtf8(std::string& line) {
    const std::string characterSet = terminalCharacterSet();
    if (takenAsTheyAre(characterSet) || line.empty()) return true;
    const Converter converter(characterSet);
    if (!converter.opened()) {
        wipeSecret(line);
        return false;
    }
    // Four bytes of UTF-8 for each byte typed is more than any character
    // set needs, so the string never grows into a copy it leaves behind.
    std::string converted;
    converted.resize(4 * line.size());
    char* in = line.data();
    std::size_t inLeft = line.size();
    char* out = converted.data();
    std::size_t outLeft = converted.size();
    const bool whole =
        iconv(converter.get(), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
        iconv(converter.get(), nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
    wipeSecret(line);
    if (!whole) {
        wipeSecret(converted);
        return false;
    }
    converted.resize(converted.size() - outLeft);
    line.swap(converted);
    return true;
}
