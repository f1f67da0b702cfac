#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kq/file_system/BaseFileSystem.h"
#include "kq/file_system_pc/storages/ZipStorageFileData.h"

namespace kq::file_system_pc::zip {

// Writes the index file that lets a mount skip reading an archive's records:
// an XML archive of the entry list under "m_files", in the form ZipStorage reads.
class ZipIndexWriter
{
public:
    static bool write(std::ostream& out, const std::vector<storages::ZipStorageFileData>& files);
    // Reads the archive's own records and writes archive_path + ".cache" beside it.
    static bool write_for(const std::shared_ptr<file_system::BaseFileSystem>& file_system,
                          const std::wstring& archive_path);
};

} // namespace kq::file_system_pc::zip
