// An output write that fails, at its start or halfway, leaves every file as it
// was, leaves no temporary file, and ends in the operation's error message
// rather than its success message. Each way of failing (a "medium") runs the
// same four writes: over an existing file and onto the operation's own input,
// for encryption and decryption.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "operations/operation_runs.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/unique_handle_win32.h"
#else
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <csignal>

#include "in_child_posix.h"
#endif

namespace {

// Makes writes in one folder fail. Each step returns "" or, when this machine
// cannot do it, why not, starting with "skip: ".
class Medium {
  public:
    virtual ~Medium() = default;
    // Before any file is put in the folder.
    virtual std::string prepare(const std::string& /*place*/) { return {}; }
    // Once the files are there; `output` is the file that the write replaces.
    virtual std::string arm(const std::string& place, const std::string& output) = 0;
    virtual void disarm(const std::string& /*place*/) {}
    // Files of the medium's own in the folder.
    virtual std::vector<std::string> ownNames() const { return {}; }
};

#ifndef _WIN32

// Tries a write in the folder the way the product writes.
bool canCreateIn(const std::string& place) {
    const std::string probe = place + "/.probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Permissions stop a user who is not root; root ignores them, so for root
// the folder becomes a read-only bind mount of itself in a private namespace.
class ReadOnlyFolder : public Medium {
  public:
    std::string arm(const std::string& place, const std::string&) override {
        chmod(place.c_str(), 0555);
        if (!canCreateIn(place)) return {};
        chmod(place.c_str(), 0755);
        if (!ownMountNamespace() ||
            mount(place.c_str(), place.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, place.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
                0) {
            return "skip: permissions do not stop this user and it cannot mount";
        }
        return canCreateIn(place) ? "skip: a read-only mount did not stop writes" : "";
    }
    void disarm(const std::string& place) override { chmod(place.c_str(), 0755); }
};

// A real file system that fills up: a small private tmpfs, filled up to the
// last 512 KiB once the files are in, so the write fails with ENOSPC halfway.
class FullDisk : public Medium {
  public:
    std::string prepare(const std::string& place) override {
        if (!ownMountNamespace() ||
            mount("tmpfs", place.c_str(), "tmpfs", 0, "size=8m,mode=0755") != 0) {
            return "skip: this user cannot mount a tmpfs";
        }
        return {};
    }
    std::string arm(const std::string& place, const std::string&) override {
        struct statvfs space {};
        if (statvfs(place.c_str(), &space) != 0) return "statvfs failed";
        const off_t free = static_cast<off_t>(space.f_bavail * space.f_frsize);
        const int fd = ::open((place + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const bool filled = fd >= 0 && posix_fallocate(fd, 0, free - (512 << 10)) == 0;
        if (fd >= 0) ::close(fd);
        return filled ? "" : "the filler could not be allocated";
    }
    std::vector<std::string> ownNames() const override { return {"filler"}; }
};

// Stands in for a full disk where nothing can be mounted: past the limit
// write() fails with EFBIG (SIGXFSZ is ignored so that it is not fatal).
class FileSizeLimit : public Medium {
  public:
    std::string arm(const std::string&, const std::string&) override {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{512 << 10, 512 << 10};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "setrlimit failed";
    }
};

#else

// Another program holds the file open without sharing its deletion (as an
// editor or a virus scanner may): everything is written, and then the rename
// over the file is refused.
class HeldOutput : public Medium {
  public:
    std::string arm(const std::string&, const std::string& output) override {
        held_ = UniqueFileHandle(CreateFileW(fsPath(output).wstring().c_str(), GENERIC_READ,
                                             FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        return held_ ? "" : "the output could not be held open";
    }
    void disarm(const std::string&) override { held_ = UniqueFileHandle(); }

  private:
    UniqueFileHandle held_;
};

#endif

std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i % 251 + i / 4093);
    return text;
}

struct Write {
    const char* name;
    bool decrypt;
    bool ontoInput;
};

const Write WRITES[] = {
    {"encrypting over an existing file", false, false},
    {"encrypting onto the input itself", false, true},
    {"decrypting over an existing file", true, false},
    {"decrypting onto the input itself", true, true},
};

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fsPath(folder))) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the write through the medium; returns what went wrong, "" when nothing.
std::string failedWrite(const Write& write, Medium& medium, const TempFolder& outside,
                        const TempFolder& folder) {
    const std::string place = folder.file("place");
    if (std::string why = medium.prepare(place); !why.empty()) return why;
    // Twice the room that the media leave, so the write fails halfway.
    const std::string content = pattern((std::size_t{2} << 20) + 5);
    const std::string plain = outside.file("plain.txt");
    writeFile(plain, content);
    const std::string input =
        write.ontoInput ? folder.file("place/已加密_a.txt") : outside.file("已加密_a.txt");
    const std::string output = write.ontoInput ? input : folder.file("place/target");
    if (write.decrypt) {
        const ScriptedFormPort encrypted = encryptFile(plain, input, "secret");
        if (encrypted.boxes() != std::vector<std::string>{successBox("加密", input)}) {
            return "the container could not be written";
        }
    } else {
        writeFile(input, content);
    }
    if (!write.ontoInput) writeFile(output, "old content");
    const std::string inputBefore = readFile(input);
    const std::string outputBefore = readFile(output);

    if (std::string why = medium.arm(place, output); !why.empty()) return why;
    const ScriptedFormPort port =
        write.decrypt ? decryptFile(input, output, "secret") : encryptFile(input, output, "secret");
    medium.disarm(place);

    std::string problems;
    const std::string message = write.decrypt ? "创建解密文件失败！" : "创建加密文件失败！";
    if (port.boxes() != std::vector<std::string>{errorBox(message)}) {
        for (const std::string& box : port.boxes()) problems += "shown: " + box + "\n";
    }
    if (!port.eventsOf("path").empty()) problems += "the path box was changed\n";
    const std::vector<std::string> titles = port.eventsOf("title");
    if (!titles.empty() && titles.back() != "title Morvane") {
        problems += "left the " + titles.back() + "\n";
    }
    if (readFile(input) != inputBefore) problems += "the input changed\n";
    if (readFile(output) != outputBefore) problems += "the file in the output's place changed\n";
    std::vector<std::string> expected = medium.ownNames();
    expected.push_back(write.ontoInput ? "已加密_a.txt" : "target");
    std::sort(expected.begin(), expected.end());
    if (const std::vector<std::string> names = namesIn(place); names != expected) {
        problems += "the folder holds:";
        for (const std::string& name : names) problems += " " + name;
        problems += "\n";
    }
    return problems;
}

struct MediumCase {
    const char* name;
    std::function<std::unique_ptr<Medium>()> make;
};

void PrintTo(const MediumCase& medium, std::ostream* out) {
    *out << medium.name;
}

class FailedWrite : public testing::TestWithParam<MediumCase> {};

TEST_P(FailedWrite, LosesNothingAndSaysSo) {
    for (const Write& write : WRITES) {
        SCOPED_TRACE(write.name);
        TempFolder outside;
        TempFolder folder;
        std::filesystem::create_directory(fsPath(folder.file("place")));
        const std::unique_ptr<Medium> medium = GetParam().make();
        const auto run = [&] { return failedWrite(write, *medium, outside, folder); };
#ifdef _WIN32
        const std::string problems = run();
#else
        const std::string problems = inChild(run);
#endif
        if (problems.rfind("skip: ", 0) == 0) GTEST_SKIP() << problems.substr(6);
        EXPECT_EQ(problems, "");
    }
}

const MediumCase MEDIA[] = {
#ifdef _WIN32
    {"HeldOutput", [] { return std::make_unique<HeldOutput>(); }},
#else
    {"ReadOnlyFolder", [] { return std::make_unique<ReadOnlyFolder>(); }},
    {"FullDisk", [] { return std::make_unique<FullDisk>(); }},
    {"FileSizeLimit", [] { return std::make_unique<FileSizeLimit>(); }},
#endif
};

INSTANTIATE_TEST_SUITE_P(Media, FailedWrite, testing::ValuesIn(MEDIA),
                         [](const testing::TestParamInfo<MediumCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
