// Writes a manual as a PDF (A4) with Cairo and Pango: a title page, then the
// blocks. Every chapter and section starts a page and carries a named
// destination and an outline entry titled with the destination's name, which
// is how the program's viewer finds a destination's page.
#pragma once

#include <filesystem>
#include <string>

#include "manual_source.h"

namespace trallis::labdocs {

// False with `error` set when the file could not be written.
bool write_manual_pdf(const ManualSource& source, const std::filesystem::path& out,
                      std::string& error);

// A one-page PDF that the program's viewer opens to check that it works.
bool write_probe_pdf(const std::filesystem::path& out, std::string& error);

}  // namespace trallis::labdocs
