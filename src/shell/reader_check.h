// Whether the manuals can be shown: the PDF reader check. Here the reader is
// the program's own viewer; the window probes it by opening a small shipped
// PDF and reports the version below when that works.
#pragma once

#include <string>
#include <string_view>

namespace trallis {

inline constexpr const char* kReaderMissingMessage = "Acrobat Reader is not installed";
inline constexpr const char* kReaderTooOldMessage = "Acrobat 8.0 or higher version is required";
inline constexpr const char* kReaderInstallQuestion = "Do you want to install?";

// The version that a working built-in viewer counts as.
inline constexpr std::string_view kBuiltInViewerVersion = "8.0";
// The small PDF that the probe opens, relative to the program folder.
inline constexpr std::string_view kReaderProbeFile = "labs/reader-check.pdf";

// The refusal for a reader of this version ("" when it passes): a version is
// its first two dot-separated numbers read as one decimal number, 8 or more
// passes ("10.1.2.3" is 10.1). An empty or unreadable version, or one of
// fewer than two parts, counts as no reader at all.
[[nodiscard]] std::string reader_check_message(std::string_view version);

}  // namespace trallis
