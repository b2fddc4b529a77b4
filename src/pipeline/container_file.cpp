#include "pipeline/container_file.h"

#include "platform/system_error.h"

Verdict ContainerFile::open(const std::string& path, std::string_view password,
                            const DerivedKeys* derived) {
    path_ = path;
    if (!openPath()) return Verdict::Unreadable;
    size_ = file_->size();
    return reader_.open(*source_, password, derived);
}

void ContainerFile::close() {
    if (file_) keepFirst(failure_, file_->failure());
    source_.reset();
    file_.reset();
}

Verdict ContainerFile::reopen() {
    close();
    if (!openPath()) return Verdict::Unreadable;
    const Verdict verdict = reader_.readFrom(*source_);
    if (verdict == Verdict::Sound && file_->size() != size_) return Verdict::Tampered;
    return verdict;
}

bool ContainerFile::openPath() {
    Result<InputFile> opened = InputFile::open(path_);
    if (!opened) {
        keepFirst(failure_, opened.error());
        return false;
    }
    file_ = std::move(opened);
    source_.emplace(*file_);
    return true;
}
