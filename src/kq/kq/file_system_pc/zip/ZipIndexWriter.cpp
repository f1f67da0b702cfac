/*
 * Saves an entry list as the XML index, either from a list it is given or from a fresh scan of an
 * archive.
 */
#include "kq/file_system_pc/zip/ZipIndexWriter.h"

#include <boost/archive/xml_oarchive.hpp>

#include "kq/file_system_pc/storages/ZipIndexList.h"
#include "kq/file_system_pc/storages/ZipStorage.h"

namespace kq::file_system_pc::zip {

bool ZipIndexWriter::write(std::ostream& out, const std::vector<storages::ZipStorageFileData>& files)
{
    {
        // The list only reads from the vector when saving.
        const storages::ZipIndexList list(const_cast<std::vector<storages::ZipStorageFileData>&>(files), 0);
        // The archive is scoped so that its destructor writes the closing tags before the flush
        // and the state check.
        boost::archive::xml_oarchive ar(out);
        ar << boost::serialization::make_nvp("m_files", list);
    }
    out.flush();
    return static_cast<bool>(out);
}

bool ZipIndexWriter::write_for(const std::shared_ptr<file_system::BaseFileSystem>& file_system,
                               const std::wstring& archive_path)
{
    storages::ZipStorage storage(file_system, archive_path);
    // scan raises ZipException on a broken archive, so in that case this throws instead of
    // returning false.
    storage.scan();
    const auto out = file_system->open_output(archive_path + L".cache");
    return out && write(*out, storage.files());
}

} // namespace kq::file_system_pc::zip
