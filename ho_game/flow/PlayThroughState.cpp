/*
 * Writes and reads the profile's play-through fields in one fixed order, which save_fields and
 * load_fields share, so the two must change together. Each template is instantiated for the XML,
 * binary and text output archives and for the XML, engine binary and text input archives. The
 * progress map is read through an overload chosen by archive type. The library archives take the
 * map whole, while the engine's binary input archive reads it item by item through the checking
 * tree reader.
 */
#include "ho_game/flow/PlayThroughState.h"

#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>

#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterTreeReader.h"
#include "kq/resource_manager/BinaryInputArchive.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::ho_game {

using boost::serialization::make_nvp;

namespace {

using ProgressLevels = std::map<PlayThroughState::LevelId, std::shared_ptr<base_game::Parameter>>;

// For the library's input archives, the map is read by its own serializer.
template <class Archive>
void load_progress_levels(Archive& archive, ProgressLevels& levels)
{
    archive >> make_nvp("m_progress_levels", levels);
}

// A profile is outside data: its trees go through the checking reader, in
// the library's map form (class information, count, item version, then a
// level id and a tree per item, the item's class information first).
void load_progress_levels(resource_manager::BinaryInputArchive& archive, ProgressLevels& levels)
{
    // The reader works on the same archive, so the level ids read directly from it stay in step
    // with the trees the reader takes.
    base_game::ParameterTreeReader trees(archive);
    trees.read_class_info();
    const uint64_t count = trees.read_count();
    // The map is replaced, not merged: no entry from an earlier state survives a load.
    levels.clear();
    for (uint64_t i = 0; i < count; ++i) {
        // Class information for the items is read only before the first item, matching the map
        // form described above; an empty map reads none.
        if (i == 0) {
            trees.read_class_info();
        }
        PlayThroughState::LevelId level;
        archive >> make_nvp("first", level);
        std::shared_ptr<base_game::Parameter> tree = trees.read_tree();
        // With a duplicate level id, the first tree read is kept, because emplace does not
        // overwrite an existing key.
        levels.emplace(std::move(level), std::move(tree));
    }
}

} // namespace

template <class Archive>
void PlayThroughState::save_fields(Archive& archive) const
{
    // These names only label elements in XML; the binary and text archives rely on the order
    // alone.
    archive << make_nvp("m_current_chapter_name", m_current_chapter_name);
    archive << make_nvp("m_progress_levels", m_progress_levels);
    archive << make_nvp("m_level_numbers", m_level_numbers);
    // Vectors go through the collection helpers on both sides, which gives the item-by-item read
    // that the header describes.
    system_tools::save_collection(archive, "m_complete_levels", m_complete_levels);
    system_tools::save_collection(archive, "m_journal_entries", m_journal_entries);
    archive << make_nvp("m_active_journal_entry", m_active_journal_entry);
    archive << make_nvp("m_stored_journal_entry", m_stored_journal_entry);
    system_tools::save_collection(archive, "m_stored_journal_entries", m_stored_journal_entries);
    archive << make_nvp("m_timer", m_timer);
    archive << make_nvp("m_is_relaxed_mode", m_is_relaxed_mode);
    archive << make_nvp("m_is_freeplay_mode_available", m_is_freeplay_mode_available);
    archive << make_nvp("m_level_timings", m_level_timings);
    // In XML saves these strings are element names, so changing one no longer matches files
    // already written with it.
    archive << make_nvp("m_need_help_screen", m_need_help_screen);
    archive << make_nvp("m_need_help_promt", m_need_help_promt);
}

template <class Archive>
void PlayThroughState::load_fields(Archive& archive)
{
    archive >> make_nvp("m_current_chapter_name", m_current_chapter_name);
    // This is the one field not read through its name pair here: the overload sends the engine's
    // binary archive to the checking reader.
    load_progress_levels(archive, m_progress_levels);
    archive >> make_nvp("m_level_numbers", m_level_numbers);
    system_tools::load_collection(archive, "m_complete_levels", m_complete_levels);
    system_tools::load_collection(archive, "m_journal_entries", m_journal_entries);
    archive >> make_nvp("m_active_journal_entry", m_active_journal_entry);
    archive >> make_nvp("m_stored_journal_entry", m_stored_journal_entry);
    system_tools::load_collection(archive, "m_stored_journal_entries", m_stored_journal_entries);
    archive >> make_nvp("m_timer", m_timer);
    archive >> make_nvp("m_is_relaxed_mode", m_is_relaxed_mode);
    archive >> make_nvp("m_is_freeplay_mode_available", m_is_freeplay_mode_available);
    archive >> make_nvp("m_level_timings", m_level_timings);
    archive >> make_nvp("m_need_help_screen", m_need_help_screen);
    archive >> make_nvp("m_need_help_promt", m_need_help_promt);
}

// The templates are defined only in this file, so an archive kind missing from this list fails to
// link.
template void PlayThroughState::save_fields(boost::archive::xml_oarchive&) const;
template void PlayThroughState::save_fields(boost::archive::binary_oarchive&) const;
template void PlayThroughState::save_fields(boost::archive::text_oarchive&) const;
template void PlayThroughState::load_fields(boost::archive::xml_iarchive&);
// The binary input side is the engine's archive, not the library's, so profiles are read through
// the checking reader.
template void PlayThroughState::load_fields(resource_manager::BinaryInputArchive&);
template void PlayThroughState::load_fields(boost::archive::text_iarchive&);

} // namespace kq::ho_game
