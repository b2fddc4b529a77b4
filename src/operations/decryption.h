#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "container/byte_source.h"
#include "container/derived_keys.h"
#include "container/records.h"
#include "operations/outcome.h"
#include "pipeline/container_file.h"
#include "pipeline/operation_settings.h"
#include "platform/files.h"

class OperationProgress;

// The steps of a decryption of the container at one path: it is opened
// under a password, checked whole, and decrypted into a target. The window
// asks where the output goes between the check and the decryption;
// morvane-cli takes the steps its command needs, verify only the first two.
class Decryption {
  public:
    explicit Decryption(std::string path) : path_(std::move(path)) {}
    Decryption(const Decryption&) = delete;
    Decryption& operator=(const Decryption&) = delete;

    const std::string& path() const { return path_; }

    // Opens the container under the password, with the keys derived ahead
    // for its header when there are some: its header must prove the key,
    // and the records before the data must agree with the password. Nothing
    // needs the password after.
    [[nodiscard]] std::optional<Failed> open(std::string_view password, const DerivedKeys* derived);

    // After open: reads every segment and the data's digest, keeping none of
    // the data, and lets go of the file.
    [[nodiscard]] std::optional<Ending> check(const OperationSettings& settings,
                                              OperationProgress& progress);

    // After open, and a check or none: decrypts only into the output's own
    // folder, and puts the output in place only once the data proved sound
    // on the way. After a check, the container may have been replaced or
    // altered since: this reading must prove it sound again. Without one,
    // the data is read even where no output can be begun, so that what is
    // wrong with the file is said before what is wrong with the output.
    [[nodiscard]] std::optional<Ending> decryptInto(const std::string& output,
                                                    ExistingTarget existing,
                                                    const OperationSettings& settings,
                                                    OperationProgress& progress);

    // After a check: the stream takes the data in order, and what it has
    // taken cannot be taken back, so it takes only what was checked. This
    // reading must prove every segment again, and the data's digest, as the
    // file may have changed since; a segment that fails stops the writes
    // before its own.
    [[nodiscard]] std::optional<Ending> decryptIntoStream(ByteSink& stream,
                                                          const OperationSettings& settings,
                                                          OperationProgress& progress);

  private:
    Failed failed(Verdict verdict) const;

    std::string path_;
    ContainerFile container_;
    RecordsHead head_;
    bool checked_ = false;
};
